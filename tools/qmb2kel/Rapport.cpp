#include "Rapport.h"

#include "fichiers/EcritureAtomique.h"

#include <QStringList>

namespace {

QString champ(const QString &texte)
{
    if (!texte.contains(u',') && !texte.contains(u'"') && !texte.contains(u'\n') && !texte.contains(u'\r'))
        return texte;
    return u'"' + QString(texte).replace(u'"', QStringLiteral("\"\"")) + u'"';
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
    return {};
}

} // namespace

QByteArray rapportCsv(const std::vector<MenuLot> &menus)
{
    QString texte = QStringLiteral("menu,resultat,projet,erreur,message,boutons,millisecondes\r\n");
    for (const MenuLot &menu : menus) {
        if (menu.issue == MenuLot::Issue::EnAttente)
            continue;
        const bool echec = menu.issue == MenuLot::Issue::Echec;
        const QStringList champs = {
            champ(menu.fichier),
            issue(menu.issue),
            champ(menu.projet),
            echec ? QString::number(menu.erreur->numero()) : QString(),
            menu.erreur ? champ(menu.erreur->description()) : QString(),
            menu.boutons > 0 ? QString::number(menu.boutons) : QString(),
            QString::number(menu.millisecondes),
        };
        texte += champs.join(u',') + QStringLiteral("\r\n");
    }
    return texte.toUtf8();
}

void ecrireRapport(const QString &chemin, const std::vector<MenuLot> &menus)
{
    ecrireAtomiquement(chemin, rapportCsv(menus));
}
