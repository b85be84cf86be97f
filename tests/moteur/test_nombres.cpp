/*
 * Checks the two conversions between numbers and text: lireEntier16, which reads a signed 16-bit
 * integer, and ligneNombre, which writes a float as a line. Both receive the decimal separator as
 * an argument, so the tables can try the point and the comma without touching the system locale.
 * Reading returns a status with the value, and the tests compare both. Each table function fills
 * the rows that the test of the same name then goes through.
 */
#include "LigneNombre.h"
#include "Nombres.h"

#include <QTest>

// The status is a column of the table, so its type must be known to Qt's meta-type system.
Q_DECLARE_METATYPE(NombreLu::Statut)

class TestNombres : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A number is an optional sign, digits and at most one separator, with blanks allowed around
    // it. Whenever the status is not Lu, the value must be 0, so a caller that forgot the status
    // would not get half a number.
    void lecture_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<QString>("separateur");
        QTest::addColumn<NombreLu::Statut>("statut");
        QTest::addColumn<int>("valeur");
        const auto lu = NombreLu::Statut::Lu;
        const auto illisible = NombreLu::Statut::Illisible;
        const auto hors = NombreLu::Statut::HorsLimites;
        QTest::newRow("simple") << "12"
                                << "." << lu << 12;
        QTest::newRow("blancs autour") << "  12  "
                                       << "." << lu << 12;
        QTest::newRow("signe plus") << "+7"
                                    << "." << lu << 7;
        QTest::newRow("signe moins") << "-2"
                                     << "." << lu << -2;
        // Leading zeros do not count against the range: the limit is on the value, not on the
        // number of digits.
        QTest::newRow("zéros en tête") << "000000000042"
                                       << "." << lu << 42;
        // A fraction is rounded, not refused, and an exact half goes to the even neighbour: 2.5
        // gives 2, 3.5 gives 4 and -2.5 gives -2.
        QTest::newRow("moitié au pair, vers le bas") << "2.5"
                                                     << "." << lu << 2;
        QTest::newRow("moitié au pair, vers le haut") << "3.5"
                                                      << "." << lu << 4;
        QTest::newRow("moitié négative") << "-2.5"
                                         << "." << lu << -2;
        // The excess over one half lies in the seventh decimal. A float would store 2.5 exactly
        // and give 2, so the digits must be weighed more finely than that.
        QTest::newRow("au-dessus de la moitié") << "2.5000001"
                                                << "." << lu << 3;
        QTest::newRow("sous la moitié") << "2.4999999"
                                        << "." << lu << 2;
        // Either side of the separator may be empty: ".6" rounds to 1 and "5." is 5.
        QTest::newRow("fraction seule") << ".6"
                                        << "." << lu << 1;
        QTest::newRow("point sans fraction") << "5."
                                             << "." << lu << 5;
        QTest::newRow("langue à virgule") << "3,5"
                                          << "," << lu << 4;
        // Only the given separator is recognised; with a comma, the point is a foreign character
        // and the whole text is unreadable.
        QTest::newRow("point dans une langue à virgule") << "3.5"
                                                         << "," << illisible << 0;
        QTest::newRow("limite haute") << "32767"
                                      << "." << lu << 32767;
        QTest::newRow("limite basse") << "-32768"
                                      << "." << lu << -32768;
        // The range is checked after rounding: 32767.5 is a half, goes to the even 32768, and that
        // no longer fits.
        QTest::newRow("arrondi au-delà de la limite") << "32767.5"
                                                      << "." << hors << 0;
        QTest::newRow("un au-delà de la limite") << "32768"
                                                 << "." << hors << 0;
        QTest::newRow("un sous la limite") << "-32769"
                                           << "." << hors << 0;
        // Thirty digits overflow even a 64-bit integer. The result must still be out of range, not
        // unreadable and not a wrapped value.
        QTest::newRow("beaucoup de chiffres") << "123456789012345678901234567890"
                                              << "." << hors << 0;
        QTest::newRow("vide") << ""
                              << "." << illisible << 0;
        QTest::newRow("blancs seuls") << "   "
                                      << "." << illisible << 0;
        QTest::newRow("signe seul") << "-"
                                    << "." << illisible << 0;
        QTest::newRow("lettres") << "12a"
                                 << "." << illisible << 0;
        QTest::newRow("blanc au milieu") << "1 2"
                                         << "." << illisible << 0;
        QTest::newRow("blanc après le signe") << "- 2"
                                              << "." << illisible << 0;
        // Only the space counts as a blank: a tab, like the line feed tested below, makes the text
        // unreadable.
        QTest::newRow("tabulation, pas un blanc") << "\t12"
                                                  << "." << illisible << 0;
        QTest::newRow("deux séparateurs") << "1.2.3"
                                          << "." << illisible << 0;
        QTest::newRow("exposant") << "1e3"
                                  << "." << illisible << 0;
        QTest::newRow("saut de ligne") << "12\n"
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

    // The first character is reserved for the sign, a minus or a space, and a space always ends
    // the text: 150 gives " 150 " and -30 gives "-30 ".
    void ligne_data()
    {
        QTest::addColumn<float>("valeur");
        QTest::addColumn<QString>("separateur");
        QTest::addColumn<QString>("attendue");
        QTest::newRow("positif") << 150.0f << "."
                                 << " 150 ";
        QTest::newRow("négatif") << -30.0f << "."
                                 << "-30 ";
        QTest::newRow("zéro") << 0.0f << "."
                              << " 0 ";
        // Negative zero compares equal to zero, so it must be written with the space and not with
        // a minus.
        QTest::newRow("zéro négatif") << -0.0f << "."
                                      << " 0 ";
        QTest::newRow("fraction, virgule") << 13.5f << ","
                                           << " 13,5 ";
        QTest::newRow("fraction, point") << 13.5f << "."
                                         << " 13.5 ";
        QTest::newRow("sept chiffres") << 491505.0f << "."
                                       << " 491505 ";
        // Seven significant digits are kept, counted across the separator: four before it leave
        // three after, and 1234.56789 becomes 1234.568.
        QTest::newRow("arrondi à sept chiffres") << 1234.56789f << "."
                                                 << " 1234.568 ";
        // The same limit applies to whole numbers: the eighth digit is rounded away and a zero
        // holds its place, without changing to exponent form.
        QTest::newRow("grand, arrondi") << 12345678.0f << "."
                                        << " 12345680 ";
        // Zeros before the first significant digit are not counted among the seven, so 1/64 is
        // written in full.
        QTest::newRow("petit") << 0.015625f << "."
                               << " 0.015625 ";
        QTest::newRow("tiers en simple précision") << (10.0f / 3.0f) << "."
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

// No application object is created: both conversions work on their arguments alone.
QTEST_APPLESS_MAIN(TestNombres)
#include "test_nombres.moc"
