// SessionDecodage::decouper: every picture's bitmaps cut side by side by the helper, into the files the
// run's Livraison makes as the helper asks for them.

#include "SessionDecodageEtat.h"
#include "fichiers/Livraison.h"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

// Sends the memory grant and all requests first, then handles the answers in one loop, in whatever
// order the pictures progress. With a livraison a bitmap goes through DemandeFichier, Fichier and
// BitmapEcrit; without one, BitmapEcrit comes alone.
void SessionDecodage::decouper(const std::vector<Image> &images, Livraison *livraison,
                               const FacteursEcran &ecran, std::int64_t accord,
                               const std::function<void(std::size_t image, std::size_t bitmap)> &ecrit)
{
    Etat &e = *m_etat;
    Trame reserve = trameDecodage(GenreDecodage::Accord);
    reserve.ajouter(accord);
    e.envoyer(reserve);
    // From a picture's rank in the session to its position in `images`: ranks 7 and 3 give 7→0 and
    // 3→1. Each rank must appear once, since a second entry would replace the first.
    std::map<std::uint32_t, std::size_t> positions;
    std::vector<std::uint32_t> enCours;
    for (std::size_t position = 0; position < images.size(); ++position) {
        const Image &image = images[position];
        Trame demande = trameDecodage(GenreDecodage::Decoupe);
        demande.ajouter(DecoupeImage{image.image, std::uint32_t(image.bitmaps.size()),
                                     std::uint8_t(livraison != nullptr), ecran.pointsParMetreX,
                                     ecran.pointsParMetreY});
        for (const Bitmap *bitmap : image.bitmaps)
            demande.ajouter(zoneDecoupe(bitmap->zone));
        // Checked once the zones are in, because the frame grows with each bitmap; an oversized
        // one is never sent.
        if (demande.octets().size() > TailleTrameMax)
            throw Erreur(Echec::IndiceHorsLimites,
                         QStringLiteral("%1 porte trop de boutons.").arg(e.nommer({image.image})));
        e.envoyer(demande);
        positions[image.image] = position;
        enCours.push_back(image.image);
    }
    // The files under way, by picture and rank; dropped unfinished, Livraison removes them.
    std::map<std::pair<std::size_t, std::size_t>, Livraison::Fichier> fichiers;
    // One flag per bitmap, by the same two positions `ecrit` receives; it detects both repeats and
    // omissions.
    std::vector<std::vector<bool>> faits(images.size());
    for (std::size_t position = 0; position < images.size(); ++position)
        faits[position].assign(images[position].bitmaps.size(), false);
    // A picture leaves enCours on its ImageLue message; until then it is among those named if the
    // helper stops.
    while (!enCours.empty()) {
        DescripteursRecus fds;
        TrameLue message = e.recevoir(fds, enCours);
        const auto genre = GenreDecodage(message.genre());
        BitmapRang rang;
        ImageDemandee lue;
        // Ranks in messages come from the other process, so they become indexes only through this
        // lookup.
        const auto trouver = [&](std::uint32_t image) -> std::optional<std::size_t> {
            const auto position = positions.find(image);
            if (position == positions.end())
                return std::nullopt;
            return position->second;
        };
        if (genre == GenreDecodage::Refus) {
            // Reading advances through a message, and refus() must read it from the start; the
            // copy serves only to find which picture's destinations to pass.
            TrameLue copie = message;
            RefusImage refus;
            copie.lire(refus);
            const auto position = trouver(refus.image);
            throw e.refus(message, position ? &images[*position].bitmaps : nullptr);
        }
        // Erasing exactly one entry proves the picture was still awaited. A repeated or unknown
        // ImageLue falls through, gets no position below and is rejected.
        if (genre == GenreDecodage::ImageLue && message.lire(lue) && std::erase(enCours, lue.image) == 1)
            continue;
        const auto position = genre == GenreDecodage::DemandeFichier || genre == GenreDecodage::BitmapEcrit
                                  ? (message.lire(rang) ? trouver(rang.image) : std::nullopt)
                                  : std::nullopt;
        // The order matters: the rank is checked against the bitmap count before it indexes the
        // flags. A bitmap already done may be neither requested nor written again.
        if (!position || rang.bitmap >= images[*position].bitmaps.size() || faits[*position][rang.bitmap])
            throw e.reponseIllisible(enCours);
        const std::pair cle{*position, std::size_t(rang.bitmap)};
        if (genre == GenreDecodage::DemandeFichier) {
            // A file is requested at most once per bitmap, and only when there is somewhere to
            // deliver it.
            if (!livraison || fichiers.count(cle))
                throw e.reponseIllisible(enCours);
            const Bitmap &bitmap = *images[*position].bitmaps[rang.bitmap];
            // The entry stays in the map until BitmapEcrit arrives, keeping the file open on this
            // side while the helper fills it.
            Livraison::Fichier &fichier =
                fichiers.emplace(cle, livraison->ouvrir(bitmap.destination, tailleBmp(bitmap.zone.taille)))
                    .first->second;
            Trame reponse = trameDecodage(GenreDecodage::Fichier);
            reponse.ajouter(rang);
            e.envoyer(reponse, fichier.fd());
            continue;
        }
        // Written: the file is complete only if it was handed over and not yet finished.
        if (livraison) {
            const auto fichier = fichiers.find(cle);
            if (fichier == fichiers.end())
                throw e.reponseIllisible(enCours);
            // Finished before it leaves the map, since an entry destroyed unfinished counts as
            // abandoned.
            fichier->second.terminer();
            fichiers.erase(fichier);
        }
        faits[*position][rang.bitmap] = true;
        // Called after the file is finished, so a listener hears only of complete bitmaps.
        ecrit(*position, rang.bitmap);
    }
    // The loop ends on ImageLue messages alone, which do not prove that every bitmap was written.
    // A picture without bitmaps passes.
    for (const std::vector<bool> &image : faits)
        if (std::find(image.begin(), image.end(), false) != image.end())
            throw Erreur(Echec::ErreurInterne,
                         QStringLiteral("Le programme de décodage n'a pas écrit tous les bitmaps."));
}
