// qmb2kel's thumbnails as file managers ask for them: written into the file the caller made, and from only
// what they show.

#include "Archive.h"
#include "Essai.h"
#include "Menu.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>
#include <sys/stat.h>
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

ino_t inode(const QString &chemin)
{
    struct stat etat;
    return ::lstat(QFile::encodeName(chemin).constData(), &etat) == 0 ? etat.st_ino : 0;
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
    // A file manager makes the output, keeps it open and reads the picture through that descriptor once
    // qmb2kel is done (tumbler does): with -f, the picture goes into that very file. Any other name is
    // replaced whole, as before: an earlier preview without -f, a second name of a file, a link.
    void dansLeFichierDuDemandeur_data()
    {
        QTest::addColumn<QString>("cible");
        QTest::addColumn<bool>("forcer");
        QTest::addColumn<bool>("surPlace");
        QTest::newRow("fichier vide du gestionnaire, -f") << "vide" << true << true;
        QTest::newRow("aperçu d'avant, sans -f") << "apercu" << false << false;
        QTest::newRow("aperçu d'avant, -f") << "apercu" << true << true;
        QTest::newRow("second nom d'un fichier, -f") << "second nom" << true << false;
        QTest::newRow("lien vers un fichier, -f") << "lien" << true << false;
    }
    void dansLeFichierDuDemandeur()
    {
        QFETCH(QString, cible);
        QFETCH(bool, forcer);
        QFETCH(bool, surPlace);
        QTemporaryDir dossier;
        const QString png = dossier.filePath(QStringLiteral("vignette.png"));
        const QString autre = dossier.filePath(QStringLiteral("autre"));
        const QByteArray avant = cible == QStringLiteral("apercu") ? QByteArray() : QByteArray("photo");
        if (cible == QStringLiteral("apercu")) {
            QCOMPARE(executer({QStringLiteral("--apercu"), png, QStringLiteral(CHEMIN_EXEMPLE)}).code, 0);
        } else if (cible == QStringLiteral("vide")) {
            ecrireFichier(png, {});
        } else {
            ecrireFichier(autre, avant);
            if (cible == QStringLiteral("lien"))
                QVERIFY(QFile::link(autre, png));
            else
                QCOMPARE(::link(QFile::encodeName(autre).constData(), QFile::encodeName(png).constData()), 0);
        }
        QFile lecteur(png);
        QVERIFY(lecteur.open(QIODevice::ReadOnly));
        const QByteArray ancien = lecteur.readAll();
        const ino_t inodeAvant = inode(png);

        QStringList arguments{QStringLiteral("--taille"), QStringLiteral("128"),
                              QStringLiteral("--apercu"), png,
                              QStringLiteral("--"),       QStringLiteral(CHEMIN_EXEMPLE)};
        if (forcer)
            arguments.prepend(QStringLiteral("-f"));
        const Execution e = executer(arguments);
        QVERIFY2(e.code == 0, qPrintable(e.erreurs));
        const QImage lue(png);
        QCOMPARE(lue.size(), QSize(128, 96));
        QVERIFY(lecteur.seek(0));
        const QByteArray parLeDescripteur = lecteur.readAll();
        if (surPlace) {
            QCOMPARE(inode(png), inodeAvant);
            QCOMPARE(QImage::fromData(parLeDescripteur), lue);
        } else {
            QVERIFY(inode(png) != inodeAvant);
            QCOMPARE(parLeDescripteur, ancien);
            QCOMPARE(QFileInfo(png).isSymLink(), false);
        }
        if (cible == QStringLiteral("second nom") || cible == QStringLiteral("lien"))
            QCOMPARE(lireFichier(autre), avant);
    }

    // A menu that cannot be read leaves the caller's file as it was, empty, which file managers take for a
    // failure.
    void echecLaisseLeFichier()
    {
        QTemporaryDir dossier;
        const QString png = dossier.filePath(QStringLiteral("vignette.png"));
        const QString casse = dossier.filePath(QStringLiteral("casse.qmb"));
        ecrireFichier(casse, "Ceci n'est pas une archive.");
        ecrireFichier(png, {});
        const ino_t inodeAvant = inode(png);
        const Execution e = executer({QStringLiteral("-f"), QStringLiteral("--apercu"), png, casse});
        QCOMPARE(e.code, 1);
        QVERIFY2(e.erreurs.startsWith(QStringLiteral("Erreur n°")), qPrintable(e.erreurs));
        QCOMPARE(inode(png), inodeAvant);
        QCOMPARE(QFileInfo(png).size(), 0);
    }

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
