// qmb2kel as a user runs it: the sample menu, then inputs it must refuse.

#include "Essai.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace {

struct Execution
{
    int code = -1;
    QString sortie, erreurs;
};

Execution executer(const QStringList &arguments)
{
    QProcess qmb2kel;
    qmb2kel.start(QStringLiteral(CHEMIN_QMB2KEL), arguments);
    qmb2kel.waitForFinished(60000);
    return {qmb2kel.exitCode(), QString::fromUtf8(qmb2kel.readAllStandardOutput()),
            QString::fromUtf8(qmb2kel.readAllStandardError())};
}

} // namespace

class TestQmb2kel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menuExemple()
    {
        QTemporaryDir dossier;
        const QString sortie = dossier.filePath(QStringLiteral("parent/Accueil"));
        const Execution e = executer({QStringLiteral(CHEMIN_EXEMPLE), sortie});
        QCOMPARE(e.code, 0);
        const QString projet = e.sortie.trimmed().split(u'\n').last();
        QCOMPARE(projet, sortie + QStringLiteral("/Accueil.kel"));
        QVERIFY(lireFichier(projet).startsWith(
            "[Format]\r\nEditeur=Convertisseur QMB --> KEL\r\nVersion=1.3.3\r\n"));
        const QStringList fichiers = QDir(sortie).entryList(QDir::Files);
        for (const char *nom : {"ImageFond.jpg", "Icone.ico", "Musique.mp3", "FiltreTransparence.bmp",
                                "Bouton0_normal.bmp", "Bouton3_clc.bmp"})
            QVERIFY2(fichiers.contains(QString::fromLatin1(nom)), nom);
        QVERIFY2(e.erreurs.isEmpty(), qPrintable(e.erreurs));
        QVERIFY2(QDir(QDir::tempPath()).entryList({QStringLiteral("qmb2kel-*")}, QDir::Dirs).isEmpty(),
                 "the private workspace is removed");
    }

    void refus_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<QString>("numero");
        QTest::newRow("not an archive") << QByteArray("pas une archive") << "Erreur n°1001 : ";
        QTest::newRow("missing file") << QByteArray() << "Erreur n°53 : ";
    }
    void refus()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(QString, numero);
        QTemporaryDir dossier;
        const QString qmb = dossier.filePath(QStringLiteral("menu.qmb"));
        if (!contenu.isEmpty())
            ecrireFichier(qmb, contenu);
        const Execution e = executer({qmb, dossier.filePath(QStringLiteral("sortie"))});
        QCOMPARE(e.code, 1);
        QVERIFY2(e.erreurs.startsWith(numero), qPrintable(e.erreurs));
        QVERIFY(e.sortie.isEmpty());
        QVERIFY(QDir(QDir::tempPath()).entryList({QStringLiteral("qmb2kel-*")}, QDir::Dirs).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestQmb2kel)
#include "test_qmb2kel.moc"
