// The BMP writer against Qt's: the same bytes as QImage::save(..., "BMP") of the cut surface.

#include "Decoupe.h"
#include "Essai.h"
#include "ZoneBitmap.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cstring>

// Needed for the "facteurs" column, whose values pass through Qt's meta-type system.
Q_DECLARE_METATYPE(FacteursEcran)

namespace {

// The bitmap as a picture, the slow way: a white surface and the rectangle copied onto it.
QImage surfaceDeReference(const QImage &source, const ZoneBitmap &zone)
{
    // zone.copie is in source coordinates and zone.origine is the source position of the bitmap's
    // top left corner, so subtracting one from the other gives the place on the surface. With
    // origin (-3, -4), source row 0 lands on surface row 4, 3 × 4 = 12 bytes in. The copy is raw,
    // so the source must also have 4 bytes a pixel.
    QImage surface(zone.taille, QImage::Format_RGB32);
    surface.fill(Qt::white);
    for (int y = zone.copie.top(); y <= zone.copie.bottom(); ++y)
        std::memcpy(surface.scanLine(y - zone.origine.y()) + (zone.copie.left() - zone.origine.x()) * 4,
                    source.constScanLine(y) + zone.copie.left() * 4,
                    static_cast<size_t>(zone.copie.width()) * 4);
    return surface;
}

} // namespace

class TestEcritureBmp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The last column is the number of rows handed over at a time. For the 5-row bitmaps, 1, 2 and
    // 5 give single rows, a last batch that is short, and everything at once; the bytes must not
    // depend on it.
    void memesOctetsQueQt_data()
    {
        QTest::addColumn<QRect>("rectangle");
        QTest::addColumn<FacteursEcran>("facteurs");
        QTest::addColumn<int>("lignesParEcriture");
        const FacteursEcran egaux{15, 15};
        // Widths 1 to 4 cover every row padding: 3, 2, 1 and 0 bytes.
        for (int largeur = 1; largeur <= 4; ++largeur)
            for (const int lignes : {1, 2, 5})
                QTest::addRow("largeur %d, %d lignes à la fois", largeur, lignes)
                    << QRect(3, 2, largeur, 5) << egaux << lignes;
        QTest::newRow("largeur impaire, au-delà des bords droit et bas")
            << QRect(35, 25, 11, 9) << egaux << 3;
        QTest::newRow("origine négative") << QRect(-3, -4, 7, 8) << egaux << 3;
        QTest::newRow("entièrement dehors") << QRect(100, 100, 5, 5) << egaux << 1;
        QTest::newRow("image entière") << QRect(0, 0, 40, 30) << egaux << 7;
        QTest::newRow("surface plus haute, lignes blanches dessous")
            << QRect(2, 2, 7, 8) << FacteursEcran{15, 12} << 2;
        QTest::newRow("surface plus courte, premières lignes seules")
            << QRect(2, 2, 7, 10) << FacteursEcran{12, 15} << 4;
        // White runs longer than any block the writer keeps, and more pieces than one call takes.
        QTest::newRow("blanc plus large que 64 Kio, dessus et dessous")
            << QRect(-30000, -3, 30010, 40) << egaux << 30;
        // Only 2 × 2 pixels come from the source; the other 2998 rows are white. A row is 9 bytes
        // of pixels and 3 of padding, which makes 3000 × 12 + 54 = 36054 bytes.
        QTest::newRow("milliers de lignes blanches avec bourrage") << QRect(38, 28, 3, 3000) << egaux << 2;
    }
    void memesOctetsQueQt()
    {
        QFETCH(QRect, rectangle);
        QFETCH(FacteursEcran, facteurs);
        QFETCH(int, lignesParEcriture);
        const QImage source = imageMotif(40, 30);
        const ZoneBitmap zone = zoneBitmap(source.size(), rectangle.x(), rectangle.y(), rectangle.width(),
                                           rectangle.height(), facteurs, {});
        QByteArray attendu;
        QBuffer tampon(&attendu);
        tampon.open(QIODevice::WriteOnly);
        QVERIFY(surfaceDeReference(source, zone).save(&tampon, "BMP"));

        const QByteArray obtenu = encoderBmp(source, zone, lignesParEcriture);
        QCOMPARE(obtenu.size(), attendu.size());
        // tailleBmp works from the dimensions alone, so it has to agree with the length really
        // produced.
        QCOMPARE(tailleBmp(zone.taille), attendu.size());
        QVERIFY(obtenu == attendu);
    }

    // Until its delivery, the bitmap is only a file without a name (or a hidden one) for its target: a run
    // that stops half way leaves the earlier bitmap as it was and nothing else.
    void inachevePuisLivre()
    {
        const QTemporaryDir dossier;
        const QString cible = dossier.filePath(QStringLiteral("Bouton3_clc.bmp"));
        ecrireFichier(cible, "ancien");
        const QImage source = imageMotif(40, 30).convertToFormat(QImage::Format_BGR888);
        const ZoneBitmap zone = zoneBitmap(source.size(), 0, 0, 10, 10, {}, {});
        const auto contenu = [&] { return QDir(dossier.path()).entryList(QDir::Files | QDir::Hidden); };
        const auto visibles = [&] { return QDir(dossier.path()).entryList(QDir::Files); };
        Livraison livraison;
        {
            BitmapEnLivraison bitmap(livraison, cible, zone, {});
            bitmap.ecrireLignes(0, 5, source.constScanLine(0), source.bytesPerLine());
            QCOMPARE(visibles(), QStringList{QStringLiteral("Bouton3_clc.bmp")});
            QCOMPARE(lireFichier(cible), QByteArray("ancien"));
        }
        QCOMPARE(contenu(), QStringList{QStringLiteral("Bouton3_clc.bmp")});
        QCOMPARE(lireFichier(cible), QByteArray("ancien"));

        BitmapEnLivraison bitmap(livraison, cible, zone, {});
        bitmap.ecrireLignes(0, 10, source.constScanLine(0), source.bytesPerLine());
        bitmap.terminer();
        QCOMPARE(lireFichier(cible), QByteArray("ancien"));
        livraison.livrer();
        QCOMPARE(contenu(), QStringList{QStringLiteral("Bouton3_clc.bmp")});
        QCOMPARE(QImage(cible).convertToFormat(QImage::Format_RGB32),
                 imageMotif(40, 30).convertToFormat(QImage::Format_RGB32).copy(0, 0, 10, 10));
    }
};

QTEST_MAIN(TestEcritureBmp)
#include "test_ecriture_bmp.moc"
