/*
 * Reads each picture's header through the decoding session on first request and keeps the result
 * by path, so that later calls for the same path return it directly. A picture is kept only after
 * passing its own memory bound and the bound on the work of all pictures together.
 */
#include "ImagesEtat.h"

#include "BudgetDecodage.h"
#include "Textes.h"
#include "erreurs/Catalogue.h"
#include "erreurs/Erreur.h"

// The session copies the member, not the parameter, which has been moved from by then;
// m_arretDemande must therefore stay declared before m_session.
ImagesEtat::ImagesEtat(std::function<bool()> arretDemande, const BudgetAuxiliaire &budget)
    : m_arretDemande(std::move(arretDemande)), m_session(m_arretDemande, budget)
{
}

QSize ImagesEtat::taille(const QString &chemin)
{
    return examen(chemin).taille;
}

const SessionDecodage::Examen &ImagesEtat::examen(const QString &chemin)
{
    auto trouvee = m_images.find(chemin);
    if (trouvee != m_images.end())
        return trouvee->second;
    const SessionDecodage::Examen examen = m_session.examiner(chemin);
    const QString nom = citer(DChe2(chemin));
    if (examen.memoire > MemoireDecodage)
        throw Erreur(Echec::MemoireInsuffisante,
                     QStringLiteral("%1 demande plus de %2 Mio pour être décodée.")
                         .arg(nom)
                         .arg(MemoireDecodage >> 20));
    m_travail += examen.travail;
    if (m_travail > TravailMax)
        throw Erreur(Echec::ImageIncorrecte,
                     QStringLiteral("%1 n'est pas décodée : les images du menu demandent ensemble plus de %2 "
                                    "millions de blocs décodés, ce qu'aucun menu réel ne fait.")
                         .arg(nom)
                         .arg(TravailMax / 1000000));
    // References into a std::map survive later insertions, so the caller may keep this one.
    return m_images.emplace(chemin, examen).first->second;
}
