/*
 * Estimates what a JPEG will cost to decode by walking its markers in a read-only mapping of the
 * file, without decoding a coefficient. The frame header fixes how many blocks each component has,
 * and each scan header that follows adds the visits it will make to those blocks. Entropy-coded
 * data is only searched for the marker that ends it. When the walk stops, at the end marker or
 * where the bytes run out, the totals become the memory and work of the result.
 */
#include "CoutJpeg.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// trame fills these in two steps: the sampling factors as the header is read, the block counts
// once the largest factors are known.
struct Composante
{
    int id = 0, h = 1, v = 1;
    std::int64_t largeurBlocs = 0, hauteurBlocs = 0; // of its own samples
    std::int64_t blocsTenus = 0;                     // padded to whole MCUs, as libjpeg allocates them
};

// Division rounded up, for a value of zero or more and a positive divisor: 17 samples in blocks of
// 8 give 3.
std::int64_t versLeHaut(std::int64_t valeur, std::int64_t diviseur)
{
    return (valeur + diviseur - 1) / diviseur;
}

class Lecteur
{
public:
    Lecteur(const unsigned char *octets, std::int64_t taille) : m_octets(octets), m_taille(taille) {}

    CoutJpeg lire()
    {
        if (m_taille < 4 || m_octets[0] != 0xFF || m_octets[1] != 0xD8)
            return {};
        std::int64_t position = 2;
        while (true) {
            // Fill bytes and anything between segments are passed over, as libjpeg does.
            while (position + 1 < m_taille &&
                   !(m_octets[position] == 0xFF && m_octets[position + 1] != 0xFF &&
                     m_octets[position + 1] != 0x00))
                ++position;
            if (position + 1 >= m_taille)
                break;
            const unsigned char marqueur = m_octets[position + 1];
            position += 2;
            if (marqueur == 0xD9)
                break;
            // TEM and the restart markers have no length field; reading one would take unrelated
            // bytes for a length.
            if (marqueur == 0x01 || (marqueur >= 0xD0 && marqueur <= 0xD7))
                continue;
            if (position + 2 > m_taille)
                break;
            // The length counts its own two bytes, so the payload handed on starts two bytes later
            // and is two shorter.
            const std::int64_t longueur = mot(position);
            if (longueur < 2) {
                CoutJpeg malforme;
                malforme.malforme = true;
                return malforme;
            }
            if (position + longueur > m_taille)
                break;
            // C4, C8 and CC lie in the range of the frame markers but start no frame.
            const bool sof = marqueur >= 0xC0 && marqueur <= 0xCF && marqueur != 0xC4 && marqueur != 0xC8 &&
                             marqueur != 0xCC;
            if (sof && !trame(marqueur, position + 2, longueur - 2))
                return {};
            if (marqueur == 0xDA) {
                passe(position + 2, longueur - 2);
                // finDonnees stops on the FF of the next marker, so the next turn of the loop
                // reads it like any other.
                position = finDonnees(position + longueur);
            } else {
                position += longueur;
            }
        }
        if (m_composantes.empty())
            return {};
        CoutJpeg cout;
        cout.passes = m_passes;
        std::int64_t blocs = 0;
        // A 640 x 480 picture with chroma halved both ways has 4800 + 1200 + 1200 = 7200 blocks.
        // Progressive, it holds 7200 * 64 coefficients of 2 bytes, or 921600 bytes; in one
        // sequential scan it holds none and costs 7200 visits plus 7200 for output.
        for (const Composante &c : m_composantes)
            blocs += c.blocsTenus;
        // Rows that a progressive picture skips are still fully decoded: every block goes through the
        // inverse transform, upsampling and colour conversion, about thirty visits' worth.
        cout.travail = m_travail + blocs * (m_progressif || m_passes > 1 ? 32 : 1);
        if (m_progressif || m_passes > 1)
            cout.memoire = blocs * 64 * 2;
        return cout;
    }

private:
    // Big-endian, as JPEG stores it; the caller has checked that both bytes are inside the file.
    std::int64_t mot(std::int64_t position) const
    {
        return (std::int64_t(m_octets[position]) << 8) | m_octets[position + 1];
    }

