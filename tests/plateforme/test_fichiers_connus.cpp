/*
 * Checks the lookup of a file name in a folder without regard to ASCII case, an exact match coming
 * first. The folder is filled once, then each row asks a fresh FichiersConnus for a name and
 * expects the full path with the spelling on disk, or an empty string. Hidden files, folders and
 * links are never returned.
 */
#include "fichiers/FichiersConnus.h"

#include <QTemporaryDir>
#include <QtTest>

class TestFichiersConnus : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dossier;

private Q_SLOTS:
    // Runs once before the rows, which only read the folder. Menu.txt and MENU.TXT must coexist,
    // so the test needs a case-sensitive file system.
    void initTestCase()
    {
        QVERIFY(m_dossier.isValid());
        const QDir dossier(m_dossier.path());
        for (const QString &nom :
             {QStringLiteral("Menu.txt"), QStringLiteral("MENU.TXT"), QStringLiteral("Lisezmoi.TXT"),
              QStringLiteral("Kel.ini"), QStringLiteral("Été.txt"), QStringLiteral(".cache")}) {
            QFile fichier(dossier.filePath(nom));
            QVERIFY(fichier.open(QIODevice::WriteOnly));
        }
        QVERIFY(dossier.mkdir(QStringLiteral("Dossier")));
        QVERIFY(QFile::link(dossier.filePath(QStringLiteral("Kel.ini")),
                            dossier.filePath(QStringLiteral("Lien.txt"))));
        // Nothing named "rien" is created, so this link is broken.
        QVERIFY(QFile::link(dossier.filePath(QStringLiteral("rien")),
                            dossier.filePath(QStringLiteral("Casse.txt"))));
    }

    void chemin_data()
    {
        QTest::addColumn<QString>("demande");
        QTest::addColumn<QString>("trouve");
        QTest::newRow("nom exact") << QStringLiteral("Menu.txt") << QStringLiteral("Menu.txt");
        QTest::newRow("nom exact en capitales") << QStringLiteral("MENU.TXT") << QStringLiteral("MENU.TXT");
        // Both spellings match; "E" (0x45) sorts before "e" (0x65), so MENU.TXT wins whatever
        // order the folder is read in.
        QTest::newRow("autre casse, premier en ordre d'octets")
            << QStringLiteral("menu.txt") << QStringLiteral("MENU.TXT");
        QTest::newRow("autre casse, seul candidat")
            << QStringLiteral("LISEZMOI.txt") << QStringLiteral("Lisezmoi.TXT");
        QTest::newRow("lettres ASCII repliées, accents gardés")
            << QStringLiteral("ÉTé.TXT") << QStringLiteral("Été.txt");
        QTest::newRow("lettre accentuée d'une autre casse") << QStringLiteral("été.txt") << QString();
        // Unicode lowercases the kelvin sign to a plain "k", so full case folding would wrongly
        // find Kel.ini.
        QTest::newRow("signe kelvin") << QStringLiteral("\u212Ael.ini") << QString();
        QTest::newRow("fichier caché") << QStringLiteral(".cache") << QString();
        QTest::newRow("fichier caché, autre casse") << QStringLiteral(".CACHE") << QString();
        QTest::newRow("dossier") << QStringLiteral("dossier") << QString();
        QTest::newRow("lien vers un fichier") << QStringLiteral("Lien.txt") << QString();
        QTest::newRow("lien cassé") << QStringLiteral("casse.txt") << QString();
        QTest::newRow("absent") << QStringLiteral("absent.txt") << QString();
    }

    void chemin()
    {
        QFETCH(QString, demande);
        QFETCH(QString, trouve);
        const FichiersConnus connus(m_dossier.path());
        // An empty expected name means not found, and the result must then be empty rather than
        // the folder's own path.
        QCOMPARE(connus.chemin(demande),
                 trouve.isEmpty() ? QString() : QDir(m_dossier.path()).filePath(trouve));
    }
};

QTEST_GUILESS_MAIN(TestFichiersConnus)
#include "test_fichiers_connus.moc"
