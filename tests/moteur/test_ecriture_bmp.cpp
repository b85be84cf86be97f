// The BMP writer against Qt's: the same bytes as QImage::save(..., "BMP") of the cut surface.

#include "Decoupe.h"
#include "EcritureBmp.h"
#include "Essai.h"

#include <QBuffer>
#include <QTest>

#include <cstring>

Q_DECLARE_METATYPE(FacteursEcran)

namespace {

// The bitmap as a picture, the slow way: a white surface and the rectangle copied onto it.
QImage surfaceDeReference(const QImage &source, const ZoneBitmap &zone)
{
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
    void memesOctetsQueQt_data()
    {
        QTest::addColumn<QRect>("rectangle");
        QTest::addColumn<FacteursEcran>("facteurs");
        const FacteursEcran egaux{15, 15};
        // Widths 1 to 4 cover every row padding: 3, 2, 1 and 0 bytes.
        for (int largeur = 1; largeur <= 4; ++largeur)
            QTest::addRow("largeur %d", largeur) << QRect(3, 2, largeur, 5) << egaux;
        QTest::newRow("largeur impaire, au-delà des bords droit et bas") << QRect(35, 25, 11, 9) << egaux;
        QTest::newRow("origine négative") << QRect(-3, -4, 7, 8) << egaux;
        QTest::newRow("entièrement dehors") << QRect(100, 100, 5, 5) << egaux;
        QTest::newRow("image entière") << QRect(0, 0, 40, 30) << egaux;
        QTest::newRow("surface plus haute, lignes blanches dessous")
            << QRect(2, 2, 7, 8) << FacteursEcran{15, 12};
        QTest::newRow("surface plus courte, premières lignes seules")
            << QRect(2, 2, 7, 10) << FacteursEcran{12, 15};
    }
    void memesOctetsQueQt()
    {
        QFETCH(QRect, rectangle);
        QFETCH(FacteursEcran, facteurs);
        const QImage source = imageMotif(40, 30);
        const int x = rectangle.x(), y = rectangle.y(), largeur = rectangle.width(),
                  hauteur = rectangle.height();

        const ZoneBitmap zone = zoneBitmap(source.size(), x, y, largeur, hauteur, facteurs, {});
        QByteArray attendu;
        QBuffer tampon(&attendu);
        tampon.open(QIODevice::WriteOnly);
        QVERIFY(surfaceDeReference(source, zone).save(&tampon, "BMP"));

        // The storage of a larger earlier bitmap is reused without leaving its bytes behind.
        QByteArray obtenu(100000, 'x');
        encoderBmp(source, zone, obtenu);
        QCOMPARE(obtenu.size(), attendu.size());
        QVERIFY(obtenu == attendu);
    }
};

QTEST_MAIN(TestEcritureBmp)
#include "test_ecriture_bmp.moc"
