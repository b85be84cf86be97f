/*
 * Gives the tests files, pictures and folder snapshots to compare, and runs the BMP writer over a
 * file of a Livraison. encoderBmp opens the delivery through BitmapEnLivraison, feeds it the rows
 * in blocks, ends the file with terminer, then calls livrer and only then reads the bytes back.
 * bitmapEcrit builds on it to turn a rectangle into a picture whose pixels can be compared.
 */
#include "Essai.h"

#include "EcritureBmp.h"

#include "Decoupe.h"

#include "pagecode/PageCode.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

// QVERIFY2 returns from this function only: when the file cannot be opened the test is marked as
// failed, but its caller carries on.
void ecrireFichier(const QString &chemin, const QByteArray &octets)
{
    QFile fichier(chemin);
    QVERIFY2(fichier.open(QIODevice::WriteOnly), qPrintable(chemin));
    fichier.write(octets);
}

// A file that cannot be opened gives the same empty array as a file with no content.
QByteArray lireFichier(const QString &chemin)
{
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return {};
    return fichier.readAll();
}

QImage imageMotif(int largeur, int hauteur)
{
    QImage image(largeur, hauteur, QImage::Format_RGB32);
    // The remainders keep each channel in a byte: the pixel (7, 0) gets red 259 % 256 = 3, green 0
    // and blue 77.
    for (int y = 0; y < hauteur; ++y)
        for (int x = 0; x < largeur; ++x)
            image.setPixel(x, y, qRgb((x * 37) % 256, (y * 53) % 256, ((x + y) * 11) % 256));
    return image;
}

QByteArray jpeg(const QImage &image)
{
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    image.save(&tampon, "JPG", 100);
    return octets;
}

QByteArray btnIni(const QStringList &lignes)
{
    return PageCode::encoder(lignes.join(QStringLiteral("\r\n")));
}

int appelerExport(const char *bibliotheque, const char *fonction)
{
    QLibrary bib(QString::fromUtf8(bibliotheque));
    auto f = reinterpret_cast<int (*)()>(bib.resolve(fonction));
    // resolve loads the library if need be, so a library that does not load and a name it does not
    // export both end in -1.
    return f ? f() : -1;
}

Arbre arbre(const QString &racine)
{
    Arbre contenu;
    QDirIterator it(racine, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QFileInfo info = it.nextFileInfo();
        const QString chemin = QDir(racine).relativeFilePath(info.filePath());
        // Links come first because isDir and isFile follow them: a link to a folder would
        // otherwise be recorded as a folder.
        if (info.isSymLink()) {
            contenu[chemin] = "-> " + QFile::encodeName(info.symLinkTarget());
        } else if (info.isDir()) {
            contenu[chemin + QLatin1Char('/')] = {};
        } else if (info.isFile()) {
            QFile f(info.filePath());
            contenu[chemin] = f.open(QIODevice::ReadOnly) ? f.readAll() : "<illisible>";
        } else {
            // Pipes, sockets and devices are recorded but never opened, as reading a pipe could
            // block the test.
            contenu[chemin] = "<spécial>";
        }
    }
    return contenu;
}

struct BitmapEnLivraison::Etat
{
    // Declared before ecriture, so destroyed after it: the writer never outlives the file whose
    // descriptor it was given.
    Livraison::Fichier fichier;
    ::BitmapEnEcriture ecriture;
};

BitmapEnLivraison::BitmapEnLivraison(Livraison &livraison, const QString &destination, const ZoneBitmap &zone,
                                     const FacteursEcran &ecran)
{
    Livraison::Fichier fichier = livraison.ouvrir(destination, tailleBmp(zone.taille));
    // Taken before the move: the braces below are evaluated from left to right, so fichier is
    // already moved from when the writer is built.
    const int fd = fichier.fd();
    m_etat.reset(new Etat{std::move(fichier), ::BitmapEnEcriture(fd, zoneDecoupe(zone), ecran.pointsParMetreX,
                                                                 ecran.pointsParMetreY)});
}

// Defined here because unique_ptr needs the complete Etat to delete it, and the header only
// declares it.
BitmapEnLivraison::~BitmapEnLivraison() = default;

void BitmapEnLivraison::ecrireLignes(int ys, int nombre, const uchar *premiere, qsizetype pas)
{
    m_etat->ecriture.ecrireLignes(ys, nombre, premiere, pas);
}

void BitmapEnLivraison::terminer()
{
    m_etat->fichier.terminer();
}

QByteArray encoderBmp(const QImage &source, const ZoneBitmap &zone, int lignesParEcriture)
{
    // Three bytes a pixel, which the offset copie.left() * 3 below relies on.
    const QImage bgr = source.convertToFormat(QImage::Format_BGR888);
    const QTemporaryDir dossier;
    const QString chemin = dossier.filePath(QStringLiteral("Bouton0_normal.bmp"));
    Livraison livraison;
    BitmapEnLivraison bitmap(livraison, chemin, zone, FacteursEcran{});
    // bottom() is the last row itself, and the last block may be shorter: rows 0 to 4 taken by 2
    // go as 2, 2 and 1. lignesParEcriture must be above zero or y never advances.
    for (int y = zone.copie.top(); y <= zone.copie.bottom(); y += lignesParEcriture)
        bitmap.ecrireLignes(y, std::min(lignesParEcriture, zone.copie.bottom() + 1 - y),
                            bgr.constScanLine(y) + zone.copie.left() * 3, bgr.bytesPerLine());
    bitmap.terminer();
    livraison.livrer();
    return lireFichier(chemin);
}

QImage bitmapEcrit(const QImage &source, int TX, int TY, int TWidth, int THeight,
                   const FacteursEcran &facteurs)
{
    const QByteArray fichier =
        encoderBmp(source, zoneBitmap(source.size(), TX, TY, TWidth, THeight, facteurs, {}), 2);
    // Two rows at a time make the writer resume between blocks. RGB32 is also the format of
    // imageMotif, so the two can be compared directly.
    return QImage::fromData(fichier, "BMP").convertToFormat(QImage::Format_RGB32);
}
