/*
 * Runs the modes that work on menus: converting, checking and drawing a preview, each ending in
 * exit code 0 or 1. A single conversion goes straight through convertirFichier. A batch is
 * planned, has its duplicates announced and its parent folder checked, then is run by executerLot
 * and closed by finirLot, which conversion and check share. Both report through a CompteRendu,
 * while some errors go straight to the error stream at moments when no line in place is shown. An
 * Interruption passes through to the caller instead of becoming an exit code.
 */
#include "Modes.h"

#include "ApercuAChargement.h"
#include "Arret.h"
#include "CibleApercu.h"
#include "CompteRendu.h"
#include "Lot.h"
#include "Rapport.h"
#include "erreurs/Catalogue.h"
#include "fichiers/Livraison.h"

#include <QTextStream>

#include <optional>

#include <unistd.h>

namespace {

CompteRendu::Reglage reglageCompteRendu(const Options &options, const Sorties &sorties, qsizetype total)
{
    // The values are matched to the fields of Reglage by position, so their order must follow its
    // declaration. The clock, last, keeps its default.
    return {sorties.terminal,      options.silencieux, options.lot(), sorties.colonnes, total,
            sorties.sortieTerminal};
}

bool toutReussi(const std::vector<MenuLot> &menus)
{
    // Only Echec counts against success: a duplicate marked Ignore does not change the exit code.
    return std::none_of(menus.begin(), menus.end(),
                        [](const MenuLot &menu) { return menu.issue == MenuLot::Issue::Echec; });
}

// The batch is done or stopped: the report holds the rows of the menus reached. False when it could not
// be written.
bool rapporter(const Options &options, const std::vector<MenuLot> &menus, const Sorties &sorties)
{
    if (options.rapport.isEmpty())
        return true;
    try {
        ecrireRapport(options.rapport, menus);
        return true;
    } catch (...) {
        // Written directly to the stream: finirLot has already cleared the line in place. A report
        // that fails does not hide what the batch did, it only makes the exit code 1.
        sorties.erreurs << erreurEnCours().enLigne() << Qt::endl;
    }
    return false;
}

void annoncerDoublons(const std::vector<MenuLot> &menus, CompteRendu &compteRendu)
{
    // planifierLot marks the duplicates, and the reason it gives in erreur is read here without a
    // test.
    for (const MenuLot &menu : menus)
        if (menu.issue == MenuLot::Issue::Ignore)
            compteRendu.avertissement(menu.fichier, menu.erreur->description());
}

// The single form: one menu into the folder named.
int convertirUn(const Options &options, const Reglages &reglages, const Sorties &sorties)
{
    CompteRendu compteRendu(reglageCompteRendu(options, sorties, 1), sorties.sortie, sorties.erreurs);
    // A batch of one, so that projets, bilan and toutReussi serve here too. The vector is never
    // resized, which keeps the reference below valid for the callbacks.
    std::vector<MenuLot> menus(1);
    MenuLot &menu = menus.front();
    menu.fichier = options.arguments.at(0);
    menu.dossier = options.arguments.at(1);
    // Shows the menu's name at once, before the number of buttons is known.
    compteRendu.progression(0, menu.fichier, 0, 0);
    try {
        menu.projet = convertirFichier(
            menu.fichier, menu.dossier, reglages,
            [&](int faits, int total) { compteRendu.progression(0, menu.fichier, faits, total); },
            [&](const QString &texte) { compteRendu.avertissement(menu.fichier, texte); });
        menu.issue = MenuLot::Issue::Converti;
    } catch (const Interruption &) {
        // The line must be gone before the signal is passed on, as nothing further is told here.
        compteRendu.effacer();
        throw;
    } catch (...) {
        menu.issue = MenuLot::Issue::Echec;
        menu.erreur = erreurEnCours();
    }
    // After a failure this writes no path, since only menus marked Converti are listed; bilan then
    // gives the error.
    compteRendu.projets(menus, options.nul);
    compteRendu.bilan(menus, false);
    return toutReussi(menus) ? 0 : 1;
}

// Once a batch is done or stopped: what it made, told; then the signal, if one came.
int finirLot(const Options &options, const std::vector<MenuLot> &menus, bool verification,
             CompteRendu &compteRendu, const Sorties &sorties)
{
    // Clears the line first, because rapporter may write to the same terminal without going
    // through CompteRendu.
    compteRendu.effacer();
    if (verification)
        compteRendu.reponses(menus);
    else
        compteRendu.projets(menus, options.nul);
    // Done before the signal is looked at, so that an interrupted batch still leaves its report
    // and the paths of what it converted.
    const bool rapport = rapporter(options, menus, sorties);
    // After a signal this leaves by an Interruption, so the summary is told only for a batch that
    // ran to its end.
    Arret::verifier();
    compteRendu.bilan(menus, verification);
    return toutReussi(menus) && rapport ? 0 : 1;
}

} // namespace

