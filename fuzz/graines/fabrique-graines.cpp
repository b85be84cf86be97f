// fabrique-graines DOSSIER: the first inputs of each fuzz target, made by our own code, one folder per
// target. Small and varied, so that libFuzzer starts from real menus rather than from nothing.

#include "Archive.h"
#include "Hostiles.h"
#include "Menu.h"

#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>

namespace {

// Opening for writing truncates, so a second run replaces the seeds of the same name and leaves
// other files alone. The result of mkpath is not tested here: without the folder the open fails,
// and qFatal ends the program.
void ecrire(const QString &dossier, const QString &nom, const QByteArray &octets)
{
    QDir().mkpath(dossier);
    QFile fichier(QDir(dossier).filePath(nom));
    if (!fichier.open(QIODevice::WriteOnly) || fichier.write(octets) != octets.size())
        qFatal("fabrique-graines: %s not written", qPrintable(fichier.fileName()));
}

// Compares names byte for byte, case included, and returns the first match. A name that is absent
// gives an empty array, which would be written as an empty seed without any message.
QByteArray contenuDe(const QList<EntreeArchive> &entrees, const QByteArray &nom)
{
    for (const EntreeArchive &entree : entrees)
        if (entree.nom == nom)
            return entree.contenu;
    return {};
}

// Must write the fields in the order and widths that the decoupe target reads: four 16-bit
// numbers, then three bytes, 11 in all. QDataStream is big-endian by default on both sides, so a
// TX of 2 becomes the bytes 00 02.
QByteArray rectangle(qint16 TX, qint16 TY, qint16 TWidth, qint16 THeight, quint8 largeur, quint8 hauteur,
                     quint8 facteurs)
{
    QByteArray octets;
    QDataStream flux(&octets, QIODevice::WriteOnly);
    flux << TX << TY << TWidth << THeight << largeur << hauteur << facteurs;
    return octets;
}

} // namespace

