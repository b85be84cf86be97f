#include "ImagesEtat.h"

#include "DecodeurJpeg.h"
#include "Textes.h"
#include "erreurs/Erreur.h"

ImagesEtat::ImagesEtat(std::function<bool()> arretDemande) : m_arretDemande(std::move(arretDemande)) {}

QSize ImagesEtat::taille(const QString &chemin)
{
    auto trouvee = m_images.find(chemin);
    if (trouvee != m_images.end())
        return trouvee->second.taille;
    const QSize taille = DecodeurJpeg(chemin).taille();
    const CoutJpeg cout = coutJpeg(chemin);
    const QString nom = citer(DChe2(chemin));
    if (cout.malforme)
        throw Erreur(Echec::ImageIncorrecte,
                     QStringLiteral("%1 n'est pas une image JPEG lisible : un de ses segments annonce une "
                                    "longueur de moins de deux octets.")
                         .arg(nom));
    if (cout.passes > PassesMax)
        throw Erreur(Echec::ImageIncorrecte,
                     QStringLiteral("%1 n'est pas une image JPEG lisible : elle compte plus de %2 passes "
                                    "progressives, ce qu'aucune image réelle ne fait.")
                         .arg(nom)
                         .arg(PassesMax));
    if (cout.memoire > MemoireDecodage)
        throw Erreur(Echec::MemoireInsuffisante,
                     QStringLiteral("%1 demande plus de %2 Mio pour être décodée.")
                         .arg(nom)
                         .arg(MemoireDecodage >> 20));
    m_travail += cout.travail;
    if (m_travail > TravailMax)
        throw Erreur(Echec::ImageIncorrecte,
                     QStringLiteral("%1 n'est pas décodée : les images du menu demandent ensemble plus de %2 "
                                    "millions de blocs décodés, ce qu'aucun menu réel ne fait.")
                         .arg(nom)
                         .arg(TravailMax / 1000000));
    m_images.emplace(chemin, Image{taille, cout});
    return taille;
}

Surveillance ImagesEtat::surveillance(const QString &chemin, const std::atomic<bool> &arret) const
{
    Surveillance resultat;
    resultat.arret = [&arret, demande = m_arretDemande] {
        return arret.load(std::memory_order_relaxed) || (demande && demande());
    };
    resultat.tempsCalcul = m_tempsCalcul;
    resultat.tempsMax = std::chrono::nanoseconds(TempsMax).count();
    if (const auto trouvee = m_images.find(chemin); trouvee != m_images.end())
        resultat.memoire = trouvee->second.cout.memoire;
    return resultat;
}
