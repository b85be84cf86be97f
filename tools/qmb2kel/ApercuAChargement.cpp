#include "ApercuAChargement.h"

#include "auxiliaires/Auxiliaire.h"
#include "erreurs/Catalogue.h"
#include "erreurs/Erreur.h"

#include <QLibrary>

void ecrireApercuParModule(const QString &dossierTravail, const Menu &menu, const FacteursEcran &facteurs,
                           const QString &fichierPng)
{
    using EcrireApercu = void (*)(const QString &, const Menu &, const FacteursEcran &, const QString &);
    // Loaded for the rest of the process: what it draws with stays valid until the end.
    QLibrary module(cheminAuxiliaire(QStringLiteral("libqmb2kel-apercu.so")));
    if (!module.load())
        throw Erreur(Echec::BibliothequeIntrouvable,
                     QStringLiteral("Le module d'aperçu %1 ne se charge pas.%2")
                         .arg(citer(module.fileName()), detailTechnique(module.errorString())));
    const auto ecrire = reinterpret_cast<EcrireApercu>(module.resolve("qmb2kel_ecrireApercu"));
    if (!ecrire)
        throw Erreur(Echec::PointEntreeIntrouvable,
                     QStringLiteral("qmb2kel_ecrireApercu : %1").arg(citer(module.fileName())));
    ecrire(dossierTravail, menu, facteurs, fichierPng);
}
