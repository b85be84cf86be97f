#include "EcritureBmp.h"

#include <QtEndian>

#include <array>
#include <climits>

#include <sys/uio.h>

namespace {

// Rows of a 24-bit BMP are padded to a multiple of four bytes.
qsizetype octetsParLigne(int largeur)
{
    return ((qsizetype(largeur) * 24 + 31) / 32) * 4;
}

template <typename T> char *poser(char *position, T valeur)
{
    qToLittleEndian(valeur, position);
    return position + sizeof(T);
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

// The pieces of one stretch of a file, written by as few calls as the system's limit on pieces allows.
class Morceaux
{
public:
    Morceaux(Livraison::Fichier &fichier, qint64 position) : m_fichier(fichier), m_position(position) {}

    void octets(const void *debut, size_t taille)
    {
        if (taille > 0)
            ajouter(debut, taille);
    }
    void blanc(size_t taille) { repeter(blocBlanc(), TailleBlanc, taille); }
    void zeros(size_t taille) { repeter(BlocZeros.data(), BlocZeros.size(), taille); }

    // Writes what is gathered, then goes on from `position`.
    void aller(qint64 position)
    {
        envoyer();
        m_position = position;
    }
    void envoyer()
    {
        if (m_nombre == 0)
            return;
        m_fichier.ecrireA(m_position, m_pieces.data(), m_nombre);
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
        m_octets += taille;
    }
    // A run of one constant byte: the last piece grows while it stays inside its block.
    void repeter(const char *bloc, size_t tailleBloc, size_t taille)
    {
        while (taille > 0) {
            iovec *dernier = m_nombre > 0 ? &m_pieces[size_t(m_nombre - 1)] : nullptr;
            if (dernier && dernier->iov_base == bloc && dernier->iov_len < tailleBloc) {
                const size_t pris = std::min(taille, tailleBloc - dernier->iov_len);
                dernier->iov_len += pris;
                m_octets += pris;
                taille -= pris;
                continue;
            }
            const size_t pris = std::min(taille, tailleBloc);
            ajouter(bloc, pris);
            taille -= pris;
        }
    }

    Livraison::Fichier &m_fichier;
    qint64 m_position;
    std::array<iovec, IOV_MAX> m_pieces;
    int m_nombre = 0;
    qint64 m_octets = 0;
};

std::array<char, EnteteBmp> entete(const QSize &taille, const FacteursEcran &ecran)
{
    // File header, then the 40-byte information header: bottom-up rows, no compression, no palette.
    std::array<char, EnteteBmp> octets;
    const quint32 pixels = quint32(octetsParLigne(taille.width()) * taille.height());
    char *p = octets.data();
    *p++ = 'B';
    *p++ = 'M';
    p = poser<quint32>(p, quint32(EnteteBmp) + pixels);
    p = poser<quint32>(p, 0);
    p = poser<quint32>(p, EnteteBmp);
    p = poser<quint32>(p, 40);
    p = poser<qint32>(p, taille.width());
    p = poser<qint32>(p, taille.height());
    p = poser<quint16>(p, 1);
    p = poser<quint16>(p, 24);
    p = poser<quint32>(p, 0);
    p = poser<quint32>(p, pixels);
    p = poser<qint32>(p, ecran.pointsParMetreX);
    p = poser<qint32>(p, ecran.pointsParMetreY);
    p = poser<quint32>(p, 0);
    poser<quint32>(p, 0);
    return octets;
}

// Where row y of the picture (from the top) lies in its file.
qint64 positionLigne(const QSize &taille, int y)
{
    return EnteteBmp + qint64(taille.height() - 1 - y) * octetsParLigne(taille.width());
}

void lignesBlanches(Morceaux &morceaux, const QSize &taille, int nombre)
{
    const size_t blanc = size_t(taille.width()) * 3;
    const size_t bourrage = size_t(octetsParLigne(taille.width())) - blanc;
    for (int y = 0; y < nombre; ++y) {
        morceaux.blanc(blanc);
        morceaux.zeros(bourrage);
    }
}

} // namespace

qint64 tailleBmp(const QSize &taille)
{
    return EnteteBmp + qint64(octetsParLigne(taille.width())) * taille.height();
}

BitmapEnEcriture::BitmapEnEcriture(Livraison &livraison, const QString &destination, const ZoneBitmap &zone,
                                   const FacteursEcran &ecran)
    : m_zone(zone), m_fichier(livraison.ouvrir(destination, tailleBmp(zone.taille)))
{
    // Rows below the copy lie first in the file, right after the header; rows above it, last. A bitmap
    // that copies nothing is white below its header. With no white row below, the header waits for the
    // copy's last row, which follows it in the file: one write less.
    const int hauteur = zone.taille.height();
    const int premiereCopiee = zone.copie.isEmpty() ? 0 : zone.copie.top() - zone.origine.y();
    const int apresCopie = zone.copie.isEmpty() ? 0 : zone.copie.bottom() + 1 - zone.origine.y();
    m_entete = entete(zone.taille, ecran);
    Morceaux morceaux(m_fichier, 0);
    if (apresCopie < hauteur) {
        morceaux.octets(m_entete.data(), m_entete.size());
        lignesBlanches(morceaux, zone.taille, hauteur - apresCopie);
        m_enteteEcrit = true;
    }
    if (premiereCopiee > 0) {
        morceaux.aller(positionLigne(zone.taille, premiereCopiee - 1));
        lignesBlanches(morceaux, zone.taille, premiereCopiee);
    }
    morceaux.envoyer();
}

void BitmapEnEcriture::ecrireLignes(int ys, int nombre, const uchar *premiere, qsizetype pas)
{
    const QSize &taille = m_zone.taille;
    const size_t avant = size_t(m_zone.copie.left() - m_zone.origine.x()) * 3;
    const size_t copie = size_t(m_zone.copie.width()) * 3;
    const size_t ligne = size_t(octetsParLigne(taille.width()));
    const size_t apres = size_t(taille.width()) * 3 - avant - copie;
    const size_t bourrage = ligne - size_t(taille.width()) * 3;
    // Bottom-up: the last of these rows comes first in the file.
    Morceaux morceaux(m_fichier, positionLigne(taille, ys + nombre - 1 - m_zone.origine.y()));
    if (!m_enteteEcrit && ys + nombre - 1 == m_zone.copie.bottom()) {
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

void BitmapEnEcriture::terminer()
{
    m_fichier.terminer();
}
