/*
 * Examines one open picture in two steps: coutJpeg counts from the markers first, so that a
 * malformed file is refused before a DecodeurJpeg is built on it.
 */
#include "ImageOuverte.h"

#include "CanalDecodage.h"
#include "CoutJpeg.h"
#include "DecodeurJpeg.h"

void examiner(CanalDecodage &canal, ImageOuverte &image, std::uint32_t rang)
{
    const std::uint32_t aucun = 0;
    sansException(canal, rang, aucun, [&] {
        const CoutJpeg cout = coutJpeg(image.fd);
        if (cout.malforme)
            throw RefusDecodage(GenreRefus::Malformee);
        const DecodeurJpeg decodeur(image.fd, 0);
        image.examen = {rang,         decodeur.largeur(), decodeur.hauteur(),
                        cout.memoire, cout.travail,       cout.passes};
        // The sizes and costs are recorded by now, but a picture over PassesMax is answered with a
        // refusal, without Examinee.
        if (cout.passes > PassesMax)
            throw RefusDecodage(GenreRefus::Passes, PassesMax);
        Trame examinee = trameDecodage(GenreDecodage::Examinee);
        examinee.ajouter(image.examen);
        canal.envoyer(examinee);
    });
}
