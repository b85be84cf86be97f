#include "Desarchiveur.h"

#include "erreurs/Erreur.h"
#include "extraction/ExtractionIsolee.h"

CompteurObjets &compteurDesarchiveurs()
{
    static CompteurObjets compteur;
    return compteur;
}

Desarchiveur::Desarchiveur(const Limites &limites)
    : ObjetCompte<_Desarchiveur>(compteurDesarchiveurs()), m_limites(limites)
{
}

int Desarchiveur::Extraire(QString &Filtre, QString &Liste)
{
    m_texteErreur.clear();
    Liste.clear();
    // Nothing may leave a component as an exception: every failure becomes a number and a text.
    try {
        Liste = extraireIsolement({m_archive, m_destination, Filtre, m_remplacer}, m_limites)
                    .join(QLatin1Char('\n'));
        return 0;
    } catch (...) {
        const Erreur erreur = erreurEnCours();
        m_texteErreur = erreur.description();
        return erreur.numero();
    }
}
