#include "EcritureBmp.h"

#include "RefusDecodage.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <vector>

#include <sys/uio.h>

namespace {

template <typename T> char *poser(char *position, T valeur)
{
    for (size_t i = 0; i < sizeof(T); ++i)
        *position++ = char((std::uint64_t(valeur) >> (8 * i)) & 0xFF);
    return position;
}

// White and padding are written from these blocks, never from a buffer the size of a bitmap.
constexpr size_t TailleBlanc = 64 * 1024;
const char *blocBlanc()
{
    static const std::array<char, TailleBlanc> bloc = [] {
        std::array<char, TailleBlanc> blanc;
        blanc.fill(char(0xFF));
        return blanc;
    }();
    return bloc.data();
}
constexpr std::array<char, 4> BlocZeros{};

// pwritev until all is written.
void ecrireTout(int fd, std::int64_t position, const iovec *morceaux, int nombre)
{
    std::vector<iovec> reste;
    while (nombre > 0) {
        const ssize_t ecrits = ::pwritev(fd, morceaux, nombre, off_t(position));
        if (ecrits < 0 && errno == EINTR)
            continue;
        if (ecrits <= 0)
            throw RefusDecodage(GenreRefus::Ecriture, ecrits < 0 ? errno : EIO);
        position += ecrits;
        // A short write: what is left of the pieces, from a copy, since the caller's are const.
        size_t fait = size_t(ecrits);
        while (nombre > 0 && fait >= morceaux->iov_len) {
            fait -= morceaux->iov_len;
            ++morceaux;
            --nombre;
        }
        if (nombre > 0 && fait > 0) {
            std::vector<iovec> suite(morceaux, morceaux + nombre);
            suite.front().iov_base = static_cast<char *>(suite.front().iov_base) + fait;
            suite.front().iov_len -= fait;
            reste = std::move(suite);
            morceaux = reste.data();
        }
    }
}

// The pieces of one stretch of a file, written by as few calls as the system's limit on pieces allows.
class Morceaux
{
public:
    Morceaux(int fd, std::int64_t position) : m_fd(fd), m_position(position) {}

    void octets(const void *debut, size_t taille)
    {
        if (taille > 0)
            ajouter(debut, taille);
    }
    void blanc(size_t taille) { repeter(blocBlanc(), TailleBlanc, taille); }
    void zeros(size_t taille) { repeter(BlocZeros.data(), BlocZeros.size(), taille); }

    // Writes what is gathered, then goes on from `position`.
    void aller(std::int64_t position)
    {
        envoyer();
        m_position = position;
    }
    void envoyer()
    {
        if (m_nombre == 0)
            return;
        ecrireTout(m_fd, m_position, m_pieces.data(), m_nombre);
        m_position += m_octets;
        m_nombre = 0;
        m_octets = 0;
    }

private:
    void ajouter(const void *debut, size_t taille)
    {
        if (m_nombre == int(m_pieces.size()))
            envoyer();
        m_pieces[size_t(m_nombre++)] = {const_cast<void *>(debut), taille};
        m_octets += std::int64_t(taille);
    }
    // A run of one constant byte: the last piece grows while it stays inside its block.
    void repeter(const char *bloc, size_t tailleBloc, size_t taille)
    {
        while (taille > 0) {
            iovec *dernier = m_nombre > 0 ? &m_pieces[size_t(m_nombre - 1)] : nullptr;
            if (dernier && dernier->iov_base == bloc && dernier->iov_len < tailleBloc) {
                const size_t pris = std::min(taille, tailleBloc - dernier->iov_len);
                dernier->iov_len += pris;
                m_octets += std::int64_t(pris);
                taille -= pris;
                continue;
            }
            const size_t pris = std::min(taille, tailleBloc);
            ajouter(bloc, pris);
            taille -= pris;
        }
    }

