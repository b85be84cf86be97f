// qmb2kel's thumbnails as file managers ask for them: written into the file the caller made, the menu as
// it shows, and from only what they show.

#include "Archive.h"
#include "Essai.h"
#include "Menu.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <numeric>
#include <vector>

#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Execution
{
    int code = -1;
    QString erreurs;
};

// `limite`: the largest file the run may write, in bytes; 0 for no limit. A write past it fails as on a
// full disk, instead of killing the process.
Execution executer(const QStringList &arguments, rlim_t limite = 0)
{
    QProcess qmb2kel;
    if (limite > 0)
        qmb2kel.setChildProcessModifier([limite] {
            const rlimit borne{limite, limite};
            ::setrlimit(RLIMIT_FSIZE, &borne);
            ::signal(SIGXFSZ, SIG_IGN);
        });
    qmb2kel.start(QStringLiteral(CHEMIN_QMB2KEL), arguments);
    qmb2kel.waitForFinished(60000);
    return {qmb2kel.exitStatus() == QProcess::NormalExit ? qmb2kel.exitCode() : -1,
            QString::fromUtf8(qmb2kel.readAllStandardError())};
}

// How far two pictures of one size are apart, by the largest of each pixel's three differences: their mean,
// and the one that 999 pixels in 1000 stay within.
struct Ecarts
{
    double moyen = 0;
    int presqueTout = 0;
};

Ecarts ecarts(const QImage &a, const QImage &b)
{
    std::vector<int> valeurs;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            valeurs.push_back(std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                        std::abs(qBlue(p) - qBlue(q))}));
        }
    std::sort(valeurs.begin(), valeurs.end());
    return {std::accumulate(valeurs.begin(), valeurs.end(), 0.0) / double(valeurs.size()),
            valeurs.at(valeurs.size() * 999 / 1000)};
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