int main(int argc, char *argv[])
{
    // Set before the application is built, because Qt picks its platform plugin at that moment;
    // the program then runs without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fabrique-graines DOSSIER\n");
        return 2;
    }
    const QDir racine(QString::fromLocal8Bit(argv[1]));

    DescriptionMenu petit;
    petit.titre = QStringLiteral("Graine");
    petit.boutons = 2;
    petit.taille = QSize(48, 32);
    petit.tailleMusique = 256;
    const MenuFabrique menu = fabriquerMenu(petit);
    // Copied from the small menu, so it keeps the title and picture size while dropping the icon,
    // the filter and one of the two buttons.
    DescriptionMenu nu = petit;
    nu.icone = nu.filtre = false;
    nu.tailleMusique = 0;
    nu.boutons = 1;
    const MenuFabrique menuNu = fabriquerMenu(nu);

    const QString btnini = racine.filePath(QStringLiteral("btnini"));
    ecrire(btnini, QStringLiteral("menu"), contenuDe(menu.entrees, "Btn.ini"));
    // Mixes decimal commas, a negative position, spaces around a number and 32767, the largest
    // signed 16-bit value. The last line has no line ending.
    ecrire(btnini, QStringLiteral("fractions"),
           "[Param]\r\nTitle=Fractions\r\nAuthor=a\r\n[B1]\r\nPosX=1,5\r\nPosY=-2\r\nWidth= 10 \r\n"
           "Height=8,5\r\n[B2]\r\nPosX=30\r\nPosY=20\r\nWidth=32767\r\nHeight=3");

    const QString nombres = racine.filePath(QStringLiteral("nombres"));
    // The first byte is the index of the separator in the nombre16 target: 0 for the comma, 1 for
    // the point, 2 for none, 3 for a comma and a space. Where a digit follows, the literal is
    // split, since an octal escape takes up to three digits: "\0123" would be a line feed and then
    // 3.
    const char *textes[] = {"\0"
                            "123",
                            "\1-32768",
                            "\0 3,5 ",
                            "\2+00042",
                            "\1"
                            "2.5",
                            "\0"
                            "32767,5",
                            "\3"
                            "7, 25"};
    // The length is measured from the second byte, because the first may be zero and would end the
    // string at once. For the first text strlen gives 3 for 123, and adding 1 makes 4 bytes.
    for (int n = 0; n < int(std::size(textes)); ++n)
        ecrire(nombres, QString::number(n), QByteArray(textes[n], qsizetype(std::strlen(textes[n] + 1) + 1)));

    const QString desarchiveur = racine.filePath(QStringLiteral("desarchiveur"));
    ecrire(desarchiveur, QStringLiteral("menu.zip"), fabriquerArchive(menuNu.entrees, FormatArchive::Zip));
    ecrire(desarchiveur, QStringLiteral("menu.tar"), fabriquerArchive(menuNu.entrees, FormatArchive::Tar));
    ecrire(desarchiveur, QStringLiteral("dossiers.zip"),
           fabriquerArchive({{"a/", {}, EntreeArchive::Type::Dossier}, {"a/b.txt", "b"}, {"c.txt", "c"}}));
    // The link's target climbs out of the folder it would be unpacked into.
    ecrire(desarchiveur, QStringLiteral("lien.tar"),
           fabriquerArchive({{"l", {}, EntreeArchive::Type::LienSymbolique, "../x"}}, FormatArchive::Tar));
    ecrire(desarchiveur, QStringLiteral("menu.7z"), fabriquerArchive(menuNu.entrees, FormatArchive::SeptZip));
    // The hostile classes: each is refused, and mutations of them walk the refusals' edges.
    ecrire(desarchiveur, QStringLiteral("profond.zip"), zipProfond(40, 3));
    ecrire(desarchiveur, QStringLiteral("zeros.zip"), zipDeZeros(1 << 20));
    ecrire(desarchiveur, QStringLiteral("couches.tar.gz"), gzipEnCouches(3));
    ecrire(desarchiveur, QStringLiteral("menu.xar"), fabriquerArchive(menuNu.entrees, FormatArchive::Xar));
    ecrire(desarchiveur, QStringLiteral("menu.iso"),
           fabriquerArchive(menuNu.entrees, FormatArchive::Iso9660));
    for (const char *programme : {"lzop", "lrzip", "grzip"})
        ecrire(desarchiveur, QString::fromLatin1(programme), enteteCompresseurExterne(programme));

    const QString decoupe = racine.filePath(QStringLiteral("decoupe"));
    // The target adds 1 to the last two sizes, so this picture is 32 by 24 and the rectangle,
    // ending before column 12 and row 11, lies inside it.
    ecrire(decoupe, QStringLiteral("dedans"), rectangle(2, 3, 10, 8, 31, 23, 0));
    // Here the picture is 16 by 64 and the rectangle covers columns -5 to 34 from row 60 on: only
    // columns 0 to 15 of rows 60 to 63 come from the picture, the rest must be white.
    ecrire(decoupe, QStringLiteral("deborde"), rectangle(-5, 60, 40, 30, 15, 63, 1));
    ecrire(decoupe, QStringLiteral("inegaux"), rectangle(0, 0, 64, 64, 63, 63, 3));

    const QString decodage = racine.filePath(QStringLiteral("decodage"));
    // The same bytes as the picture in the menu's archive, given straight to the decoder without
    // unpacking.
    ecrire(decodage, QStringLiteral("fond.jpg"), contenuDe(menu.entrees, "Main.jpg"));
    ecrire(decodage, QStringLiteral("progressif.jpg"), jpegProgressifVide(40, 30, 12));
    ecrire(decodage, QStringLiteral("arithmetique.jpg"), jpegArithmetiqueCouteux(64, 48));
    ecrire(decodage, QStringLiteral("commentaire-vide.jpg"),
           avecCommentaireDeLongueur(jpegHuffmanPlat(64, 48), 0));

    const QString conversion = racine.filePath(QStringLiteral("conversion"));
    ecrire(conversion, QStringLiteral("menu.zip"), fabriquerArchive(menu.entrees, FormatArchive::Zip));
    ecrire(conversion, QStringLiteral("nu.tar"), fabriquerArchive(menuNu.entrees, FormatArchive::Tar));
    // Its reader asks for gigabytes, which only the helper's budget stops: through the conversion, which
    // runs the helper, not in the fuzzer's own process.
    ecrire(conversion, QStringLiteral("dossiers-absurdes.7z"), septZipDossiersAbsurdes());
    return 0;
}