    int m_fd;
    std::int64_t m_position;
    std::array<iovec, IOV_MAX> m_pieces;
    int m_nombre = 0;
    std::int64_t m_octets = 0;
};

std::array<char, EnteteBmp> entete(const ZoneDecoupe &zone, int pointsParMetreX, int pointsParMetreY)
{
    // File header, then the 40-byte information header: bottom-up rows, no compression, no palette.
    std::array<char, EnteteBmp> octets;
    const auto pixels = std::uint32_t(octetsParLigneBmp(zone.largeur) * zone.hauteur);
    char *p = octets.data();
    *p++ = 'B';
    *p++ = 'M';
    p = poser<std::uint32_t>(p, std::uint32_t(EnteteBmp) + pixels);
    p = poser<std::uint32_t>(p, 0);
    p = poser<std::uint32_t>(p, EnteteBmp);
    p = poser<std::uint32_t>(p, 40);
    p = poser<std::int32_t>(p, zone.largeur);
    p = poser<std::int32_t>(p, zone.hauteur);
    p = poser<std::uint16_t>(p, 1);
    p = poser<std::uint16_t>(p, 24);
    p = poser<std::uint32_t>(p, 0);
    p = poser<std::uint32_t>(p, pixels);
    p = poser<std::int32_t>(p, pointsParMetreX);
    p = poser<std::int32_t>(p, pointsParMetreY);
    p = poser<std::uint32_t>(p, 0);
    poser<std::uint32_t>(p, 0);
    return octets;
}

// Where row y of the picture (from the top) lies in its file.
std::int64_t positionLigne(const ZoneDecoupe &zone, int y)
{
    return EnteteBmp + std::int64_t(zone.hauteur - 1 - y) * octetsParLigneBmp(zone.largeur);
}

void lignesBlanches(Morceaux &morceaux, const ZoneDecoupe &zone, int nombre)
{
    const size_t blanc = size_t(zone.largeur) * 3;
    const size_t bourrage = size_t(octetsParLigneBmp(zone.largeur)) - blanc;
    for (int y = 0; y < nombre; ++y) {
        morceaux.blanc(blanc);
        morceaux.zeros(bourrage);
    }
}

} // namespace

BitmapEnEcriture::BitmapEnEcriture(int fd, const ZoneDecoupe &zone, int pointsParMetreX, int pointsParMetreY)
    : m_fd(fd), m_zone(zone), m_entete(entete(zone, pointsParMetreX, pointsParMetreY))
{
    // Rows below the copy lie first in the file, right after the header; rows above it, last. A bitmap
    // that copies nothing is white below its header. With no white row below, the header waits for the
    // copy's last row, which follows it in the file: one write less.
    const int hauteur = zone.hauteur;
    const int premiereCopiee = zone.copie.vide() ? 0 : zone.copie.y - zone.origineY;
    const int apresCopie = zone.copie.vide() ? 0 : zone.copie.bas() - zone.origineY;
    Morceaux morceaux(m_fd, 0);
    if (apresCopie < hauteur) {
        morceaux.octets(m_entete.data(), m_entete.size());
        lignesBlanches(morceaux, zone, hauteur - apresCopie);
        m_enteteEcrit = true;
    }
    if (premiereCopiee > 0) {
        morceaux.aller(positionLigne(zone, premiereCopiee - 1));
        lignesBlanches(morceaux, zone, premiereCopiee);
    }
    morceaux.envoyer();
}

void BitmapEnEcriture::ecrireLignes(int ys, int nombre, const unsigned char *premiere, std::ptrdiff_t pas)
{
    const size_t avant = size_t(m_zone.copie.x - m_zone.origineX) * 3;
    const size_t copie = size_t(m_zone.copie.largeur) * 3;
    const size_t ligne = size_t(octetsParLigneBmp(m_zone.largeur));
    const size_t apres = size_t(m_zone.largeur) * 3 - avant - copie;
    const size_t bourrage = ligne - size_t(m_zone.largeur) * 3;
    // Bottom-up: the last of these rows comes first in the file.
    Morceaux morceaux(m_fd, positionLigne(m_zone, ys + nombre - 1 - m_zone.origineY));
    if (!m_enteteEcrit && ys + nombre == m_zone.copie.bas()) {
        morceaux.aller(0);
        morceaux.octets(m_entete.data(), m_entete.size());
        m_enteteEcrit = true;
    }
    for (int k = nombre - 1; k >= 0; --k) {
        morceaux.blanc(avant);
        morceaux.octets(premiere + k * pas, copie);
        morceaux.blanc(apres);
        morceaux.zeros(bourrage);
    }
    morceaux.envoyer();
}