int convertir(const Options &options, const Reglages &reglages, const Sorties &sorties)
{
    if (!options.lot())
        return convertirUn(options, reglages, sorties);
    std::vector<MenuLot> menus = planifierLot(options.arguments, options.parent, options.recursif);
    CompteRendu lot(reglageCompteRendu(options, sorties, qsizetype(menus.size())), sorties.sortie,
                    sorties.erreurs);
    annoncerDoublons(menus, lot);
    // A parent that cannot be made fails every menu alike: said once.
    // Its folders, made for the batch, go with the last menu's unless one is converted.
    Livraison livraisonParent;
    // No progress has been shown yet, so there is no line in place for the error below to run
    // into.
    try {
        if (const auto refus = refusParent(options.parent))
            throw *refus;
        livraisonParent.creerDossier(options.parent);
    } catch (...) {
        sorties.erreurs << erreurEnCours().enLigne() << Qt::endl;
        return 1;
    }
    executerLot(menus, Passe::Convertir, reglages, options.taches, lot);
    // One converted menu is enough to keep the parent folder. With none, livrer is not called and
    // the folders made for the parent are taken back when livraisonParent is destroyed.
    if (std::any_of(menus.begin(), menus.end(),
                    [](const MenuLot &menu) { return menu.issue == MenuLot::Issue::Converti; }))
        livraisonParent.livrer();
    return finirLot(options, menus, false, lot, sorties);
}

int verifier(const Options &options, const Reglages &reglages, const Sorties &sorties)
{
    std::vector<MenuLot> menus = planifierLot(options.arguments, options.parent, options.recursif);
    CompteRendu lot(reglageCompteRendu(options, sorties, qsizetype(menus.size())), sorties.sortie,
                    sorties.erreurs);
    annoncerDoublons(menus, lot);
    // The parent is optional for a check. When given, it is only examined, never created, and a
    // refusal ends the run before any menu is read.
    if (!options.parent.isEmpty())
        if (const auto refus = refusParent(options.parent)) {
            sorties.erreurs << refus->enLigne() << Qt::endl;
            return 1;
        }
    executerLot(menus, Passe::Verifier, reglages, options.taches, lot);
    return finirLot(options, menus, true, lot, sorties);
}

// The refusal to write to a terminal is thrown outside the try block, so it reaches the caller as
// a wrong call; failures inside the block are printed and give 1.
int apercu(const Options &options, const Reglages &reglages, const Sorties &sorties)
{
    // As compressors do: binary data is not written to a terminal.
    if (options.png == QStringLiteral("-") && isatty(STDOUT_FILENO) == 1)
        throw UsageIncorrect(
            QStringLiteral("la sortie standard est un terminal : l'aperçu n'y est pas écrit"));
    try {
        // A thumbnail goes to standard output: there is no file there to protect.
        if (options.png != QStringLiteral("-"))
            verifierCibleApercu(options.arguments.constFirst(), options.png, reglages.forcer);
        QByteArray png;
        // The drawing is done within the callback because the workspace holding the background is
        // there only until examinerFichier returns. The bytes are kept in png and written after
        // that, so a menu that fails to read leaves the target untouched.
        examinerFichier(options.arguments.constFirst(), reglages,
                        [&](const Menu &menu, const QString &dossierTravail) {
                            png = dessinerApercuParModule(dossierTravail, menu, reglages.facteurs,
                                                          options.taille, !options.vignette);
                        });
        ecrireApercu(options.png, png, reglages.forcer);
        return 0;
    } catch (const Interruption &) {
        // Must come before the general handler, which would turn the signal into a plain exit code
        // 1.
        throw;
    } catch (...) {
        sorties.erreurs << erreurEnCours().enLigne() << Qt::endl;
    }
    return 1;
}
