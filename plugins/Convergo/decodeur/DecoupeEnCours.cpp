/*
 * Cuts one picture on its own thread and gets the output files from another thread through a table
 * of descriptors. couperImage calls back into ouvrir, which sends requests over the channel and
 * sleeps until recevoir has stored the file it needs, then into ecrit, which closes the file and
 * reports the bitmap. m_verrou guards the table and the count of requests.
 */
#include "DecoupeEnCours.h"

#include "AccordMemoire.h"
#include "CanalDecodage.h"
#include "DecodeurJpeg.h"
#include "ImageOuverte.h"

#include <algorithm>
#include <unistd.h>
#include <utility>

namespace {

// Files asked for ahead of the row that needs them, so that the decoding seldom waits for one.
constexpr std::size_t FichiersEnAvance = 8;

} // namespace

// The table is sized from m_zones, as `zones` has been moved from by then; m_zones must stay
// declared before m_fichiers.
DecoupeEnCours::DecoupeEnCours(CanalDecodage &canal, const ImageOuverte &image, const DecoupeImage &demande,
                               std::vector<ZoneDecoupe> zones)
    : m_canal(canal), m_image(image), m_demande(demande), m_zones(std::move(zones)),
      m_fichiers(m_zones.size(), -1)
{
}

// Closes the files that ecrit has not released, as when the cut stops early.
DecoupeEnCours::~DecoupeEnCours()
{
    for (const int fd : m_fichiers)
        if (fd >= 0)
            ::close(fd);
}

void DecoupeEnCours::executer(AccordMemoire &accord)
{
    sansException(m_canal, m_demande.image, m_bitmap, [&] {
        accord.prendre(m_image.examen.memoire);
        // Built once the share is taken, so an exception gives it back too; declared before the
        // decoder, so the decoder is destroyed first.
        struct Rendre
        {
            AccordMemoire &accord;
            std::int64_t octets;
            ~Rendre() { accord.rendre(octets); }
        } rendre{accord, m_image.examen.memoire};
        DecodeurJpeg decodeur(m_image.fd, m_image.examen.memoire);
        couperImage(decodeur, m_zones, m_demande.ecrire != 0, m_demande.pointsParMetreX,
                    m_demande.pointsParMetreY, *this);
        Trame lue = trameDecodage(GenreDecodage::ImageLue);
        lue.ajouter(ImageDemandee{m_demande.image});
        m_canal.envoyer(lue);
    });
}

void DecoupeEnCours::recevoir(std::uint32_t rang, int fd)
{
    const std::lock_guard verrou(m_verrou);
    // `fd` belongs to this object from the call on: one that no slot awaits is closed here.
    if (rang >= m_fichiers.size() || m_fichiers[rang] >= 0 || rang >= m_demandes) {
        ::close(fd);
        return;
    }
    m_fichiers[rang] = fd;
    m_arrive.notify_all();
}

int DecoupeEnCours::ouvrir(std::size_t rang)
{
    m_bitmap = std::uint32_t(rang);
    std::unique_lock verrou(m_verrou);
    // With 20 zones, rank 0 asks for files 0 to 8 and rank 1 only for file 9. The lock is held
    // throughout, so recevoir cannot see a rank before it is counted as asked.
    for (; m_demandes < std::min(m_zones.size(), rang + 1 + FichiersEnAvance); ++m_demandes) {
        Trame demande = trameDecodage(GenreDecodage::DemandeFichier);
        demande.ajouter(BitmapRang{m_demande.image, std::uint32_t(m_demandes)});
        m_canal.envoyer(demande);
    }
    // Waiting releases the lock, which recevoir needs to store the file.
    m_arrive.wait(verrou, [&] { return m_fichiers[rang] >= 0; });
    return m_fichiers[rang];
}

void DecoupeEnCours::ecrit(std::size_t rang)
{
    {
        const std::lock_guard verrou(m_verrou);
        // The slot goes back to -1 so that the destructor does not close the descriptor again.
        if (m_fichiers[rang] >= 0)
            ::close(std::exchange(m_fichiers[rang], -1));
    }
    Trame ecrit = trameDecodage(GenreDecodage::BitmapEcrit);
    ecrit.ajouter(BitmapRang{m_demande.image, std::uint32_t(rang)});
    m_canal.envoyer(ecrit);
}
