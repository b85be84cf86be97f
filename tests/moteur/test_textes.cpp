/*
 * Checks the small text functions against tables of inputs and expected results: the prefix test
 * gauche, the path split by DChe and DChe2, and the line reader LecteurLignes. Each _data method
 * fills the table for the test of the same name, which QTest runs once per row. The tests share no
 * state and touch no files, so rows can be added or reordered freely. Most rows are there for an
 * edge: empty text, text equal to its prefix, a lone CR or LF.
 */
#include "LecteurLignes.h"
#include "Textes.h"

#include <QTest>

class TestTextes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The rows fix the rule: case is ignored, accents included, and the text must be longer than
    // the prefix. So "Title=" does not match itself, and an empty prefix matches "abc" but not an
    // empty text.
    void gauche_data()
    {
        QTest::addColumn<QString>("tot");
        QTest::addColumn<QString>("av");
        QTest::addColumn<bool>("attendu");
        QTest::newRow("même casse") << "Title=Menu"
                                    << "Title=" << true;
        QTest::newRow("casse ignorée") << "title=menu"
                                       << "TITLE=" << true;
        QTest::newRow("égal au préfixe") << "Title="
                                         << "Title=" << false;
        QTest::newRow("plus court que le préfixe") << "Tit"
                                                   << "Title=" << false;
        QTest::newRow("crochet et un caractère") << "[x"
                                                 << "[" << true;
        QTest::newRow("crochet seul") << "["
                                      << "[" << false;
        QTest::newRow("préfixe vide") << "abc"
                                      << "" << true;
        QTest::newRow("les deux vides") << ""
                                        << "" << false;
        QTest::newRow("lettres accentuées repliées") << "été=1"
                                                     << "ÉTÉ=" << true;
    }
    void gauche()
    {
        QFETCH(QString, tot);
        QFETCH(QString, av);
        QFETCH(bool, attendu);
        // The leading :: is needed, because inside the class the plain name means the test method,
        // which takes no arguments.
        QCOMPARE(::gauche(tot, av), attendu);
    }

    void dossierEtNom_data()
    {
        QTest::addColumn<QString>("chemin");
        QTest::addColumn<QString>("dossier");
        QTest::addColumn<QString>("nom");
        QTest::newRow("chemin complet") << "/tmp/123/Btn.ini"
                                        << "/tmp/123/"
                                        << "Btn.ini";
        QTest::newRow("nom seul") << "Btn.ini"
                                  << ""
                                  << "Btn.ini";
        QTest::newRow("dossier") << "/tmp/"
                                 << "/tmp/"
                                 << "";
        QTest::newRow("racine") << "/"
                                << "/"
                                << "";
        // Only "/" separates folders, so a path with backslashes is one long file name with no
        // folder.
        QTest::newRow("barre inverse ordinaire") << "C:\\Temp\\Btn.ini"
                                                 << ""
                                                 << "C:\\Temp\\Btn.ini";
        QTest::newRow("vide") << ""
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
        // Holds for every row: the folder keeps its final "/", so the two halves joined give the
        // path back with nothing lost.
        QCOMPARE(DChe(chemin) + DChe2(chemin), chemin);
    }

    // CR ends a line, and an LF right after it belongs to that ending. Any other LF is ordinary
    // text. An ending at the very end of the text opens no further line, so "a\r\nb\r\n" gives two
    // lines.
    void lignes_data()
    {
        QTest::addColumn<QString>("contenu");
        QTest::addColumn<QStringList>("attendues");
        QTest::newRow("CR LF") << "a\r\nb\r\n" << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("CR seul") << "a\rb" << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("dernière ligne sans fin")
            << "a\r\nb" << QStringList{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("LF seul reste dans la ligne") << "a\nb\nc" << QStringList{QStringLiteral("a\nb\nc")};
        QTest::newRow("lignes vides")
            << "\r\n\r\na" << QStringList{QStringLiteral(""), QStringLiteral(""), QStringLiteral("a")};
        // The first CR ends "a"; the CR LF after it ends an empty line.
        QTest::newRow("CR puis CR LF")
            << "a\r\r\nb" << QStringList{QStringLiteral("a"), QStringLiteral(""), QStringLiteral("b")};
        QTest::newRow("LF après CR LF ouvre la ligne suivante")
            << "a\r\n\nb" << QStringList{QStringLiteral("a"), QStringLiteral("\nb")};
        QTest::newRow("fichier vide") << "" << QStringList{};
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
        // The number equals the count of lines read so far, hence 0 for an empty file.
        QCOMPARE(lecteur.numero(), attendues.size());
    }
};

// No application object is created, since these tests only handle strings.
QTEST_APPLESS_MAIN(TestTextes)
#include "test_textes.moc"
