/*
 * Handles one message per call to traiter, answering false for one it cannot read or does not
 * expect. Order matters: an Examen enters a picture under its rank, a Decoupe or an Apercu then
 * looks it up, and a Fichier finds the cutting its Decoupe created. Nothing leaves either map
 * before destruction.
 */
#include "ServiceDecodage.h"

#include "ApercuEnMemoire.h"

#include <system_error>
#include <unistd.h>
#include <vector>

ServiceDecodage::~ServiceDecodage()
{
    // Joined before the closes: a cutting may still need its picture, and a joinable std::thread
    // destroyed would end the program.
    for (std::thread &fil : m_fils)
        fil.join();
    for (auto &[rang, image] : m_images)
        ::close(image.fd);
}

bool ServiceDecodage::traiter()
{
    TrameLue message;
    DescripteursRecus fds;
    if (recevoirTrame(CanalAuxiliaire, message, fds) <= 0 || !message.valide(VersionDecodage))
        return false;
    switch (GenreDecodage(message.genre())) {
    case GenreDecodage::Examen: {
        ImageDemandee demande;
        // A rank serves once: a second Examen under it would overwrite the first descriptor, which
        // would then stay open.
        if (!message.lire(demande) || fds.nombre() != 1 || m_images.count(demande.image))
            return false;
        ImageOuverte &image = m_images[demande.image];
        image.fd = fds.prendre(0);
        examiner(m_canal, image, demande.image);
        return true;
    }
    case GenreDecodage::Accord: {
        std::int64_t octets = 0;
        if (!message.lire(octets))
            return false;
        m_accord.fixer(octets);
        return true;
    }
    case GenreDecodage::Decoupe:
        return decouper(message);
    case GenreDecodage::Fichier: {
        BitmapRang rang;
        if (!message.lire(rang) || fds.nombre() != 1)
            return false;
        const auto decoupe = m_decoupes.find(rang.image);
        if (decoupe == m_decoupes.end())
            return false;
        decoupe->second->recevoir(rang.bitmap, fds.prendre(0));
        return true;
    }
    case GenreDecodage::Apercu: {
        ApercuDemande demande;
        const auto image = message.lire(demande) ? m_images.find(demande.image) : m_images.end();
        if (image == m_images.end() || fds.nombre() != 1 || demande.largeur <= 0 || demande.hauteur <= 0)
            return false;
        const int memoire = fds.prendre(0);
        apercu(m_canal, image->second, demande, memoire);
        ::close(memoire);
        return true;
    }
    default:
        return false;
    }
}

bool ServiceDecodage::decouper(TrameLue &message)
{
    DecoupeImage demande;
    if (!message.lire(demande) || m_decoupes.count(demande.image))
        return false;
    const auto image = m_images.find(demande.image);
    // Bounds the count by what a message can hold before the vector is allocated from it.
    if (image == m_images.end() || demande.bitmaps > TailleTrameMax / sizeof(ZoneDecoupe))
        return false;
    std::vector<ZoneDecoupe> zones(demande.bitmaps);
    for (ZoneDecoupe &zone : zones)
        if (!message.lire(zone) || zone.largeur <= 0 || zone.hauteur <= 0)
            return false;
    // Entered in the map before the thread starts: the unique_ptr keeps the cutting at one
    // address, which the thread's reference relies on.
    DecoupeEnCours &decoupe =
        *m_decoupes
             .emplace(demande.image,
                      std::make_unique<DecoupeEnCours>(m_canal, image->second, demande, std::move(zones)))
             .first->second;
    try {
        m_fils.emplace_back([this, &decoupe] { decoupe.executer(m_accord); });
    } catch (const std::system_error &erreur) {
        // Only this picture is refused; the service goes on, and the entry stays, so another
        // Decoupe of the same rank gets false.
        refuser(m_canal, demande.image, 0, RefusDecodage(GenreRefus::Ressource, erreur.code().value()));
    }
    return true;
}
