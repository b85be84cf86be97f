/*
 * Passes a preview request on to a function looked up by name in a library loaded at run time, so
 * this code needs that library only when a preview is asked for.
 */
#include "ApercuAChargement.h"

#include "auxiliaires/Auxiliaire.h"
#include "erreurs/Catalogue.h"
#include "erreurs/Erreur.h"

#include <QLibrary>

void ecrireApercuParModule(const QString &dossierTravail, const Menu &menu, const FacteursEcran &facteurs,
                           const QString &fichierPng, int taille)
{
    using EcrireApercu = void (*)(const QString &, const Menu &, const FacteursEcran &, const QString &, int);
    // QLibrary leaves the module loaded when it goes, so an error the module throws outlives this call.
    QLibrary module(cheminAuxiliaire(QStringLiteral("libqmb2kel-apercu.so")));
    if (!module.load())
        throw Erreur(Echec::BibliothequeIntrouvable,
                     QStringLiteral("Le module d'aperçu %1 ne se charge pas.%2")
                         .arg(citer(module.fileName()), detailTechnique(module.errorString())));
    // The compiler cannot compare EcrireApercu with the function in the module: the parameters
    // must match exactly, and a change to either has to be made in both.
    const auto ecrire = reinterpret_cast<EcrireApercu>(module.resolve("qmb2kel_ecrireApercu"));
    if (!ecrire)
        throw Erreur(Echec::PointEntreeIntrouvable,
                     QStringLiteral("qmb2kel_ecrireApercu : %1").arg(citer(module.fileName())));
    ecrire(dossierTravail, menu, facteurs, fichierPng, taille);
}
