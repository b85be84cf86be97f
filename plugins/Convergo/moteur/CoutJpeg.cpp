/*
 * Estimates what decoding a JPEG file will cost from its markers alone, without decoding it.
 * coutJpeg maps the file and a Lecteur walks its segments: trame sizes the components from the
 * frame header, passe charges each scan against those sizes, and finDonnees jumps over the
 * compressed data to the next marker. The frame must therefore precede its scans, since a scan met
 * earlier counts as a pass but adds no work. Files that cannot be opened or mapped, or have no
 * usable frame, give a default CoutJpeg.
 */
#include "CoutJpeg.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

struct Composante
{
    int id = 0, h = 1, v = 1;
    qint64 largeurBlocs = 0, hauteurBlocs = 0; // of its own samples
    qint64 blocsTenus = 0;                     // padded to whole MCUs, as libjpeg allocates them
};

// Division rounded up, for values that are not negative: 17 samples in blocks of 8 give (17 + 7) /
// 8 = 3.
qint64 versLeHaut(qint64 valeur, qint64 diviseur)
{
    return (valeur + diviseur - 1) / diviseur;
}

class Lecteur
{
public:
    Lecteur(const uchar *octets, qint64 taille) : m_octets(octets), m_taille(taille) {}

    CoutJpeg lire()
    {
        if (m_taille < 4 || m_octets[0] != 0xFF || m_octets[1] != 0xD8)
            return {};
        qint64 position = 2;
        while (true) {
            // Fill bytes and anything between segments are passed over, as libjpeg does.
            while (position + 1 < m_taille &&
                   !(m_octets[position] == 0xFF && m_octets[position + 1] != 0xFF &&
                     m_octets[position + 1] != 0x00))
                ++position;
            if (position + 1 >= m_taille)
                break;
            const uchar marqueur = m_octets[position + 1];
            position += 2;
            if (marqueur == 0xD9)
                break;
            // These markers (TEM and the restart markers) carry no length; reading one would take
            // unrelated bytes for it and lose the segment chain.
            if (marqueur == 0x01 || (marqueur >= 0xD0 && marqueur <= 0xD7))
                continue;
            if (position + 2 > m_taille)
                break;
            // The length includes its own two bytes, hence the refusal below 2 and the payload at
            // position + 2 with longueur - 2 bytes.
            const qint64 longueur = mot(position);
            if (longueur < 2) {
                CoutJpeg malforme;
                malforme.malforme = true;
                return malforme;
            }
            // A segment cut short ends the walk, but what was counted before it is still reported.
            if (position + longueur > m_taille)
                break;
            // C4, C8 and CC lie in the frame range without being frame headers.
            const bool sof = marqueur >= 0xC0 && marqueur <= 0xCF && marqueur != 0xC4 && marqueur != 0xC8 &&
                             marqueur != 0xCC;
            if (sof && !trame(marqueur, position + 2, longueur - 2))
                return {};
            if (marqueur == 0xDA) {
                passe(position + 2, longueur - 2);
                position = finDonnees(position + longueur);
            } else {
                position += longueur;
            }
        }
        if (m_composantes.empty())
            return {};
        CoutJpeg cout;
        cout.passes = m_passes;
        qint64 blocs = 0;
        for (const Composante &c : m_composantes)
            blocs += c.blocsTenus;
        // Rows that a progressive picture skips are still fully decoded: every block goes through the
        // inverse transform, upsampling and colour conversion, about thirty visits' worth.
        cout.travail = m_travail + blocs * (m_progressif || m_passes > 1 ? 32 : 1);
        // Several passes need all coefficients kept, 64 per block at two bytes each. A 7680 × 4320
        // picture at 4:2:0 has 518400 + 2 × 129600 = 777600 blocks, so 99532800 bytes.
        if (m_progressif || m_passes > 1)
            cout.memoire = blocs * 64 * 2;
        return cout;
    }

private:
    qint64 mot(qint64 position) const { return (qint64(m_octets[position]) << 8) | m_octets[position + 1]; }

