#include "LecteurLignes.h"
#include "Textes.h"

#include <QTest>

class TestTextes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void gauche_data()
    {
        QTest::addColumn<QString>("tot");
        QTest::addColumn<QString>("av");
        QTest::addColumn<bool>("attendu");
        QTest::newRow("same case") << "Title=Menu"
                                   << "Title=" << true;
        QTest::newRow("case ignored") << "title=menu"
                                      << "TITLE=" << true;
        QTest::newRow("equal to the prefix") << "Title="
                                             << "Title=" << false;
        QTest::newRow("shorter than the prefix") << "Tit"
                                                 << "Title=" << false;
        QTest::newRow("bracket and one more") << "[x"
                                              << "[" << true;
        QTest::newRow("bracket alone") << "["
                                       << "[" << false;
        QTest::newRow("empty prefix") << "abc"
                                      << "" << true;
        QTest::newRow("both empty") << ""
                                    << "" << false;
        QTest::newRow("accented letters fold") << "été=1"
                                               << "ÉTÉ=" << true;
    }
    void gauche()
    {
        QFETCH(QString, tot);
        QFETCH(QString, av);
        QFETCH(bool, attendu);
        QCOMPARE(::gauche(tot, av), attendu);
    }

    void dossierEtNom_data()
    {
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<QString>("dossier");
        QTest::addColumn<QString>("nom");
        QTest::newRow("full path") << "/tmp/123/Btn.ini"
                                   << "/tmp/123/"
                                   << "Btn.ini";
        QTest::newRow("name alone") << "Btn.ini"
                                    << ""
                                    << "Btn.ini";
        QTest::newRow("folder") << "/tmp/"
                                << "/tmp/"
                                << "";
        QTest::newRow("root") << "/"
                              << "/"
                              << "";
        QTest::newRow("backslash is ordinary") << "C:\\Temp\\Btn.ini"
                                               << ""
                                               << "C:\\Temp\\Btn.ini";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
    }
    void dossierEtNom()
    {
        QFETCH(QString, chemin);
        QFETCH(QString, dossier);
        QFETCH(QString, nom);
        QCOMPARE(DChe(chemin), dossier);
        QCOMPARE(DChe2(chemin), nom);
        QCOMPARE(DChe(chemin) + DChe2(chemin), chemin);
    }

    void lignes_data()
    {
        QTest::addColumn<QString>("contenu");
        QTest::addColumn<QStringList>("attendues");
        QTest::newRow("CR LF") << "a\r\nb\r\n" << QStringList{"a", "b"};
        QTest::newRow("CR alone") << "a\rb" << QStringList{"a", "b"};
        QTest::newRow("last line without end") << "a\r\nb" << QStringList{"a", "b"};
        QTest::newRow("LF alone stays in the line") << "a\nb\nc" << QStringList{"a\nb\nc"};
        QTest::newRow("empty lines") << "\r\n\r\na" << QStringList{"", "", "a"};
        QTest::newRow("CR then CR LF") << "a\r\r\nb" << QStringList{"a", "", "b"};
        QTest::newRow("LF after CR LF starts the next line") << "a\r\n\nb" << QStringList{"a", "\nb"};
        QTest::newRow("empty file") << "" << QStringList{};
    }
    void lignes()
    {
        QFETCH(QString, contenu);
        QFETCH(QStringList, attendues);
        LecteurLignes lecteur(contenu);
        QStringList lues;
        while (!lecteur.fin())
            lues.append(lecteur.lire());
        QCOMPARE(lues, attendues);
        QCOMPARE(lecteur.numero(), attendues.size());
    }
};

QTEST_APPLESS_MAIN(TestTextes)
#include "test_textes.moc"
