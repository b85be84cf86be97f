#include "ApercuAChargement.h"

#include "auxiliaires/Auxiliaire.h"
#include "erreurs/Catalogue.h"
#include "erreurs/Erreur.h"

#include <QLibrary>

QByteArray dessinerApercuParModule(const QString &dossierTravail, const Menu &menu,
                                   const FacteursEcran &facteurs, int taille, bool cadres)
{
    using DessinerApercu =
        void (*)(const QString &, const Menu &, const FacteursEcran &, int, bool, QByteArray &);
    // QLibrary leaves the module loaded when it goes, so an error the module throws outlives this call.
    QLibrary module(cheminAuxiliaire(QStringLiteral("libqmb2kel-apercu.so")));
    if (!module.load())
        throw Erreur(Echec::BibliothequeIntrouvable,
                     QStringLiteral("Le module d'aperçu %1 ne se charge pas.%2")
                         .arg(citer(module.fileName()), detailTechnique(module.errorString())));
    const auto dessiner = reinterpret_cast<DessinerApercu>(module.resolve("qmb2kel_dessinerApercu"));
    if (!dessiner)
        throw Erreur(Echec::PointEntreeIntrouvable,
                     QStringLiteral("qmb2kel_dessinerApercu : %1").arg(citer(module.fileName())));
    QByteArray png;
    dessiner(dossierTravail, menu, facteurs, taille, cadres, png);
    return png;
}
