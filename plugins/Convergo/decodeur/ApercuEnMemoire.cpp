/*
 * Decodes one picture at its reduced size, first row to last, into a memory file of three-byte
 * pixels without padding, and announces it once the last row is written. An exception on the way
 * is turned into a refusal on the same channel.
 */
#include "ApercuEnMemoire.h"

#include "CanalDecodage.h"
#include "DecodeurJpeg.h"
#include "ImageOuverte.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <unistd.h>
#include <vector>

void apercu(CanalDecodage &canal, const ImageOuverte &image, const ApercuDemande &demande, int memoire)
{
    const std::uint32_t aucun = 0;
    sansException(canal, demande.image, aucun, [&] {
        DecodeurJpeg decodeur(image.fd, image.examen.memoire);
        if (demande.diviseur > 1)
            decodeur.reduire(demande.diviseur);
        // The buffer and the file offsets below are computed from the size asked for, so the
        // decoder's own must equal it.
        if (decodeur.largeur() != demande.largeur || decodeur.hauteur() != demande.hauteur)
            throw RefusDecodage(GenreRefus::Dimensions);
        decodeur.demarrer(0, demande.largeur);
        const size_t ligne = size_t(demande.largeur) * 3;
        // At least one row, however wide: 1000 pixels make 3000 bytes, so 87 rows go together.
        const int parEcriture = int(std::max<size_t>(1, (256 * 1024) / ligne));
        std::vector<unsigned char> tampon(ligne * size_t(parEcriture));
        for (int y = 0; y < demande.hauteur;) {
            const int nombre = std::min(parEcriture, demande.hauteur - y);
            for (int k = 0; k < nombre; ++k)
                std::memcpy(tampon.data() + size_t(k) * ligne, decodeur.lire(), ligne);
            size_t faits = 0;
            while (faits < ligne * size_t(nombre)) {
                // pwrite may take fewer bytes than given: the loop resumes after those done.
                const ssize_t n = ::pwrite(memoire, tampon.data() + faits, ligne * size_t(nombre) - faits,
                                           off_t(size_t(y) * ligne + faits));
                if (n < 0 && errno == EINTR)
                    continue;
                // A write of 0 bytes sets no errno, hence EIO.
                if (n <= 0)
                    throw RefusDecodage(GenreRefus::Ecriture, n < 0 ? errno : EIO);
                faits += size_t(n);
            }
            y += nombre;
        }
        decodeur.terminer();
        Trame ecrit = trameDecodage(GenreDecodage::ApercuEcrit);
        ecrit.ajouter(ImageDemandee{demande.image});
        canal.envoyer(ecrit);
    });
}
