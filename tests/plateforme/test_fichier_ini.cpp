/*
 * Checks how FichierIni reads an INI file: values come back literally, with no unquoting, trimming
 * or escape handling, and lookups fall back to the caller's default. Each case writes its bytes to
 * a real file in a shared temporary folder and reads it back through FichierIni::lire, so decoding
 * and line endings are covered too. Key listing and a file that does not exist have their own
 * tests.
 */
#include "parametres/FichierIni.h"

#include <QTemporaryDir>
#include <QtTest>

class TestFichierIni : public QObject
{
    Q_OBJECT

private:
    // Shared by all the tests of the class: KEL.ini is overwritten for each content, and
    // absent.ini must never be created in it.
    QTemporaryDir m_dossier;

    // Failure goes through qFatal, which ends the program, because QVERIFY expands to a bare
    // return and cannot be used in a function that returns a value.
    FichierIni lireContenu(const QByteArray &contenu)
    {
        const QString chemin = m_dossier.filePath(QStringLiteral("KEL.ini"));
        QFile fichier(chemin);
        if (!fichier.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
            fichier.write(contenu) != contenu.size())
            qFatal("Écriture impossible dans %s", qPrintable(chemin));
        // Closing flushes Qt's write buffer. Without it, lire, which is given only the path, could
        // find a file still empty or cut short.
        fichier.close();
        return FichierIni::lire(chemin);
    }

private Q_SLOTS:
    void valeurs_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("cle");
        QTest::addColumn<QString>("attendu");
        const QString general = QStringLiteral("General");
        const QString chemin = QStringLiteral("Chemin");
        // A marker no row has as a real value: it separates an absent key from a present but empty
        // one. The test body passes the same literal as default, so the two must stay identical.
        const QString defaut = QStringLiteral("<défaut>");
        // The last backslash stands just before the line end and must be neither an escape nor a
        // line continuation.
        QTest::newRow("barres obliques inverses")
            << QByteArray("[General]\nChemin=C:\\Program Files\\KEL\\\n") << general << chemin
            << QStringLiteral("C:\\Program Files\\KEL\\");
        QTest::newRow("virgule") << QByteArray("[General]\nNomExe=a, b\n") << general
                                 << QStringLiteral("NomExe") << QStringLiteral("a, b");
        QTest::newRow("point-virgule dans la valeur")
            << QByteArray("[General]\nChemin=x ;y\n") << general << chemin << QStringLiteral("x ;y");
        QTest::newRow("guillemets") << QByteArray("[General]\nChemin=\"C:\\KEL\"\n") << general << chemin
                                    << QStringLiteral("\"C:\\KEL\"");
        QTest::newRow("blancs autour") << QByteArray("[General]\nChemin=  C:\\KEL \t\n") << general << chemin
                                       << QStringLiteral("  C:\\KEL \t");
        // Only the first equals sign separates key from value: "Chemin=a=b" gives "a=b".
        QTest::newRow("égal dans la valeur")
            << QByteArray("[General]\nChemin=a=b\n") << general << chemin << QStringLiteral("a=b");
        QTest::newRow("valeur vide") << QByteArray("[General]\nChemin=\n") << general << chemin << QString();
        // The literal is cut after \xa9 because a hexadecimal escape takes every hex digit that
        // follows, and the "e" of "es" would join it.
        QTest::newRow("UTF-8") << QByteArray("[General]\nChemin=C:\\Donn\xc3\xa9"
                                             "es\n")
                               << general << chemin << QStringLiteral("C:\\Données");
        // The carriage return belongs to the line end and goes, while the backslash before it
        // stays.
        QTest::newRow("fins de ligne CRLF")
            << QByteArray("[General]\r\nChemin=C:\\KEL\\\r\nNomExe=kel.exe\r\n") << general << chemin
            << QStringLiteral("C:\\KEL\\");
        QTest::newRow("dernière ligne CRLF sans fin")
            << QByteArray("[General]\r\nNomExe=kel.exe\r\nChemin=C:\\KEL") << general << chemin
            << QStringLiteral("C:\\KEL");
        QTest::newRow("commentaires") << QByteArray("[General]\n;Chemin=faux\n#Chemin=faux\nChemin=vrai\n")
                                      << general << chemin << QStringLiteral("vrai");
        // Left in place, the three mark bytes would precede the bracket and the first section
        // would not be recognised.
        QTest::newRow("marque d'ordre UTF-8") << QByteArray("\xef\xbb\xbf[General]\nChemin=C:\\KEL\n")
                                              << general << chemin << QStringLiteral("C:\\KEL");
        QTest::newRow("clé absente") << QByteArray("[General]\nNomExe=kel.exe\n") << general << chemin
                                     << defaut;
        QTest::newRow("clé d'une autre casse")
            << QByteArray("[General]\nchemin=C:\\KEL\n") << general << chemin << defaut;
        QTest::newRow("clé d'une autre section")
            << QByteArray("[Autre]\nChemin=C:\\KEL\n[General]\n") << general << chemin << defaut;
        // With its header commented out, the key belongs to no section and is not found under
        // General.
        QTest::newRow("section commentée")
            << QByteArray(";[General]\nChemin=C:\\KEL\n") << general << chemin << defaut;
    }

    void valeurs()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(QString, section);
        QFETCH(QString, cle);
        QFETCH(QString, attendu);
        QCOMPARE(lireContenu(contenu).valeur(section, cle, QStringLiteral("<défaut>")), attendu);
    }

    // The registry relies on keys coming back once each, in file order, the last value winning.
    void clesDansLOrdre()
    {
        // b keeps the place of its first line but takes the value of its last, hence the order b,
        // a and the value 3. The key c belongs to the next section and must not appear.
        const FichierIni ini = lireContenu("[Classes]\nb=1\na=2\nb=3\n[Autre]\nc=4\n");
        QCOMPARE(ini.cles(QStringLiteral("Classes")),
                 (QStringList{QStringLiteral("b"), QStringLiteral("a")}));
        QCOMPARE(ini.valeur(QStringLiteral("Classes"), QStringLiteral("b")), QStringLiteral("3"));
        QCOMPARE(ini.cles(QStringLiteral("Absente")), QStringList());
    }

    // A missing file behaves as an empty one: no error, the caller's default for a value, and an
    // empty list of keys.
    void fichierAbsent()
    {
        const FichierIni ini = FichierIni::lire(m_dossier.filePath(QStringLiteral("absent.ini")));
        QCOMPARE(ini.valeur(QStringLiteral("General"), QStringLiteral("Chemin"), QStringLiteral("C:\\KEL")),
                 QStringLiteral("C:\\KEL"));
        QCOMPARE(ini.cles(QStringLiteral("General")), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestFichierIni)
#include "test_fichier_ini.moc"
