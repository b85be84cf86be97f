/*
 * Plans a batch from the command line before anything is written. planifierLot first gathers the
 * menus, walking folders through parcourir, then gives each an entry, sets aside repeated files
 * and unusable names, and last compares the project folders of the rest to refuse those that
 * collide. Entries are marked and never removed, so an index in the result identifies a menu
 * throughout. refusParent separately judges whether the output parent could be made.
 */
#include "MenuLot.h"

#include "Options.h"
#include "erreurs/Catalogue.h"
#include "fichiers/NomsLocaux.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

#include <unistd.h>

namespace {

const QString Extension = QStringLiteral(".qmb");

// `dossier` is the path read, `nomDossier` the path shown to the user, and `relatif` the part
// below the argument, empty at the top. For the argument "menus" holding a/b/x.qmb, the pair added
// is "menus/a/b/x.qmb" and "a/b".
void parcourir(const QString &dossier, const QString &nomDossier, const QString &relatif,
               std::vector<std::pair<QString, QString>> &trouves)
{
    // Read by bytes: a name that is not UTF-8 keeps them, in the folder made for it too.
    const std::vector<EntreeDossier> entrees = lireDossier(dossier);
    for (const EntreeDossier &entree : entrees)
        if (entree.fichier && entree.nom.endsWith(Extension, Qt::CaseInsensitive))
            trouves.emplace_back(QDir::cleanPath(nomDossier + u'/' + entree.nom), relatif);
    // Skipping links keeps a link to a parent folder from making the recursion endless.
    for (const EntreeDossier &entree : entrees)
        if (entree.dossier && !entree.lien)
            parcourir(dossier + u'/' + entree.nom, nomDossier + u'/' + entree.nom,
                      relatif.isEmpty() ? entree.nom : relatif + u'/' + entree.nom, trouves);
}

QString nomsVisibles(const QStringList &noms)
{
    QStringList cites;
    for (const QString &nom : noms)
        cites << citer(nom);
    return cites.join(QStringLiteral(", "));
}

} // namespace

QString nomDossierProjet(const QString &fichierQmb)
{
    // Cleaned first, so that "..", "." or a trailing "/" never name a folder outside the parent.
    const QString nom = QFileInfo(cheminAbsolu(fichierQmb)).fileName();
    // "menu.QMB" gives "menu", but a file named just ".qmb" keeps its whole name, since removing
    // the extension would leave nothing.
    if (nom.size() > Extension.size() && nom.endsWith(Extension, Qt::CaseInsensitive))
        return nom.chopped(Extension.size());
    return nom;
}

