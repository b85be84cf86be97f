// The user's own temporary folder: $TMPDIR when it is theirs alone, else a private folder of theirs in
// it, never one that another user or a link put in its way.

#include "erreurs/Erreur.h"
#include "temporaire/DossierTemporaire.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

mode_t modeDe(const QString &chemin)
{
    struct stat etat = {};
    return ::lstat(QFile::encodeName(chemin).constData(), &etat) == 0 ? etat.st_mode & 07777 : 0;
}

const QString Prive = QStringLiteral("passerel-%1").arg(::geteuid());

} // namespace

class TestDossierTemporaire : public QObject
{
    Q_OBJECT

    QByteArray m_tmpdir;

private Q_SLOTS:
    void initTestCase() { m_tmpdir = qgetenv("TMPDIR"); }
    void cleanup() { qputenv("TMPDIR", m_tmpdir); }

    // Where the programs' folders go, by what $TMPDIR is and what stands in the way; what stood there
    // stays as it was.
    void choix_data()
    {
        QTest::addColumn<int>("mode");         // of $TMPDIR
        QTest::addColumn<QString>("obstacle"); // what stands at passerel-<uid> beforehand
        QTest::addColumn<QString>("attendu");  // "tel quel", "prive", "au hasard"
        QTest::newRow("privé à l'utilisateur") << 0700 << ""
                                               << "tel quel";
        QTest::newRow("lisible par les autres") << 0755 << ""
                                                << "prive";
        QTest::newRow("partagé comme /tmp") << 01777 << ""
                                            << "prive";
        QTest::newRow("dossier privé déjà là") << 01777 << "le sien"
                                               << "prive";
        QTest::newRow("dossier à lui, ouvert aux autres") << 01777 << "ouvert"
                                                          << "au hasard";
        QTest::newRow("lien vers un dossier privé") << 01777 << "lien"
                                                    << "au hasard";
        QTest::newRow("fichier à sa place") << 01777 << "fichier"
                                            << "au hasard";
        if (::geteuid() == 0)
            QTest::newRow("dossier d'un autre utilisateur") << 01777 << "autre"
                                                            << "au hasard";
    }
    void choix()
    {
        QFETCH(int, mode);
        QFETCH(QString, obstacle);
        QFETCH(QString, attendu);
        QTemporaryDir racine, ailleurs;
        const QString tmp = racine.filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkdir(tmp));
        QCOMPARE(::chmod(QFile::encodeName(tmp).constData(), mode_t(mode)), 0);
        const QString fixe = tmp + u'/' + Prive;
        if (obstacle == QLatin1String("le sien") || obstacle == QLatin1String("ouvert") ||
            obstacle == QLatin1String("autre")) {
            QVERIFY(QDir().mkdir(fixe));
            QCOMPARE(::chmod(QFile::encodeName(fixe).constData(),
                             obstacle == QLatin1String("ouvert") ? 0777 : 0700),
                     0);
            if (obstacle == QLatin1String("autre"))
                QCOMPARE(::chown(QFile::encodeName(fixe).constData(), 65534, 65534), 0);
        } else if (obstacle == QLatin1String("lien")) {
            QCOMPARE(::chmod(QFile::encodeName(ailleurs.path()).constData(), 0700), 0);
            QVERIFY(QFile::link(ailleurs.path(), fixe));
        } else if (obstacle == QLatin1String("fichier")) {
            QFile fichier(fixe);
            QVERIFY(fichier.open(QIODevice::WriteOnly));
        }
        const mode_t modeObstacle = modeDe(fixe);
        qputenv("TMPDIR", QFile::encodeName(tmp));

        const QString dossier = dossierTemporaire();
        if (attendu == QLatin1String("tel quel")) {
            QCOMPARE(dossier, tmp);
        } else if (attendu == QLatin1String("prive")) {
            QCOMPARE(dossier, fixe);
            QCOMPARE(modeDe(dossier), mode_t(0700));
        } else {
            QVERIFY2(dossier.startsWith(fixe + u'-') && dossier.size() == fixe.size() + 7,
                     qPrintable(dossier));
            QCOMPARE(modeDe(dossier), mode_t(0700));
            // Found again, not made anew; and what stood in the way is untouched.
            QCOMPARE(dossierTemporaire(), dossier);
            QCOMPARE(modeDe(fixe), modeObstacle);
            QVERIFY(QDir(ailleurs.path()).isEmpty());
        }
        QCOMPARE(QFileInfo(dossier).ownerId(), ::geteuid());
    }

    // A $TMPDIR that is not there: the failure says which and why.
    // A sandbox shows its own /tmp and not the session's $TMPDIR (GNOME's thumbnailers): a $TMPDIR that is
    // not there is taken as unset, and the program's folder is the one /tmp gives.
    void introuvableCommeNonDefini()
    {
        QTemporaryDir racine;
        qputenv("TMPDIR", QFile::encodeName(racine.filePath(QStringLiteral("absent"))));
        const QString choisi = dossierTemporaire();
        qunsetenv("TMPDIR");
        QCOMPARE(choisi, dossierTemporaire());
        QVERIFY(!QFileInfo::exists(racine.filePath(QStringLiteral("absent"))));
    }
};

QTEST_GUILESS_MAIN(TestDossierTemporaire)
#include "test_dossier_temporaire.moc"