QByteArray contenuDe(const QList<EntreeArchive> &entrees, const QByteArray &nom)
{
    for (const EntreeArchive &entree : entrees)
        if (entree.nom == nom)
            return entree.contenu;
    return {};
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

        QStringList arguments{QStringLiteral("--taille"),   QStringLiteral("128"),
                              QStringLiteral("--vignette"), png,
                              QStringLiteral("--"),         QStringLiteral(CHEMIN_EXEMPLE)};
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
        const Execution e = executer({QStringLiteral("-f"), QStringLiteral("--vignette"), png, casse});
        QCOMPARE(e.code, 1);
        QVERIFY2(e.erreurs.startsWith(QStringLiteral("Erreur n°")), qPrintable(e.erreurs));
        QCOMPARE(inode(png), inodeAvant);
        QCOMPARE(QFileInfo(png).size(), 0);
    }

    // Into the caller's file, the picture is whole or not there: a write the system refuses halfway (a
    // file system of one page, full before the picture is) leaves the file empty, never the start of a
    // picture that a reader would take for the whole.
    void refusEnCoursDEcriture()
    {
        constexpr qint64 Page = 4096;
        if (::geteuid() != 0 || ::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
            QSKIP("needs root, in a mount namespace of its own");
        QTemporaryDir dossier;
        const QString qmb = QStringLiteral(CHEMIN_EXEMPLE);
        const QString entiere = dossier.filePath(QStringLiteral("entiere.png"));
        QCOMPARE(executer({QStringLiteral("--vignette"), entiere, qmb}).code, 0);
        QVERIFY(QFileInfo(entiere).size() > Page);

        const QString disque = dossier.filePath(QStringLiteral("disque"));
        QVERIFY(QDir().mkdir(disque));
        QCOMPARE(::mount("essai", QFile::encodeName(disque).constData(), "tmpfs", 0, "size=4k"), 0);
        const auto demonter = qScopeGuard([&] { ::umount(QFile::encodeName(disque).constData()); });
        const QString png = disque + QStringLiteral("/vignette.png");
        ecrireFichier(png, {});
        const ino_t inodeAvant = inode(png);
        const Execution e = executer({QStringLiteral("-f"), QStringLiteral("--vignette"), png, qmb});
        QCOMPARE(e.code, 1);
        QVERIFY2(e.erreurs.contains(QStringLiteral("En écrivant")), qPrintable(e.erreurs));
        QCOMPARE(inode(png), inodeAvant);
        QCOMPARE(QFileInfo(png).size(), 0);
    }

    // The thumbnail is the background scaled down: it differs from the decoded background scaled by Qt no
    // more than that differs from the picture before JPEG compression (JPEG's own noise at that size), for
    // pictures decoded reduced by 1/2 to 1/8 as for whole ones. The preview draws the buttons' frames over
    // it, which the thumbnail must not.
    void leFondReduit_data()
    {
        QTest::addColumn<QSize>("image");
        QTest::addColumn<int>("taille");
        QTest::addColumn<QSize>("attendue");
        QTest::newRow("640 × 480 en 256") << QSize(640, 480) << 256 << QSize(256, 192);
        QTest::newRow("640 × 480 en 128") << QSize(640, 480) << 128 << QSize(128, 96);
        QTest::newRow("640 × 480 en 64") << QSize(640, 480) << 64 << QSize(64, 48);
        QTest::newRow("640 × 480 en 500") << QSize(640, 480) << 500 << QSize(500, 375);
        QTest::newRow("640 × 480, jamais agrandie") << QSize(640, 480) << 1024 << QSize(640, 480);
        QTest::newRow("2560 × 1920 en 256") << QSize(2560, 1920) << 256 << QSize(256, 192);
        QTest::newRow("2560 × 1920 en 128") << QSize(2560, 1920) << 128 << QSize(128, 96);
        QTest::newRow("2560 × 1920 en 32") << QSize(2560, 1920) << 32 << QSize(32, 24);
        QTest::newRow("1000 × 300 en 128") << QSize(1000, 300) << 128 << QSize(128, 38);
    }
    void leFondReduit()
    {
        QFETCH(QSize, image);
        QFETCH(int, taille);
        QFETCH(QSize, attendue);
        QTemporaryDir dossier;
        DescriptionMenu description;
        description.boutons = 6;
        description.taille = image;
        const MenuFabrique fabrique = fabriquerMenu(description);
        const QString qmb = ecrireMenu(dossier.filePath(QStringLiteral("menu.qmb")), fabrique.entrees);
        const auto reduite = [&](const QImage &source) {
            return source.convertToFormat(QImage::Format_RGB32)
                .scaled(attendue, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        };
        const QImage reference = reduite(QImage::fromData(contenuDe(fabrique.entrees, "Main.jpg")));
        const Ecarts bruitJpeg = ecarts(reduite(fabrique.normal), reference);
        const auto dessinee = [&](const QString &option) {
            const QString png = dossier.filePath(option + QStringLiteral(".png"));
            const Execution e =
                executer({QStringLiteral("--taille"), QString::number(taille), option, png, qmb});
            if (e.code != 0)
                qWarning("%s", qPrintable(e.erreurs));
            return QImage(png).convertToFormat(QImage::Format_RGB32);
        };
        const QImage vignette = dessinee(QStringLiteral("--vignette"));
        QCOMPARE(vignette.size(), attendue);
        const Ecarts ecart = ecarts(vignette, reference);
        const QString mesures = QStringLiteral("écart moyen %1, au 999e millième %2 ; bruit du JPEG %3, %4")
                                    .arg(ecart.moyen, 0, 'f', 2)
                                    .arg(ecart.presqueTout)
                                    .arg(bruitJpeg.moyen, 0, 'f', 2)
                                    .arg(bruitJpeg.presqueTout);
        QVERIFY2(ecart.moyen <= bruitJpeg.moyen && ecart.presqueTout <= bruitJpeg.presqueTout,
                 qPrintable(mesures));
        const QImage apercu = dessinee(QStringLiteral("--apercu"));
        QCOMPARE(apercu.size(), attendue);
        QVERIFY(ecarts(apercu, reference).presqueTout > 64);
    }

    // --vignette, or --thumbnail, takes one menu and goes with what --apercu goes with.
    void appels_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("raison");
        QTest::newRow("--thumbnail") << QStringList{QStringLiteral("--thumbnail"), QStringLiteral("PNG"),
                                                    QStringLiteral("MENU")}
                                     << QString();
        QTest::newRow("--apercu et --vignette")
            << QStringList{QStringLiteral("--apercu"), QStringLiteral("PNG"), QStringLiteral("--vignette"),
                           QStringLiteral("PNG"), QStringLiteral("MENU")}
            << "--apercu et --vignette ne vont pas ensemble";
        QTest::newRow("deux menus") << QStringList{QStringLiteral("--vignette"), QStringLiteral("PNG"),
                                                   QStringLiteral("MENU"), QStringLiteral("MENU")}
                                    << "--vignette attend un seul menu";
        QTest::newRow("-o") << QStringList{QStringLiteral("-o"), QStringLiteral("PNG"),
                                           QStringLiteral("--vignette"), QStringLiteral("PNG"),
                                           QStringLiteral("MENU")}
                            << "--vignette et -o ne vont pas ensemble";
        QTest::newRow("--verifier") << QStringList{QStringLiteral("--verifier"), QStringLiteral("--vignette"),
                                                   QStringLiteral("PNG"), QStringLiteral("MENU")}
                                    << "--vignette et --verifier ne vont pas ensemble";
        QTest::newRow("donnée deux fois, la dernière compte")
            << QStringList{QStringLiteral("--vignette"), QStringLiteral("autre.png"),
                           QStringLiteral("--thumbnail"), QStringLiteral("PNG"), QStringLiteral("MENU")}
            << QString();
    }
    void appels()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, raison);
        QTemporaryDir dossier;
        const QString png = dossier.filePath(QStringLiteral("vignette.png"));
        arguments.replaceInStrings(QStringLiteral("PNG"), png);
        arguments.replaceInStrings(QStringLiteral("MENU"), QStringLiteral(CHEMIN_EXEMPLE));
        const Execution e = executer(arguments);
        if (raison.isEmpty()) {
            QVERIFY2(e.code == 0, qPrintable(e.erreurs));
            QCOMPARE(QImage(png).size(), QSize(640, 480));
            return;
        }
        QCOMPARE(e.code, 2);
        QVERIFY2(e.erreurs.contains(raison), qPrintable(e.erreurs));
        QVERIFY(!QFileInfo::exists(png));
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
        // Incompressible, as music is: what an archive of its own size holds is no bomb.
        grande.contenu.resize(2 * Borne);
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32 *>(grande.contenu.data()),
                                      grande.contenu.size() / 4);
        entrees << grande;
        const QString qmb = ecrireMenu(dossier.filePath(QStringLiteral("menu.qmb")), entrees);
        const QString png = dossier.filePath(QStringLiteral("vignette.png"));
        const Execution e = executer(
            {QStringLiteral("--taille"), QStringLiteral("64"), QStringLiteral("--vignette"), png, qmb},
            Borne);
        QVERIFY2(e.code == 0, qPrintable(e.erreurs));
        QCOMPARE(QImage(png).size(), QSize(64, 48));
        QVERIFY(executer({qmb, dossier.filePath(QStringLiteral("projet"))}, Borne).code != 0);
    }
};

QTEST_MAIN(TestVignette)
#include "test_vignette.moc"
