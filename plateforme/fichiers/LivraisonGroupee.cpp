// Livraison::livrer for several runs at once: one flush for all, then each named or taken back.

#include "Durabilite.h"
#include "FichierTemporaire.h"
#include "Livraison.h"
#include "NomsLocaux.h"
#include "erreurs/Catalogue.h"

#include <QFileInfo>

#include <map>

namespace {

QByteArray dossierDe(const QString &chemin)
{
    return octetsDuNom(QFileInfo(chemin).path());
}

} // namespace

std::vector<std::optional<Erreur>> Livraison::livrer(const std::vector<Livraison *> &livraisons)
{
    std::vector<std::optional<Erreur>> echecs(livraisons.size());
    const auto echouer = [&](size_t l, std::optional<Erreur> erreur) {
        if (erreur && !echecs[l])
            echecs[l] = std::move(erreur);
    };

    // The data of every file first, the projects' own included: every write-back is started before any is
    // waited for, so that the waits find their data on the way.
    std::vector<ADurcir> fichiers;
    std::vector<std::pair<size_t, const Entree *>> origines;
    for (size_t l = 0; l < livraisons.size(); ++l) {
        echouer(l, livraisons[l]->rejoindreAvance());
        for (const Entree &entree : livraisons[l]->m_entrees) {
            if (entree.abandonne || entree.durable)
                continue;
            if (!entree.complet)
                echouer(l, Erreur(Echec::ErreurInterne,
                                  QStringLiteral("%1 n'est pas achevé.").arg(citer(entree.cible))));
            fichiers.push_back({entree.fd, entree.temporaire});
            origines.emplace_back(l, &entree);
        }
    }
    const std::vector<int> pannes = attendreDurables(fichiers, false);
    for (size_t k = 0; k < pannes.size(); ++k)
        if (pannes[k])
            echouer(origines[k].first,
                    erreurEcriture(pannes[k], origines[k].second->cible, origines[k].second->ou()));

    // A folder under its provisional name takes its own with every file in it; their names are theirs at
    // once. One made meanwhile by another program gets them one by one.
    for (size_t l = 0; l < livraisons.size(); ++l) {
        Livraison &livraison = *livraisons[l];
        if (echecs[l] || !livraison.m_sortie.enAttente())
            continue;
        bool unParUn = false;
        echouer(l, livraison.m_sortie.nommer(unParUn));
        if (!echecs[l] && !unParUn)
            for (Entree &entree : livraison.m_entrees)
                if (!entree.abandonne) {
                    entree.nomme = true;
                    entree.temporaire.clear();
                }
    }

    // The folders of the runs still standing, side by side: once the files are named, before the projects
    // are; then once more, for the projects' names.
    const auto synchroniserDossiers = [&](bool parents) {
        std::map<QByteArray, std::vector<size_t>> dossiers;
        for (size_t l = 0; l < livraisons.size(); ++l) {
            if (echecs[l])
                continue;
            for (const Entree &entree : livraisons[l]->m_entrees)
                if (!entree.abandonne)
                    dossiers[dossierDe(entree.cible)].push_back(l);
            if (parents)
                for (const QString &dossier : livraisons[l]->m_sortie.faits())
                    dossiers[dossierDe(dossier)].push_back(l);
        }
        std::vector<ADurcir> chemins;
        for (const auto &dossier : dossiers)
            chemins.push_back({-1, dossier.first});
        const std::vector<int> causes = attendreDurables(chemins, true);
        size_t k = 0;
        for (const auto &[dossier, proprietaires] : dossiers) {
            if (causes[k])
                for (const size_t l : proprietaires)
                    echouer(l, erreurEcriture(causes[k], nomDepuisOctets(dossier)));
            ++k;
        }
    };
    const auto nommerTous = [&](bool projets) {
        for (size_t l = 0; l < livraisons.size(); ++l)
            for (Entree &entree : livraisons[l]->m_entrees)
                if (!echecs[l] && !entree.abandonne && !entree.nomme && entree.projet == projets)
                    echouer(l, livraisons[l]->nommer(entree));
    };
    nommerTous(false);
    synchroniserDossiers(true);
    nommerTous(true);
    synchroniserDossiers(false);

    for (size_t l = 0; l < livraisons.size(); ++l) {
        if (echecs[l])
            livraisons[l]->reprendre();
        else
            livraisons[l]->achever();
    }
    return echecs;
}
