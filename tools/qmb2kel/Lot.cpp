/*
 * Runs a planned batch: menus are shared out over threads, converted or only checked, and the
 * projects made are delivered together afterwards. A task touches only slot i of `menus` and of
 * `livraisons`, so neither vector needs a lock, but neither may change size while repartir runs.
 * The CompteRendu is the object that all tasks share.
 */
#include "Lot.h"

#include "Arret.h"
#include "CompteRendu.h"
#include "fichiers/Livraison.h"
#include "taches/Repartition.h"

#include <QElapsedTimer>

#include <optional>

void executerLot(std::vector<MenuLot> &menus, Passe passe, const Reglages &reglages, int taches,
                 CompteRendu &compteRendu)
{
    // What each menu converted wrote, delivered with the others at the end; a menu that fails takes its
    // own back at once.
    std::vector<std::optional<Livraison>> livraisons(menus.size());
    // Once a signal is received, no further menu starts.
    repartir(menus.size(), static_cast<unsigned>(taches), [&](size_t i) {
        MenuLot &menu = menus.at(i);
        // A menu that planning marked Ignore or Echec keeps that outcome and its error.
        if (menu.issue != MenuLot::Issue::EnAttente || Arret::signalRecu())
            return;
        std::optional<Livraison> &livraison = livraisons.at(i);
        const Progression progression = [&](int faits, int total) {
            menu.boutons = total;
            compteRendu.progression(qsizetype(i), menu.fichier, faits, total);
        };
        const Avertissement avertissement = [&](const QString &texte) {
            compteRendu.avertissement(menu.fichier, texte);
        };
        QElapsedTimer chrono;
        chrono.start();
        compteRendu.progression(qsizetype(i), menu.fichier, 0, 0);
        try {
            if (passe == Passe::Convertir) {
                // The Livraison is built in the menu's slot, outside the task, because it must
                // live until the delivery at the end.
                menu.projet = convertirEnAttente(
                    menu.fichier, menu.dossier, reglages, progression, avertissement,
                    livraison.emplace(Livraison::SiEchec::ToutReprendre, Livraison::DossierNeuf::Provisoire));
            } else {
                verifierFichier(menu.fichier, menu.dossier, reglages, progression, avertissement);
            }
            menu.issue = passe == Passe::Convertir ? MenuLot::Issue::Converti : MenuLot::Issue::Verifie;
        } catch (const Interruption &) {
            // Caught apart from other exceptions so that a stopped menu stays EnAttente and is not
            // reported as a failure.
            livraison.reset();
            menu.projet.clear();
        } catch (...) {
            livraison.reset();
            menu.projet.clear();
            menu.issue = MenuLot::Issue::Echec;
            menu.erreur = erreurEnCours();
            compteRendu.echec(menu.fichier, *menu.erreur);
        }
        menu.millisecondes = chrono.elapsed();
    });
    if (passe != Passe::Convertir)
        return;

    // One flush for the whole batch, a stopped one too: the menus already converted stay.
    std::vector<Livraison *> aLivrer;
    // The menu index behind each entry of aLivrer: with menus 0 and 2 converted it holds 0 and 2,
    // so a refusal at k = 1 belongs to menu 2.
    std::vector<size_t> rangs;
    for (size_t i = 0; i < menus.size(); ++i)
        if (menus.at(i).issue == MenuLot::Issue::Converti) {
            aLivrer.push_back(&*livraisons.at(i));
            rangs.push_back(i);
        }
    const std::vector<std::optional<Erreur>> refuses = Livraison::livrer(aLivrer);
    for (size_t k = 0; k < refuses.size(); ++k)
        if (refuses[k]) {
            MenuLot &menu = menus.at(rangs[k]);
            // Delivery can still turn a converted menu into a failure, so outcomes are final only
            // after this loop.
            menu.issue = MenuLot::Issue::Echec;
            menu.erreur = refuses[k];
            menu.projet.clear();
            compteRendu.echec(menu.fichier, *menu.erreur);
        }
}
