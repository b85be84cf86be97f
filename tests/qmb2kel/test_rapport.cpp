// --rapport: the CSV file of a batch.

#include "MenuLot.h"
#include "Rapport.h"
#include "erreurs/Erreur.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <vector>

// Checks the batch report at two levels. One test compares the bytes rapportCsv builds in memory,
// so separators, quoting and line ends are all fixed. The other goes through ecrireRapport to a
// file in a temporary folder, has Python parse it, and reads the cells back as JSON, so the check
// does not rest on the program's own idea of CSV.
class TestRapport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The report: a header, one row per menu reached, RFC 4180 quoting of what needs it.
    void rapport()
    {
        // The third menu gets a name but no outcome, and the expected text has no row for it.
        std::vector<MenuLot> menus(3);
        menus[0].fichier = QStringLiteral("a,\"b\".qmb");
        menus[0].issue = MenuLot::Issue::Converti;
        menus[0].projet = QStringLiteral("/p/a/A.kel");
        menus[0].boutons = 4;
        menus[0].millisecondes = 12;
        menus[1].fichier = QStringLiteral("c.qmb");
        menus[1].issue = MenuLot::Issue::Echec;
        // The line feed stays bare inside the quoted cell, while each record ends with CR LF.
        menus[1].erreur = Erreur(13, QStringLiteral("Ligne\nsuivante"));
        menus[2].fichier = QStringLiteral("pas atteint.qmb");
        // The literal is split after \xa9 because a hex escape takes every hex digit that follows,
        // and the "c" of "chec" is one. A failed menu leaves projet and boutons empty but still
        // gives its time, 0.
        QCOMPARE(rapportCsv(menus), QByteArray("menu,resultat,projet,erreur,message,boutons,millisecondes\r\n"
                                               "\"a,\"\"b\"\".qmb\",converti,/p/a/A.kel,,,4,12\r\n"
                                               "c.qmb,\xc3\xa9"
                                               "chec,,13,\"Ligne\nsuivante\",,0\r\n"));
    }

    // No cell a spreadsheet would evaluate: one that starts as a formula gets a leading apostrophe, in
    // every column, and Python's csv module still reads each path back whole, apostrophe first.
    void formulesNeutralisees_data()
    {
        QTest::addColumn<QString>("nom");
        QTest::addColumn<QString>("cellule");
        for (const char *formule : {"=1+1.qmb", "=HYPERLINK(\"http://x\";\"x\").qmb", "+x.qmb", "-x.qmb",
                                    "@x.qmb", "\tx.qmb", "\rx.qmb", "=a,b\n.qmb"})
            QTest::newRow(formule) << QString::fromUtf8(formule) << u'\'' + QString::fromUtf8(formule);
        // An equals sign past the first character leaves the cell as it is.
        QTest::newRow("au milieu") << "a=1+1.qmb"
                                   << "a=1+1.qmb";
    }
    void formulesNeutralisees()
    {
        QFETCH(QString, nom);
        QFETCH(QString, cellule);
        std::vector<MenuLot> menus(2);
        menus[0].fichier = nom;
        menus[0].issue = MenuLot::Issue::Converti;
        // Starts with a slash, so this cell must come back without an apostrophe even when the
        // name inside it is a formula.
        menus[0].projet = QStringLiteral("/p/") + nom;
        menus[1].fichier = nom;
        menus[1].issue = MenuLot::Issue::Echec;
        menus[1].erreur = Erreur(Echec::ConversionImpossible, QStringLiteral("=2+2"));
        QTemporaryDir dossier;
        const QString rapport = dossier.filePath(QStringLiteral("rapport.csv"));
        ecrireRapport(rapport, menus);

        QProcess python;
        // newline='' keeps Python from translating the CR and LF held inside quoted cells.
        python.start(QStringLiteral("/usr/bin/python3"),
                     {QStringLiteral("-c"),
                      QStringLiteral("import csv, json, sys\n"
                                     "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                                     "    print(json.dumps(list(csv.reader(f))))"),
                      rapport});
        QVERIFY(python.waitForFinished(60000));
        QVERIFY2(python.exitCode() == 0, python.readAllStandardError().constData());
        const QJsonArray lignes = QJsonDocument::fromJson(python.readAllStandardOutput()).array();
        // The header and two rows, even when a name holds a line feed.
        QCOMPARE(lignes.size(), 3);
        QCOMPARE(lignes.at(1).toArray().at(0).toString(), cellule);
        QCOMPARE(lignes.at(1).toArray().at(2).toString(), QStringLiteral("/p/") + nom);
        const QJsonArray echec = lignes.at(2).toArray();
        QCOMPARE(echec.at(0).toString(), cellule);
        // The error number is negative, so its minus sign calls for the apostrophe too.
        QCOMPARE(echec.at(3).toString(), QStringLiteral("'-45"));
        QVERIFY(echec.at(4).toString().startsWith(QStringLiteral("Impossible")));
        // The header is checked as well. Emptiness is tested first, since front() needs at least
        // one character.
        for (const QJsonValue &ligne : lignes)
            for (const QJsonValue &valeur : ligne.toArray())
                QVERIFY2(valeur.toString().isEmpty() ||
                             !QStringLiteral("=+-@\t\r").contains(valeur.toString().front()),
                         qPrintable(valeur.toString()));
    }
};

QTEST_MAIN(TestRapport)
#include "test_rapport.moc"
