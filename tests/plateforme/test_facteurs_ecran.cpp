#include "ecran/FacteursEcran.h"

#include <QGuiApplication>
#include <QImage>
#include <QtTest>

class TestFacteursEcran : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { FacteursEcran::imposer(std::nullopt); }

    // The offscreen screen has 96 dpi, as most desktops the menus were drawn on; the bitmaps' resolution
    // is the one Qt gives a new picture on that screen, read without linking Qt Gui into the library.
    void parDefautSurEcranOffscreen()
    {
        QVERIFY(QGuiApplication::primaryScreen());
        const FacteursEcran facteurs = FacteursEcran::courants();
        QCOMPARE(facteurs.horizontal, 15.0f);
        QCOMPARE(facteurs.vertical, 15.0f);
        const QImage nouvelle(1, 1, QImage::Format_RGB32);
        QCOMPARE(facteurs.pointsParMetreX, nouvelle.dotsPerMeterX());
        QCOMPARE(facteurs.pointsParMetreY, nouvelle.dotsPerMeterY());
    }

    // Sizes in twips reach the screen as whole pixels, each axis by its own factor, halves away from zero.
    void twipsEnPixels_data()
    {
        QTest::addColumn<float>("horizontal");
        QTest::addColumn<float>("vertical");
        QTest::addColumn<float>("twips");
        QTest::addColumn<int>("pixelsX");
        QTest::addColumn<int>("pixelsY");
        QTest::newRow("un pouce à 96 ppp") << 15.0f << 15.0f << 1440.0f << 96 << 96;
        QTest::newRow("axes inégaux") << 15.0f << 20.0f << 1440.0f << 96 << 72;
        QTest::newRow("sous la moitié") << 15.0f << 15.0f << 22.0f << 1 << 1;
        QTest::newRow("moitié, vers le haut") << 15.0f << 10.0f << 22.5f << 2 << 2;
        QTest::newRow("facteurs fractionnaires") << 7.5f << 11.25f << 450.0f << 60 << 40;
        QTest::newRow("négatif") << 15.0f << 15.0f << -22.5f << -2 << -2;
    }

    void twipsEnPixels()
    {
        QFETCH(float, horizontal);
        QFETCH(float, vertical);
        QFETCH(float, twips);
        FacteursEcran::imposer(FacteursEcran{horizontal, vertical});
        const FacteursEcran facteurs = FacteursEcran::courants();
        QTEST(facteurs.pixelsX(twips), "pixelsX");
        QTEST(facteurs.pixelsY(twips), "pixelsY");
    }

    // Once the imposed factors are withdrawn, the screen's own come back.
    void retourAuxFacteursDeLEcran()
    {
        FacteursEcran::imposer(FacteursEcran{12.0f, 20.0f});
        FacteursEcran::imposer(std::nullopt);
        QCOMPARE(FacteursEcran::courants().pixelsX(1440.0f), 96);
        QCOMPARE(FacteursEcran::courants().pixelsY(1440.0f), 96);
    }
};

QTEST_MAIN(TestFacteursEcran)
#include "test_facteurs_ecran.moc"