    bool trame(uchar marqueur, qint64 position, qint64 longueur)
    {
        // A second frame is refused as well, which makes lire() drop the whole estimate.
        if (longueur < 6 || !m_composantes.empty())
            return false;
        m_progressif = marqueur == 0xC2 || marqueur == 0xC6 || marqueur == 0xCA || marqueur == 0xCE;
        const qint64 hauteur = mot(position + 1);
        const qint64 largeur = mot(position + 3);
        const int nombre = m_octets[position + 5];
        if (longueur < 6 + 3 * qint64(nombre) || nombre == 0)
            return false;
        int hMax = 1, vMax = 1;
        for (int i = 0; i < nombre; ++i) {
            Composante c;
            const qint64 p = position + 6 + 3 * i;
            c.id = m_octets[p];
            // A sampling factor of zero is raised to 1, because the factors serve as divisors
            // below.
            c.h = std::max(1, m_octets[p + 1] >> 4);
            c.v = std::max(1, m_octets[p + 1] & 15);
            hMax = std::max(hMax, c.h);
            vMax = std::max(vMax, c.v);
            m_composantes.push_back(c);
        }
        for (Composante &c : m_composantes) {
            // For a width of 100 with factors 2 and 1, the first component has 13 blocks, padded
            // to 14, and the second has 50 samples, so 7 blocks.
            c.largeurBlocs = versLeHaut(versLeHaut(largeur * c.h, hMax), 8);
            c.hauteurBlocs = versLeHaut(versLeHaut(hauteur * c.v, vMax), 8);
            c.blocsTenus = versLeHaut(c.largeurBlocs, c.h) * c.h * versLeHaut(c.hauteurBlocs, c.v) * c.v;
        }
        return true;
    }

    void passe(qint64 position, qint64 longueur)
    {
        ++m_passes;
        if (longueur < 1)
            return;
        const int nombre = m_octets[position];
        if (longueur < 1 + 2 * qint64(nombre) + 3)
            return;
        const int debut = m_octets[position + 1 + 2 * nombre];
        const int fin = m_octets[position + 2 + 2 * nombre];
        // A refinement over the band 1 to 63 weighs 1 + 63 / 4 = 16 visits a block.
        const bool raffinement = (m_octets[position + 3 + 2 * nombre] >> 4) != 0;
        // A refinement scan of AC coefficients walks every coefficient of its band in every block, data
        // or not; any other scan spends on a block what its data say, or one step.
        const qint64 poids = raffinement && debut > 0 ? 1 + std::max(0, fin - debut + 1) / 4 : 1;
        for (int i = 0; i < nombre; ++i) {
            const int id = m_octets[position + 1 + 2 * i];
            // A scan of one component visits only that component's own blocks, while an
            // interleaved scan also visits the padding of whole MCUs.
            for (const Composante &c : m_composantes)
                if (c.id == id)
                    m_travail += poids * (nombre == 1 ? c.largeurBlocs * c.hauteurBlocs : c.blocsTenus);
        }
    }

    // The position of the marker that ends the entropy-coded data starting at `position`.
    qint64 finDonnees(qint64 position) const
    {
        while (position + 1 < m_taille) {
            // The search leaves out the last byte, so the byte after a found 0xFF can be read.
            const auto *ff = static_cast<const uchar *>(
                std::memchr(m_octets + position, 0xFF, size_t(m_taille - position - 1)));
            if (!ff)
                return m_taille;
            position = ff - m_octets;
            const uchar suivant = m_octets[position + 1];
            // Stuffed zeros, fill bytes and restart markers belong to the data. Moving on by one
            // byte lets the second 0xFF of a pair start a marker itself.
            if (suivant != 0x00 && suivant != 0xFF && !(suivant >= 0xD0 && suivant <= 0xD7))
                return position;
            ++position;
        }
        return m_taille;
    }

    const uchar *m_octets;
    qint64 m_taille;
    std::vector<Composante> m_composantes;
    bool m_progressif = false;
    int m_passes = 0;
    qint64 m_travail = 0;
};

} // namespace

CoutJpeg coutJpeg(const QString &chemin)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly) || fichier.size() == 0)
        return {};
    const uchar *octets = fichier.map(0, fichier.size());
    if (!octets)
        return {};
    // The mapping lasts no longer than fichier, so the result must be computed before this
    // function returns.
    return Lecteur(octets, fichier.size()).lire();
}