std::vector<MenuLot> planifierLot(const QStringList &arguments, const QString &parent, bool recursif)
{
    // Each menu as named, and its folder below its argument.
    std::vector<std::pair<QString, QString>> trouves;
    for (const QString &argument : arguments) {
        // Anything that is not a folder is taken as a menu, whatever its extension and even if it
        // does not exist; it is not refused at this stage.
        if (!estDossier(argument)) {
            trouves.emplace_back(argument, QString());
            continue;
        }
        if (!recursif)
            throw UsageIncorrect(QStringLiteral("%1 est un dossier : -r convertit les menus qu'il contient")
                                     .arg(citer(argument)));
        parcourir(argument, argument, QString(), trouves);
    }

    std::vector<MenuLot> menus;
    menus.reserve(trouves.size());
    const QDir dossierParent(parent.isEmpty() ? QString() : cheminAbsolu(parent));
    QHash<QString, qsizetype> fichiersVus;
    QHash<QString, QList<qsizetype>> parDossier;
    for (const auto &[fichier, relatif] : trouves) {
        MenuLot &menu = menus.emplace_back();
        menu.fichier = fichier;
        const QString reel = cheminReel(fichier);
        // A path that does not resolve is not compared, or two different missing files would share
        // the empty key and pass for the same one.
        if (!reel.isEmpty()) {
            if (const auto premier = fichiersVus.constFind(reel); premier != fichiersVus.cend()) {
                menu.issue = MenuLot::Issue::Ignore;
                menu.erreur = Erreur(Echec::AccesChemin,
                                     QStringLiteral("%1 est le même fichier que %2 : traité une seule fois.")
                                         .arg(citer(fichier), citer(menus.at(premier.value()).fichier)));
                continue;
            }
            fichiersVus.insert(reel, qsizetype(menus.size() - 1));
        }
        if (parent.isEmpty())
            continue;
        const QString nom = nomDossierProjet(fichier);
        menu.dossier =
            QDir::cleanPath(dossierParent.filePath(relatif.isEmpty() ? nom : relatif + u'/' + nom));
        // Such a name would lead out of the menu's own folder: "...qmb" loses its extension and
        // becomes "..", and "..qmb" becomes ".".
        if (nom.isEmpty() || nom == u'.' || nom == QStringLiteral("..")) {
            menu.issue = MenuLot::Issue::Echec;
            menu.erreur =
                Erreur(Echec::NomFichierIncorrect,
                       QStringLiteral("%1 donnerait le dossier de projet %2, qui n'en est pas un de "
                                      "%3 : renommez le fichier.")
                           .arg(citer(fichier), citer(nom), citer(dossierParent.path())));
            continue;
        }
        // Case-blind disks fold names, and a link or such a disk may give two names to one folder.
        const qsizetype rang = qsizetype(menus.size() - 1);
        // A menu is filed under its folder as named and, when it resolves elsewhere, under the
        // real one too. The second key is added only if it differs, so a list never holds the same
        // menu twice. "A.qmb" and "a.qmb" both fall under the key ending in "a" and collide.
        parDossier[menu.dossier.toCaseFolded()] << rang;
        if (const QString dossierReel = cheminReel(menu.dossier);
            !dossierReel.isEmpty() && dossierReel.toCaseFolded() != menu.dossier.toCaseFolded())
            parDossier[dossierReel.toCaseFolded()] << rang;
    }
    for (const QList<qsizetype> &rangs : std::as_const(parDossier)) {
        if (rangs.size() < 2)
            continue;
        for (const qsizetype rang : rangs) {
            MenuLot &menu = menus.at(static_cast<size_t>(rang));
            // A menu filed under two keys may already have been refused in another group; its
            // first message is kept. It still counts as a rival for the others of this group.
            if (menu.erreur)
                continue;
            QStringList autres;
            for (const qsizetype autre : rangs)
                if (autre != rang)
                    autres << menus.at(static_cast<size_t>(autre)).fichier;
            menu.issue = MenuLot::Issue::Echec;
            menu.erreur = Erreur(Echec::AccesChemin,
                                 QStringLiteral("%1 irait dans le dossier %2, comme %3 : aucun n'est "
                                                "converti, pour ne rien écraser.")
                                     .arg(citer(menu.fichier), citer(menu.dossier), nomsVisibles(autres)));
        }
    }
    return menus;
}

std::optional<Erreur> refusParent(const QString &parent)
{
    // Climbs to the nearest ancestor that exists, since that is where creation would begin: for
    // /a/b/c with only /a present, /a is judged. The root is its own parent, which ends the loop.
    QString chemin = cheminAbsolu(parent);
    while (!existe(chemin) && chemin != QFileInfo(chemin).path())
        chemin = QFileInfo(chemin).path();
    const auto refus = [&](const QString &cause) {
        return Erreur(Echec::CheminIntrouvable,
                      QStringLiteral("Le dossier de sortie %1 ne peut pas être créé "
                                     "ni écrit : %2.")
                          .arg(citer(parent), cause));
    };
    // The message names the ancestor in the way, which may be a plain file well above the folder
    // asked for.
    if (!estDossier(chemin))
        return refus(QStringLiteral("%1 n'est pas un dossier").arg(citer(chemin)));
    // Adding an entry to a folder takes both the right to write in it and the right to pass
    // through it.
    if (::access(octetsDuNom(chemin).constData(), W_OK | X_OK) != 0)
        return refus(QStringLiteral("%1 n'est pas accessible en écriture").arg(citer(chemin)));
    return std::nullopt;
}
