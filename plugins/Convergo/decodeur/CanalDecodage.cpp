/*
 * Sends the helper's answers, refusals among them, each whole under one lock so that threads
 * cannot interleave.
 */
#include "CanalDecodage.h"

#include <algorithm>
#include <string>

void CanalDecodage::envoyer(const Trame &trame)
{
    const std::lock_guard verrou(m_verrou);
    envoyerTrame(CanalAuxiliaire, trame);
}

void refuser(CanalDecodage &canal, std::uint32_t image, std::uint32_t bitmap, const RefusDecodage &refus)
{
    Trame reponse = trameDecodage(GenreDecodage::Refus);
    reponse.ajouter(RefusImage{image, bitmap, refus.genre(), refus.valeur()});
    const std::string &detail = refus.detail();
    // A longer detail is cut to DetailMax bytes, not rejected.
    reponse.ajouterOctets(detail.data(), std::min(detail.size(), DetailMax));
    canal.envoyer(reponse);
}
