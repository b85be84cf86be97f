/*
 * Turns the outcomes of a batch into CSV bytes and hands them to an atomic file write. Each menu
 * that has an outcome becomes one row: its values are gathered as bytes, escaped cell by cell,
 * then joined with commas. Menus still waiting are left out, so the list may be passed in before
 * the batch is complete.
 */
#include "Rapport.h"

#include "fichiers/EcritureAtomique.h"
#include "fichiers/NomsLocaux.h"

#include <QByteArrayList>

namespace {

// A spreadsheet evaluates a cell that starts so as a formula (=HYPERLINK(...) from a menu's name): the
// leading apostrophe OWASP recommends keeps it text.
bool commeFormule(const QByteArray &octets)
{
    return !octets.isEmpty() && QByteArrayView("=+-@\t\r").contains(octets.front());
}

QByteArray champ(QByteArray octets)
{
    // The apostrophe goes in before the quoting, so that it ends up inside the quotes: =A,B
    // becomes '=A,B and then "'=A,B".
    if (commeFormule(octets))
        octets.prepend('\'');
    if (!octets.contains(',') && !octets.contains('"') && !octets.contains('\n') && !octets.contains('\r'))
        return octets;
    return '"' + octets.replace('"', "\"\"") + '"';
}

QString issue(MenuLot::Issue issue)
{
    switch (issue) {
    case MenuLot::Issue::Converti:
        return QStringLiteral("converti");
    case MenuLot::Issue::Verifie:
        return QStringLiteral("vérifié");
    case MenuLot::Issue::Echec:
        return QStringLiteral("échec");
    case MenuLot::Issue::Ignore:
        return QStringLiteral("ignoré");
    case MenuLot::Issue::EnAttente:
        break;
    }
    // Reached for EnAttente, which rapportCsv filters out beforehand.
    return {};
}

} // namespace

QByteArray rapportCsv(const std::vector<MenuLot> &menus)
{
    QByteArray texte = "menu,resultat,projet,erreur,message,boutons,millisecondes\r\n";
    for (const MenuLot &menu : menus) {
        if (menu.issue == MenuLot::Issue::EnAttente)
            continue;
        // A menu with Echec must carry its erreur: the number is read from it without a check,
        // while the message is filled for any outcome that has one.
        const bool echec = menu.issue == MenuLot::Issue::Echec;
        // In the order of the header line's columns.
        const QByteArrayList valeurs = {
            octetsDuNom(menu.fichier),
            issue(menu.issue).toUtf8(),
            octetsDuNom(menu.projet),
            echec ? QByteArray::number(menu.erreur->numero()) : QByteArray(),
            menu.erreur ? menu.erreur->description().toUtf8() : QByteArray(),
            menu.boutons > 0 ? QByteArray::number(menu.boutons) : QByteArray(),
            QByteArray::number(menu.millisecondes),
        };
        QByteArrayList champs;
        for (const QByteArray &valeur : valeurs)
            champs << champ(valeur);
        texte += champs.join(',') + "\r\n";
    }
    return texte;
}

void ecrireRapport(const QString &chemin, const std::vector<MenuLot> &menus)
{
    ecrireAtomiquement(chemin, rapportCsv(menus));
}
