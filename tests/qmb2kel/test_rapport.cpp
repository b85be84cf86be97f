// --rapport: the CSV file of a batch.

#include "MenuLot.h"
#include "Rapport.h"
#include "erreurs/Erreur.h"

#include <QTest>

#include <vector>

class TestRapport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The report: a header, one row per menu reached, RFC 4180 quoting of what needs it.
    void rapport()
    {
        std::vector<MenuLot> menus(3);
        menus[0].fichier = QStringLiteral("a,\"b\".qmb");
        menus[0].issue = MenuLot::Issue::Converti;
        menus[0].projet = QStringLiteral("/p/a/A.kel");
        menus[0].boutons = 4;
        menus[0].millisecondes = 12;
        menus[1].fichier = QStringLiteral("c.qmb");
        menus[1].issue = MenuLot::Issue::Echec;
        menus[1].erreur = Erreur(13, QStringLiteral("Ligne\nsuivante"));
        menus[2].fichier = QStringLiteral("pas atteint.qmb");
        QCOMPARE(rapportCsv(menus), QByteArray("menu,resultat,projet,erreur,message,boutons,millisecondes\r\n"
                                               "\"a,\"\"b\"\".qmb\",converti,/p/a/A.kel,,,4,12\r\n"
                                               "c.qmb,\xc3\xa9"
                                               "chec,,13,\"Ligne\nsuivante\",,0\r\n"));
    }
};

QTEST_MAIN(TestRapport)
#include "test_rapport.moc"