    bool trame(unsigned char marqueur, std::int64_t position, std::int64_t longueur)
    {
        if (longueur < 6 || !m_composantes.empty())
            return false;
        m_progressif = marqueur == 0xC2 || marqueur == 0xC6 || marqueur == 0xCA || marqueur == 0xCE;
        const std::int64_t hauteur = mot(position + 1);
        const std::int64_t largeur = mot(position + 3);
        const int nombre = m_octets[position + 5];
        // Each component takes three bytes, so this must hold before the loop below reads them.
        if (longueur < 6 + 3 * std::int64_t(nombre) || nombre == 0)
            return false;
        int hMax = 1, vMax = 1;
        for (int i = 0; i < nombre; ++i) {
            Composante c;
            const std::int64_t p = position + 6 + 3 * i;
            c.id = m_octets[p];
            // A factor of 0 is raised to 1, since the factors are used as divisors below.
            c.h = std::max(1, m_octets[p + 1] >> 4);
            c.v = std::max(1, m_octets[p + 1] & 15);
            hMax = std::max(hMax, c.h);
            vMax = std::max(vMax, c.v);
            m_composantes.push_back(c);
        }
        // For a width of 17 with factors 2 and 1, the first component has 3 blocks across, padded
        // to 4; the second has 9 samples, so 2 blocks.
        for (Composante &c : m_composantes) {
            c.largeurBlocs = versLeHaut(versLeHaut(largeur * c.h, hMax), 8);
            c.hauteurBlocs = versLeHaut(versLeHaut(hauteur * c.v, vMax), 8);
            c.blocsTenus = versLeHaut(c.largeurBlocs, c.h) * c.h * versLeHaut(c.hauteurBlocs, c.v) * c.v;
        }
        return true;
    }

    void passe(std::int64_t position, std::int64_t longueur)
    {
        ++m_passes;
        if (longueur < 1)
            return;
        const int nombre = m_octets[position];
        // After the count come two bytes per component, then three for the band and the bit
        // positions.
        if (longueur < 1 + 2 * std::int64_t(nombre) + 3)
            return;
        const int debut = m_octets[position + 1 + 2 * nombre];
        const int fin = m_octets[position + 2 + 2 * nombre];
        // A high half other than 0 marks a refinement. Over the band 1 to 63 its weight is 1 + 63
        // / 4 = 16 visits a block.
        const bool raffinement = (m_octets[position + 3 + 2 * nombre] >> 4) != 0;
        // A refinement scan of AC coefficients walks every coefficient of its band in every block, data
        // or not; any other scan spends on a block what its data say, or one step.
        const std::int64_t poids = raffinement && debut > 0 ? 1 + std::max(0, fin - debut + 1) / 4 : 1;
        for (int i = 0; i < nombre; ++i) {
            const int id = m_octets[position + 1 + 2 * i];
            // A scan of a single component covers just the blocks that hold its samples; an
            // interleaved one also goes through the padding of whole MCUs.
            for (const Composante &c : m_composantes)
                if (c.id == id)
                    m_travail += poids * (nombre == 1 ? c.largeurBlocs * c.hauteurBlocs : c.blocsTenus);
        }
    }

    // The position of the marker that ends the entropy-coded data starting at `position`.
    std::int64_t finDonnees(std::int64_t position) const
    {
        while (position + 1 < m_taille) {
            // The search leaves out the last byte, so that the byte after a found FF can be read.
            const auto *ff = static_cast<const unsigned char *>(
                std::memchr(m_octets + position, 0xFF, size_t(m_taille - position - 1)));
            if (!ff)
                return m_taille;
            position = ff - m_octets;
            const unsigned char suivant = m_octets[position + 1];
            // FF 00 is a data byte, FF FF is fill and restart markers belong to the scan: none of
            // them ends it.
            if (suivant != 0x00 && suivant != 0xFF && !(suivant >= 0xD0 && suivant <= 0xD7))
                return position;
            ++position;
        }
        return m_taille;
    }

    // Borrowed: the mapping must outlive the reader.
    const unsigned char *m_octets;
    std::int64_t m_taille;
    std::vector<Composante> m_composantes;
    bool m_progressif = false;
    int m_passes = 0;
    std::int64_t m_travail = 0;
};

} // namespace

CoutJpeg coutJpeg(int fd)
{
    // This leaves the offset of `fd` at the end of the file; the mapping does not depend on it.
    const off_t taille = ::lseek(fd, 0, SEEK_END);
    if (taille <= 0)
        return {};
    void *octets = ::mmap(nullptr, size_t(taille), PROT_READ, MAP_PRIVATE, fd, 0);
    if (octets == MAP_FAILED)
        return {};
    // The result holds plain numbers, so the mapping can go before it is returned.
    const CoutJpeg cout = Lecteur(static_cast<const unsigned char *>(octets), taille).lire();
    ::munmap(octets, size_t(taille));
    return cout;
}
