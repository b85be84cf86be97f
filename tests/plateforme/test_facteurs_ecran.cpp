#include "ecran/FacteursEcran.h"

#include <QGuiApplication>
#include <QtTest>

class TestFacteursEcran : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { FacteursEcran::imposer(std::nullopt); }

    // The offscreen screen has 96 dpi, as most desktops the menus were drawn on.
    void parDefautSurEcranOffscreen()
    {
        QVERIFY(QGuiApplication::primaryScreen());
        const FacteursEcran facteurs = FacteursEcran::courants();
        QCOMPARE(facteurs.horizontal, 15.0f);
        QCOMPARE(facteurs.vertical, 15.0f);
    }

    void imposes_data()
    {
        QTest::addColumn<float>("horizontal");
        QTest::addColumn<float>("vertical");
        QTest::newRow("égaux") << 12.0f << 12.0f;
        QTest::newRow("inégaux") << 15.0f << 20.0f;
        QTest::newRow("fractionnaires") << 7.5f << 11.25f;
    }

    void imposes()
    {
        QFETCH(float, horizontal);
        QFETCH(float, vertical);
        FacteursEcran::imposer(FacteursEcran{horizontal, vertical});
        QCOMPARE(FacteursEcran::courants().horizontal, horizontal);
        QCOMPARE(FacteursEcran::courants().vertical, vertical);
        FacteursEcran::imposer(std::nullopt);
        QCOMPARE(FacteursEcran::courants().horizontal, 15.0f);
        QCOMPARE(FacteursEcran::courants().vertical, 15.0f);
    }
};

QTEST_MAIN(TestFacteursEcran)
#include "test_facteurs_ecran.moc"
