// qmb2kel's thumbnails as file managers ask for them: from only what they show.

#include "Archive.h"
#include "Essai.h"
#include "Menu.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <unistd.h>

namespace {

struct Execution
{
    int code = -1;
    QString erreurs;
};

// `limite`: the largest file the run may write, in bytes; 0 for no limit.
Execution executer(const QStringList &arguments, rlim_t limite = 0)
{
    QProcess qmb2kel;
    if (limite > 0)
        qmb2kel.setChildProcessModifier([limite] {
            const rlimit borne{limite, limite};
            ::setrlimit(RLIMIT_FSIZE, &borne);
        });
    qmb2kel.start(QStringLiteral(CHEMIN_QMB2KEL), arguments);
    qmb2kel.waitForFinished(60000);
    return {qmb2kel.exitStatus() == QProcess::NormalExit ? qmb2kel.exitCode() : -1,
            QString::fromUtf8(qmb2kel.readAllStandardError())};
}

QString ecrireMenu(const QString &chemin, const QList<EntreeArchive> &entrees)
{
    ecrireFichier(chemin, fabriquerArchive(entrees));
    return chemin;
}

} // namespace

class TestVignette : public QObject
{
    Q_OBJECT

private slots:
    // A thumbnail unpacks Btn.ini and the background, whatever their case, and nothing else: with the files
    // the run may write bounded well below the other entry's size, it is still drawn, while converting the
    // same menu fails.
    void neDeballeQueCeQuIlMontre_data()
    {
        QTest::addColumn<QByteArray>("nom");
        QTest::addColumn<bool>("casse");
        QTest::newRow("musique") << QByteArray("Music.mp3") << false;
        QTest::newRow("image de survol") << QByteArray("Hover.jpg") << false;
        QTest::newRow("image de clic") << QByteArray("Clic.jpg") << false;
        QTest::newRow("icône") << QByteArray("Icon.ico") << false;
        QTest::newRow("filtre") << QByteArray("Filter.bmp") << false;
        QTest::newRow("Btn.ini dans un dossier") << QByteArray("Menu/Btn.ini") << false;
        QTest::newRow("fond dans un dossier") << QByteArray("Menu/Main.jpg") << false;
        QTest::newRow("autre") << QByteArray("notes.txt") << false;
        QTest::newRow("musique, noms en capitales") << QByteArray("MUSIC.MP3") << true;
    }
    void neDeballeQueCeQuIlMontre()
    {
        QFETCH(QByteArray, nom);
        QFETCH(bool, casse);
        constexpr rlim_t Borne = 1 << 20;
        QTemporaryDir dossier;
        DescriptionMenu description;
        description.taille = QSize(64, 48);
        description.tailleMusique = 0;
        description.icone = description.filtre = false;
        QList<EntreeArchive> entrees = fabriquerMenu(description).entrees;
        entrees.removeIf([](const EntreeArchive &e) { return e.nom == "Hover.jpg" || e.nom == "Clic.jpg"; });
        if (casse)
            for (EntreeArchive &entree : entrees)
                entree.nom = entree.nom.toUpper();
        EntreeArchive grande;
        grande.nom = nom;
        grande.contenu = QByteArray(2 * Borne, '\x5a');
        entrees << grande;
        const QString qmb = ecrireMenu(dossier.filePath(QStringLiteral("menu.qmb")), entrees);
        const QString png = dossier.filePath(QStringLiteral("vignette.png"));
        const Execution e = executer(
            {QStringLiteral("--taille"), QStringLiteral("64"), QStringLiteral("--apercu"), png, qmb}, Borne);
        QVERIFY2(e.code == 0, qPrintable(e.erreurs));
        QCOMPARE(QImage(png).size(), QSize(64, 48));
        QVERIFY(executer({qmb, dossier.filePath(QStringLiteral("projet"))}, Borne).code != 0);
    }
};

QTEST_MAIN(TestVignette)
#include "test_vignette.moc"
