#include "Essai.h"

#include "pagecode/PageCode.h"

#include <QBuffer>
#include <QFile>
#include <QLibrary>
#include <QTest>

void ecrireFichier(const QString &chemin, const QByteArray &octets)
{
    QFile fichier(chemin);
    QVERIFY2(fichier.open(QIODevice::WriteOnly), qPrintable(chemin));
    fichier.write(octets);
}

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
    return f ? f() : -1;
}
