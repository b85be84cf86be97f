#include "LigneNombre.h"
#include "Nombres.h"

#include <QTest>

Q_DECLARE_METATYPE(NombreLu::Statut)

class TestNombres : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lecture_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("separateur");
        QTest::addColumn<NombreLu::Statut>("statut");
        QTest::addColumn<int>("valeur");
        const auto lu = NombreLu::Statut::Lu;
        const auto illisible = NombreLu::Statut::Illisible;
        const auto hors = NombreLu::Statut::HorsLimites;
        QTest::newRow("plain") << "12"
                               << "." << lu << 12;
        QTest::newRow("blanks around") << "  12  "
                                       << "." << lu << 12;
        QTest::newRow("plus sign") << "+7"
                                   << "." << lu << 7;
        QTest::newRow("minus sign") << "-2"
                                    << "." << lu << -2;
        QTest::newRow("leading zeros") << "000000000042"
                                       << "." << lu << 42;
        QTest::newRow("half to even, down") << "2.5"
                                            << "." << lu << 2;
        QTest::newRow("half to even, up") << "3.5"
                                          << "." << lu << 4;
        QTest::newRow("negative half") << "-2.5"
                                       << "." << lu << -2;
        QTest::newRow("above half") << "2.5000001"
                                    << "." << lu << 3;
        QTest::newRow("below half") << "2.4999999"
                                    << "." << lu << 2;
        QTest::newRow("fraction alone") << ".6"
                                        << "." << lu << 1;
        QTest::newRow("point without fraction") << "5."
                                                << "." << lu << 5;
        QTest::newRow("comma locale") << "3,5"
                                      << "," << lu << 4;
        QTest::newRow("point in a comma locale") << "3.5"
                                                 << "," << illisible << 0;
        QTest::newRow("upper limit") << "32767"
                                     << "." << lu << 32767;
        QTest::newRow("lower limit") << "-32768"
                                     << "." << lu << -32768;
        QTest::newRow("rounded past the limit") << "32767.5"
                                                << "." << hors << 0;
        QTest::newRow("one past the limit") << "32768"
                                            << "." << hors << 0;
        QTest::newRow("one below the limit") << "-32769"
                                             << "." << hors << 0;
        QTest::newRow("many digits") << "123456789012345678901234567890"
                                     << "." << hors << 0;
        QTest::newRow("empty") << ""
                               << "." << illisible << 0;
        QTest::newRow("blanks only") << "   "
                                     << "." << illisible << 0;
        QTest::newRow("sign alone") << "-"
                                    << "." << illisible << 0;
        QTest::newRow("letters") << "12a"
                                 << "." << illisible << 0;
        QTest::newRow("blank inside") << "1 2"
                                      << "." << illisible << 0;
        QTest::newRow("blank after the sign") << "- 2"
                                              << "." << illisible << 0;
        QTest::newRow("tab is not a blank") << "\t12"
                                            << "." << illisible << 0;
        QTest::newRow("two separators") << "1.2.3"
                                        << "." << illisible << 0;
        QTest::newRow("exponent") << "1e3"
                                  << "." << illisible << 0;
        QTest::newRow("line feed") << "12\n"
                                   << "." << illisible << 0;
    }
    void lecture()
    {
        QFETCH(QString, texte);
        QFETCH(QString, separateur);
        QFETCH(NombreLu::Statut, statut);
        QFETCH(int, valeur);
        const NombreLu lu = lireEntier16(texte, separateur);
        QCOMPARE(lu.statut, statut);
        QCOMPARE(int(lu.valeur), valeur);
    }

    void ligne_data()
    {
        QTest::addColumn<float>("valeur");
        QTest::addColumn<QString>("separateur");
        QTest::addColumn<QString>("attendue");
        QTest::newRow("positive") << 150.0f << "."
                                  << " 150 ";
        QTest::newRow("negative") << -30.0f << "."
                                  << "-30 ";
        QTest::newRow("zero") << 0.0f << "."
                              << " 0 ";
        QTest::newRow("negative zero") << -0.0f << "."
                                       << " 0 ";
        QTest::newRow("fraction, comma") << 13.5f << ","
                                         << " 13,5 ";
        QTest::newRow("fraction, point") << 13.5f << "."
                                         << " 13.5 ";
        QTest::newRow("seven digits") << 491505.0f << "."
                                      << " 491505 ";
        QTest::newRow("rounded to seven digits") << 1234.56789f << "."
                                                 << " 1234.568 ";
        QTest::newRow("large, rounded") << 12345678.0f << "."
                                        << " 12345680 ";
        QTest::newRow("small") << 0.015625f << "."
                               << " 0.015625 ";
        QTest::newRow("single precision third") << (10.0f / 3.0f) << "."
                                                << " 3.333333 ";
    }
    void ligne()
    {
        QFETCH(float, valeur);
        QFETCH(QString, separateur);
        QFETCH(QString, attendue);
        QCOMPARE(ligneNombre(valeur, separateur), attendue);
    }
};

QTEST_APPLESS_MAIN(TestNombres)
#include "test_nombres.moc"
