#include "Lot.h"

#include "AjoutsSortie.h"
#include "Arret.h"
#include "CompteRendu.h"
#include "fichiers/EcritureAtomique.h"

#include <QElapsedTimer>

#include <atomic>
#include <optional>
#include <thread>

void repartir(qsizetype n, int taches, const std::function<void(qsizetype)> &travail)
{
    std::atomic<qsizetype> suivant{0};
    const auto executer = [&] {
        for (qsizetype i; !Arret::signalRecu() && (i = suivant++) < n;)
            travail(i);
    };
    std::vector<std::jthread> fils;
    for (qsizetype t = 1; t < std::min<qsizetype>(taches, n); ++t)
        fils.emplace_back(executer);
    executer();
}

void executerLot(std::vector<MenuLot> &menus, Passe passe, const Reglages &reglages, int taches,
                 CompteRendu &compteRendu)
{
    // What each menu converted added to its folder, kept once its project is on disk.
    std::vector<std::optional<AjoutsSortie>> ajouts(menus.size());
    ProjetsEnAttente enAttente;
    repartir(qsizetype(menus.size()), taches, [&](qsizetype i) {
        MenuLot &menu = menus.at(static_cast<size_t>(i));
        if (menu.issue != MenuLot::Issue::EnAttente)
            return;
        std::optional<AjoutsSortie> &ajoutsMenu = ajouts.at(static_cast<size_t>(i));
        const Progression progression = [&](int faits, int total) {
            menu.boutons = total;
            compteRendu.progression(i, menu.fichier, faits, total);
        };
        const Avertissement avertissement = [&](const QString &texte) {
            compteRendu.avertissement(menu.fichier, texte);
        };
        QElapsedTimer chrono;
        chrono.start();
        compteRendu.progression(i, menu.fichier, 0, 0);
        try {
            if (passe == Passe::Convertir) {
                ajoutsMenu.emplace(menu.dossier);
                menu.projet = convertirEnAttente(menu.fichier, menu.dossier, reglages, progression,
                                                 avertissement, enAttente);
            } else {
                verifierFichier(menu.fichier, menu.dossier, reglages, progression, avertissement);
            }
            menu.issue = passe == Passe::Convertir ? MenuLot::Issue::Converti : MenuLot::Issue::Verifie;
        } catch (const Interruption &) {
            ajoutsMenu.reset();
            menu.projet.clear();
        } catch (...) {
            ajoutsMenu.reset();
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
    const std::map<QString, Erreur> refuses = enAttente.valider();
    for (size_t i = 0; i < menus.size(); ++i) {
        MenuLot &menu = menus.at(i);
        if (menu.issue != MenuLot::Issue::Converti)
            continue;
        if (const auto refuse = refuses.find(menu.projet); refuse != refuses.end()) {
            ajouts.at(i).reset();
            menu.issue = MenuLot::Issue::Echec;
            menu.erreur = refuse->second;
            menu.projet.clear();
            compteRendu.echec(menu.fichier, *menu.erreur);
        } else {
            ajouts.at(i)->garder();
        }
    }
}
