// qmb2kel as a user runs it: the sample menu, inputs it must refuse, several menus in one call, folders
// that are not its own, interruptions, checking and previewing without writing.

#include "Apercu.h"
#include "Archive.h"
#include "Arret.h"
#include "CompteRendu.h"
#include "ConversionFichier.h"
#include "Essai.h"
#include "Lot.h"
#include "Menu.h"
#include "MenuLot.h"
#include "Options.h"
#include "Rapport.h"
#include "erreurs/Erreur.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

struct Execution
{
    int code = -1;
    QString sortie, erreurs;
};

Execution executer(const QStringList &arguments, const QProcessEnvironment &environnement = {})
{
    QProcess qmb2kel;
    if (!environnement.isEmpty())
        qmb2kel.setProcessEnvironment(environnement);
    qmb2kel.start(QStringLiteral(CHEMIN_QMB2KEL), arguments);
    qmb2kel.waitForFinished(60000);
    return {qmb2kel.exitCode(), QString::fromUtf8(qmb2kel.readAllStandardOutput()),
            QString::fromUtf8(qmb2kel.readAllStandardError())};
}

QByteArray menu(const QString &titre, int boutons, const QByteArray &btnIniRemplace = {})
{
    DescriptionMenu description;
    description.titre = titre;
    description.boutons = boutons;
    description.taille = QSize(64, 48);
    QList<EntreeArchive> entrees = fabriquerMenu(description).entrees;
    if (!btnIniRemplace.isEmpty())
        for (EntreeArchive &entree : entrees)
            if (entree.nom == "Btn.ini")
                entree.contenu = btnIniRemplace;
    return fabriquerArchive(entrees);
}

// A menu whose second button cannot be cut: the run fails after writing the first one's bitmaps.
QByteArray menuRateAuDeuxieme()
{
    return menu(QStringLiteral("Rate"), 2,
                btnIni({QStringLiteral("[Param]"), QStringLiteral("Title=Rate"), QStringLiteral("[Bouton1]"),
                        QStringLiteral("PosX=1"), QStringLiteral("PosY=1"), QStringLiteral("Width=8"),
                        QStringLiteral("Height=8"), QStringLiteral("[Bouton2]"), QStringLiteral("PosX=1"),
                        QStringLiteral("PosY=1"), QStringLiteral("Width=0"), QStringLiteral("Height=8")}));
}

// The number on the first line after the first "[Bouton]" of a project file.
double premierePosition(const QString &projet)
{
    const QStringList lignes = QString::fromLatin1(lireFichier(projet)).split(QStringLiteral("\r\n"));
    return lignes.at(lignes.indexOf(QStringLiteral("[Bouton]")) + 1).toDouble();
}

bool espacesRetires()
{
    return QDir(QDir::tempPath()).entryList({QStringLiteral("qmb2kel-*")}, QDir::Dirs).isEmpty();
}

// A terminal that raises a signal once a given text was written to it: a point in a run that its
// progress line marks.
class TerminalDeclencheur : public QIODevice
{
public:
    TerminalDeclencheur(const QString &declencheur, int signal)
        : m_declencheur(declencheur.toUtf8()), m_signal(signal)
    {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 writeData(const char *octets, qint64 taille) override
    {
        m_texte.append(octets, taille);
        if (!m_leve && m_texte.contains(m_declencheur)) {
            m_leve = true;
            std::raise(m_signal);
        }
        return taille;
    }
    qint64 readData(char *, qint64) override { return -1; }

private:
    QByteArray m_declencheur;
    int m_signal;
    QByteArray m_texte;
    bool m_leve = false;
};

// qmb2kel started with a standard error that holds no more room: it stops at its first line there, a
// warning, until the test reads. Where it stops is fixed: its output folder made, its menu read, nothing
// written yet.
class ConversionRetenue
{
public:
    explicit ConversionRetenue(const QStringList &arguments)
    {
        int tube[2];
        QVERIFY(::pipe2(tube, O_CLOEXEC) == 0);
        m_lecture = tube[0];
        QVERIFY(::fcntl(tube[1], F_SETPIPE_SZ, 4096) > 0);
        QVERIFY(::fcntl(tube[1], F_SETFL, O_NONBLOCK) == 0);
        const QByteArray plein(4096, 'x');
        while (::write(tube[1], plein.constData(), plein.size()) > 0) {
        }
        QVERIFY(errno == EAGAIN && ::fcntl(tube[1], F_SETFL, 0) == 0);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, tube[1], STDERR_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
        std::vector<QByteArray> octets{QByteArrayLiteral(CHEMIN_QMB2KEL)};
        for (const QString &argument : arguments)
            octets.push_back(QFile::encodeName(argument));
        std::vector<char *> argv;
        for (QByteArray &argument : octets)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        QCOMPARE(posix_spawn(&m_pid, CHEMIN_QMB2KEL, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        ::close(tube[1]);
    }
    ~ConversionRetenue()
    {
        if (m_lecture >= 0)
            ::close(m_lecture);
    }

    // Blocked in its write to standard error.
    bool retenue() const
    {
        QFile appel(QStringLiteral("/proc/%1/syscall").arg(m_pid));
        return appel.open(QIODevice::ReadOnly) && appel.readAll().startsWith("1 0x2 ");
    }
    pid_t pid() const { return m_pid; }

    // Lets it go on to its end; its wait status.
    int relacher()
    {
        char tampon[4096];
        while (::read(m_lecture, tampon, sizeof tampon) > 0) {
        }
        int statut = 0;
        ::waitpid(m_pid, &statut, 0);
        return statut;
    }

private:
    pid_t m_pid = -1;
    int m_lecture = -1;
};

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

    // A standard output that takes nothing (a full disk) is a failure, as for GNU tools: the caller would
    // otherwise get a success without the project's path.
    void sortieStandardPleine_data()
    {
        QTest::addColumn<QStringList>("options");
        QTest::newRow("conversion") << QStringList();
        QTest::newRow("--verifier") << QStringList{QStringLiteral("--verifier")};
        QTest::newRow("--version") << QStringList{QStringLiteral("--version")};
    }
    void sortieStandardPleine()
    {
        QFETCH(QStringList, options);
        QTemporaryDir dossier;
        QStringList arguments = options;
        arguments << QStringLiteral(CHEMIN_EXEMPLE);
        if (options.isEmpty())
            arguments << dossier.filePath(QStringLiteral("sortie"));
        QProcess qmb2kel;
        qmb2kel.setStandardOutputFile(QStringLiteral("/dev/full"));
        qmb2kel.start(QStringLiteral(CHEMIN_QMB2KEL), arguments);
        QVERIFY(qmb2kel.waitForFinished(60000));
        const QString erreurs = QString::fromUtf8(qmb2kel.readAllStandardError());
        QCOMPARE(qmb2kel.exitCode(), 1);
        // The stream keeps that a write failed, not why; said last, once all else is written.
        const QString derniere = erreurs.trimmed().split(u'\n').constLast();
        QVERIFY2(derniere.startsWith(QStringLiteral("Erreur n°")) &&
                     derniere.contains(QStringLiteral(" En écrivant la sortie standard : ")),
                 qPrintable(erreurs));
    }

    // A name in an old code page keeps its bytes from the command line to the disk and to standard output:
    // the menu is found, the folders are made under that name, the tree keeps it, the report holds it, and
    // a message shows it escaped.
    void nomsNonUtf8_data()
    {
        QTest::addColumn<QByteArrayList>("arguments"); // "@" stands for the test's folder
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("sortie");
        QTest::addColumn<QString>("erreur");
        QTest::newRow("menu") << QByteArrayList{"@/caf\xE9.qmb", "@/sortie"} << 0
                              << QByteArray("@/sortie/Titre.kel\n") << QString();
        QTest::newRow("dossier de sortie") << QByteArrayList{"@/menu.qmb", "@/caf\xE9"} << 0
                                           << QByteArray("@/caf\xE9/Titre.kel\n") << QString();
        QTest::newRow("dossier dérivé, -0, rapport")
            << QByteArrayList{"-0", "--rapport", "@/rapport.csv", "-o", "@/lot", "@/caf\xE9.qmb"} << 0
            << QByteArray("@/lot/caf\xE9/Titre.kel\0", 21) << QString();
        QTest::newRow("arbre") << QByteArrayList{"-r", "-o", "@/arbre", "@/menus"} << 0
                               << QByteArray("@/arbre/d\xE9/caf\xE9/Titre.kel\n") << QString();
        QTest::newRow("menu absent") << QByteArrayList{"@/absent\xE9.qmb", "@/sortie"} << 1 << QByteArray()
                                     << QStringLiteral("absent\\xE9.qmb");
        QTest::newRow("aperçu") << QByteArrayList{"--apercu", "@/caf\xE9.png", "@/caf\xE9.qmb"} << 0
                                << QByteArray() << QString();
    }
    void nomsNonUtf8()
    {
        QFETCH(QByteArrayList, arguments);
        QFETCH(int, code);
        QFETCH(QByteArray, sortie);
        QFETCH(QString, erreur);
        QTemporaryDir dossier;
        const QByteArray racine = QFile::encodeName(dossier.path());
        // Qt's removal would not find such names again.
        const auto nettoyage = qScopeGuard([&] { std::filesystem::remove_all(racine.toStdString()); });
        const QByteArray contenu = menu(QStringLiteral("Titre"), 2);
        const auto poser = [&](const QByteArray &chemin) {
            QFile fichier;
            const int fd = ::open(chemin.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
            QVERIFY(fd >= 0 && fichier.open(fd, QIODevice::WriteOnly, QFile::AutoCloseHandle));
            QCOMPARE(fichier.write(contenu), contenu.size());
        };
        poser(racine + "/caf\xE9.qmb");
        poser(racine + "/menu.qmb");
        QCOMPARE(::mkdir((racine + "/menus").constData(), 0700), 0);
        QCOMPARE(::mkdir((racine + "/menus/d\xE9").constData(), 0700), 0);
        poser(racine + "/menus/d\xE9/caf\xE9.qmb");

        // QProcess would hand the program its arguments through Qt's text: started by bytes.
        std::vector<QByteArray> octets{CHEMIN_QMB2KEL};
        for (const QByteArray &argument : arguments)
            octets.push_back(QByteArray(argument).replace('@', racine));
        std::vector<char *> argv;
        for (QByteArray &argument : octets)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        const QByteArray fichierSortie = racine + "/stdout", fichierErreurs = racine + "/stderr";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, fichierSortie.constData(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, fichierErreurs.constData(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
        pid_t pid = 0;
        QCOMPARE(posix_spawn(&pid, CHEMIN_QMB2KEL, &actions, nullptr, argv.data(), environ), 0);
        posix_spawn_file_actions_destroy(&actions);
        int etat = 0;
        QCOMPARE(::waitpid(pid, &etat, 0), pid);
        const QString erreurs = QString::fromUtf8(lireFichier(QFile::decodeName(fichierErreurs)));
        QVERIFY2(WIFEXITED(etat) && WEXITSTATUS(etat) == code, qPrintable(erreurs));
        const QByteArray attendue = QByteArray(sortie).replace('@', racine);
        QCOMPARE(lireFichier(QFile::decodeName(fichierSortie)), attendue);
        if (!erreur.isEmpty())
            QVERIFY2(erreurs.contains(erreur), qPrintable(erreurs));

        // Each project where standard output says, the preview where it was asked, under no name of Qt's
        // making.
        QByteArrayList faits = attendue.split(attendue.endsWith('\0') ? '\0' : '\n');
        if (arguments.contains("--apercu"))
            faits << racine + "/caf\xE9.png";
        for (const QByteArray &fait : std::as_const(faits))
            if (!fait.isEmpty())
                QVERIFY2(::access(fait.constData(), R_OK) == 0, fait.constData());
        for (const auto &entree : std::filesystem::recursive_directory_iterator(racine.toStdString()))
            QVERIFY2(entree.path().string().find("\xEF\xBF\xBD") == std::string::npos, entree.path().c_str());
        if (arguments.contains("--rapport"))
            QVERIFY(lireFichier(QFile::decodeName(racine + "/rapport.csv"))
                        .contains(racine + "/caf\xE9.qmb,converti," + racine + "/lot/caf\xE9/Titre.kel,"));
    }

    void refus_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<QString>("numero");
        QTest::newRow("pas une archive") << QByteArray("pas une archive") << "Erreur n°1001 : ";
        QTest::newRow("fichier manquant") << QByteArray() << "Erreur n°53 : ";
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

    // Each archive given with -o lands where the single form would put it, byte for byte; a refused one
    // leaves the others and the folder of its namesake untouched.
    void plusieurs_data()
    {
        QTest::addColumn<QStringList>("archives");
        QTest::addColumn<QByteArrayList>("contenus");
        QTest::addColumn<QStringList>("dossiers"); // of the archives converted, in order
        QTest::addColumn<QString>("refusee");
        QTest::addColumn<int>("numero");
        const QByteArray exemple = lireFichier(QStringLiteral(CHEMIN_EXEMPLE));
        QTest::newRow("tous convertis")
            << QStringList{QStringLiteral("Accueil.qmb"), QStringLiteral("b.tar.qmb"), QStringLiteral("C")}
            << QByteArrayList{exemple, menu(QStringLiteral("Deux"), 2), menu(QStringLiteral("Trois"), 1)}
            << QStringList{QStringLiteral("Accueil"), QStringLiteral("b.tar"), QStringLiteral("C")}
            << QString() << 0;
        QTest::newRow("un mauvais au milieu")
            << QStringList{QStringLiteral("a.qmb"), QStringLiteral("b.qmb"), QStringLiteral("c.qmb")}
            << QByteArrayList{menu(QStringLiteral("Un"), 1), "pas une archive",
                              menu(QStringLiteral("Trois"), 2)}
            << QStringList{QStringLiteral("a"), QStringLiteral("c")} << QStringLiteral("b.qmb") << 1001;
        QTest::newRow("deux fois le même nom, l'un des deux bon")
            << QStringList{QStringLiteral("un/x.qmb"), QStringLiteral("deux/x.QMB"), QStringLiteral("y.qmb")}
            << QByteArrayList{menu(QStringLiteral("Premier"), 2), menu(QStringLiteral("Second"), 3),
                              menu(QStringLiteral("Trois"), 1)}
            << QStringList{QStringLiteral("y")} << QStringLiteral("un/x.qmb,deux/x.QMB") << 75;
    }
    void plusieurs()
    {
        QFETCH(QStringList, archives);
        QFETCH(QByteArrayList, contenus);
        QFETCH(QStringList, dossiers);
        QFETCH(QString, refusee);
        QFETCH(int, numero);
        QTemporaryDir dossier;
        QStringList chemins;
        for (qsizetype i = 0; i < archives.size(); ++i) {
            chemins << dossier.filePath(archives.at(i));
            QDir().mkpath(QFileInfo(chemins.last()).path());
            ecrireFichier(chemins.last(), contenus.at(i));
        }
        // The single form, archive by archive, into a reference folder.
        const QString reference = dossier.filePath(QStringLiteral("reference"));
        QStringList attendus;
        const QStringList refusees = refusee.split(u',', Qt::SkipEmptyParts);
        for (qsizetype i = 0, j = 0; j < dossiers.size(); ++i) {
            if (refusees.contains(archives.at(i)))
                continue;
            const Execution seul = executer({chemins.at(i), reference + QLatin1Char('/') + dossiers.at(j)});
            QCOMPARE(seul.code, 0);
            attendus << seul.sortie.trimmed().mid(reference.size());
            ++j;
        }

        // One at a time and several at a time: the same bytes, the same lines in the same order.
        for (const QString &taches : {QStringLiteral("1"), QStringLiteral("3")}) {
            const QString parent = dossier.filePath(QStringLiteral("parent-j") + taches);
            const Execution e =
                executer(QStringList{QStringLiteral("-j"), taches, QStringLiteral("-o"), parent} + chemins);
            QCOMPARE(e.code, refusee.isEmpty() ? 0 : 1);
            QStringList projets;
            for (const QString &projet : attendus)
                projets << parent + projet;
            QCOMPARE(e.sortie, projets.isEmpty() ? QString() : projets.join(u'\n') + u'\n');
            QCOMPARE(arbre(parent), arbre(reference));
            // In a pipe: the summary, then each failed menu, in the order of the arguments.
            QStringList lignes = e.erreurs.split(u'\n', Qt::SkipEmptyParts);
            QVERIFY2(!lignes.isEmpty() &&
                         lignes.takeFirst().startsWith(
                             QStringLiteral("%1 menus : %2 converti%4, %3 en échec.")
                                 .arg(archives.size())
                                 .arg(dossiers.size())
                                 .arg(refusees.size())
                                 .arg(dossiers.size() > 1 ? QStringLiteral("s") : QString())),
                     qPrintable(e.erreurs));
            QCOMPARE(lignes.size(), refusees.size());
            for (qsizetype i = 0; i < refusees.size(); ++i)
                QVERIFY2(lignes.at(i).startsWith(QStringLiteral("%1 : Erreur n°%2 : ")
                                                     .arg(dossier.filePath(refusees.at(i)))
                                                     .arg(numero)),
                         qPrintable(e.erreurs));
        }
        QVERIFY(espacesRetires());
    }

    // A folder that holds another menu's project is refused, and left exactly as it was, unless -f says
    // to write into it; the same menu again, or a folder without a project, is written as before.
    void autreProjet_data()
    {
        QTest::addColumn<QString>("present"); // a project file already in the output folder
        QTest::addColumn<bool>("forcer");
        QTest::addColumn<int>("code");
        QTest::newRow("dossier vide") << QString() << false << 0;
        QTest::newRow("le même menu") << "Accueil.kel" << false << 0;
        QTest::newRow("un autre menu") << "Autre.kel" << false << 1;
        QTest::newRow("un autre menu, en capitales") << "AUTRE.KEL" << false << 1;
        QTest::newRow("projet caché sans titre") << ".kel" << false << 1;
        QTest::newRow("un autre menu, -f") << "Autre.kel" << true << 0;
    }
    void autreProjet()
    {
        QFETCH(QString, present);
        QFETCH(bool, forcer);
        QFETCH(int, code);
        QTemporaryDir dossier;
        const QString sortie = dossier.filePath(QStringLiteral("sortie"));
        QDir().mkpath(sortie);
        ecrireFichier(sortie + QStringLiteral("/Bouton0_normal.bmp"), "ancien");
        if (!present.isEmpty())
            ecrireFichier(sortie + u'/' + present, "projet");
        const Arbre avant = arbre(sortie);
        QStringList arguments{QStringLiteral(CHEMIN_EXEMPLE), sortie};
        if (forcer)
            arguments.prepend(QStringLiteral("--force"));
        const Execution e = executer(arguments);
        QCOMPARE(e.code, code);
        if (code == 0) {
            QCOMPARE(e.sortie, sortie + QStringLiteral("/Accueil.kel\n"));
            QVERIFY(lireFichier(sortie + QStringLiteral("/Bouton0_normal.bmp")).startsWith("BM"));
        } else {
            QVERIFY2(e.erreurs.startsWith(QStringLiteral("Erreur n°75 : ")) && e.erreurs.contains(present) &&
                         e.erreurs.contains(QStringLiteral("-f")),
                     qPrintable(e.erreurs));
            QCOMPARE(arbre(sortie), avant);
        }
        QVERIFY(espacesRetires());
    }

    // A failed conversion takes back what it added: the folders it made, the files it wrote. What was there
    // before stays, whatever it is.
    void echecRetireSesAjouts_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<bool>("existant"); // the output folder exists, with a file of its own
        QTest::newRow("pas une archive, dossier nouveau") << QByteArray("pas une archive") << false;
        QTest::newRow("pas une archive, dossier existant") << QByteArray("pas une archive") << true;
        QTest::newRow("échec après des bitmaps, dossier nouveau") << menuRateAuDeuxieme() << false;
        QTest::newRow("échec après des bitmaps, dossier existant") << menuRateAuDeuxieme() << true;
    }
    void echecRetireSesAjouts()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(bool, existant);
        QTemporaryDir dossier;
        const QString qmb = dossier.filePath(QStringLiteral("menu.qmb"));
        ecrireFichier(qmb, contenu);
        const QString base = dossier.filePath(QStringLiteral("base"));
        QDir().mkpath(base);
        const QString sortie = base + QStringLiteral("/a/b");
        if (existant) {
            QDir().mkpath(sortie);
            ecrireFichier(sortie + QStringLiteral("/Bouton99_normal.bmp"), "ancien");
        }
        const Arbre avant = arbre(base);
        const Execution e = executer({qmb, sortie});
        QCOMPARE(e.code, 1);
        QCOMPARE(arbre(base), avant);

        // With -o, a parent made for menus that all failed goes too.
        const QString parent = base + QStringLiteral("/p/q");
        QCOMPARE(executer({QStringLiteral("-o"), parent, qmb}).code, 1);
        QCOMPARE(arbre(base), avant);
        QVERIFY(espacesRetires());
    }

    // A file name that would give the parent itself or its own parent as project folder is refused for
    // that file alone; nothing is written beside or above the parent.
    void nomsQuiRemontent_data()
    {
        QTest::addColumn<QString>("archive");
        QTest::newRow("..qmb") << "..qmb";
        QTest::newRow("...qmb") << "...qmb";
        QTest::newRow("..QMB") << "..QMB";
    }
    void nomsQuiRemontent()
    {
        QFETCH(QString, archive);
        QTemporaryDir dossier;
        const QString base = dossier.filePath(QStringLiteral("base"));
        QDir().mkpath(base + QStringLiteral("/parent"));
        const QString qmb = base + u'/' + archive;
        ecrireFichier(qmb, menu(QStringLiteral("Monte"), 1));
        const QString bon = base + QStringLiteral("/bon.qmb");
        ecrireFichier(bon, menu(QStringLiteral("Bon"), 1));
        const Arbre avant = arbre(base);
        const Execution e = executer({QStringLiteral("-o"), base + QStringLiteral("/parent"), qmb, bon});
        QCOMPARE(e.code, 1);
        QVERIFY2(e.erreurs.contains(u'\n' + qmb + QStringLiteral(" : Erreur n°52 : ")),
                 qPrintable(e.erreurs));
        QCOMPARE(e.sortie, base + QStringLiteral("/parent/bon/Bon.kel\n"));
        Arbre apres = arbre(base);
        for (auto it = apres.begin(); it != apres.end();)
            it = it.key().startsWith(QStringLiteral("parent/bon/")) ? apres.erase(it) : std::next(it);
        QCOMPARE(apres, avant);
    }

    // While a run is under way, another program saves a document into its output folder and another
    // qmb2kel converts a menu there; then the run fails, or is stopped by Ctrl-C. The other qmb2kel waits
    // for the run that holds the folder and converts once it is let go; what the others wrote stays, byte
    // for byte: the run takes back only what it made itself. A run that makes its output folder in a
    // parent that is there keeps it under a provisional name until the delivery: the others then make the
    // folder themselves, and the other qmb2kel has no need to wait.
    void autresEcrivainsPendantLaConversion_data()
    {
        QTest::addColumn<bool>("lot");
        QTest::addColumn<int>("signal");
        for (const bool lot : {false, true}) {
            QTest::addRow("%s, échec", lot ? "-o" : "seul") << lot << 0;
            QTest::addRow("%s, Ctrl-C", lot ? "-o" : "seul") << lot << int(SIGINT);
        }
    }
    void autresEcrivainsPendantLaConversion()
    {
        QFETCH(bool, lot);
        QFETCH(int, signal);
        QTemporaryDir dossier;
        // No title: a warning, the point where the run waits; then the other menu's project in its folder
        // refuses it, or, in a folder it holds, a folder where its project would go.
        const QString sansTitre = dossier.filePath(QStringLiteral("sortie.qmb"));
        ecrireFichier(sansTitre, menu(QString(), 3));
        const QString autre = dossier.filePath(QStringLiteral("autre.qmb"));
        ecrireFichier(autre, menu(QStringLiteral("Autre"), 2));
        const QString parent = dossier.filePath(QStringLiteral("p"));
        const QString sortie = parent + QStringLiteral("/sortie");
        QTemporaryDir temoin;
        QVERIFY(QDir(temoin.path()).mkdir(QStringLiteral(".kel")));
        QCOMPARE(executer({autre, temoin.path()}).code, 0);

        ConversionRetenue run(lot ? QStringList{QStringLiteral("-o"), parent, sansTitre}
                                  : QStringList{sansTitre, sortie});
        QTRY_VERIFY_WITH_TIMEOUT(run.retenue(), 60000);
        QCOMPARE(QFileInfo(sortie).isDir(), !lot);
        QVERIFY(QDir().mkpath(sortie + QStringLiteral("/.kel")));
        ecrireFichier(sortie + QStringLiteral("/document.txt"), "enregistré pendant la conversion");
        QProcess suivant;
        suivant.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        suivant.start(QStringLiteral(CHEMIN_QMB2KEL), {autre, sortie});
        QVERIFY(suivant.waitForStarted());
        if (lot)
            QVERIFY(suivant.waitForFinished(60000));

        if (signal)
            QCOMPARE(::kill(run.pid(), signal), 0);
        const int statut = run.relacher();
        if (signal)
            QVERIFY(WIFSIGNALED(statut) && WTERMSIG(statut) == signal);
        else
            QVERIFY(WIFEXITED(statut) && WEXITSTATUS(statut) == 1);
        QVERIFY(suivant.state() == QProcess::NotRunning || suivant.waitForFinished(60000));
        QCOMPARE(suivant.exitCode(), 0);
        QCOMPARE(QString::fromLocal8Bit(suivant.readAllStandardOutput()),
                 sortie + QStringLiteral("/Autre.kel\n"));
        // The document, the other menu's project as it converts alone, and nothing else.
        Arbre attendu = arbre(temoin.path());
        attendu.insert(QStringLiteral("document.txt"), "enregistré pendant la conversion");
        QCOMPARE(arbre(sortie), attendu);
        QCOMPARE(QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("sortie")});
        QVERIFY(espacesRetires());
    }

    // On a small disk, converting again a menu whose new version no longer fits fails before anything is
    // written, naming the disk, and leaves the earlier project exactly as it was.
    void disquePlein()
    {
        if (::geteuid() != 0)
            QSKIP("monter un tmpfs demande d'être root");
        QTemporaryDir dossier;
        const QString disque = dossier.filePath(QStringLiteral("disque"));
        QVERIFY(QDir().mkpath(disque));
        if (::mount("tmpfs", QFile::encodeName(disque).constData(), "tmpfs", 0, "size=1m") != 0)
            QSKIP(qPrintable(QStringLiteral("le tmpfs ne se monte pas ici : %1")
                                 .arg(QString::fromLocal8Bit(std::strerror(errno)))));
        const auto demonter =
            qScopeGuard([&] { ::umount2(QFile::encodeName(disque).constData(), MNT_DETACH); });
        const QString petit = dossier.filePath(QStringLiteral("petit.qmb"));
        ecrireFichier(petit, menu(QStringLiteral("Menu"), 2));
        const QString grand = dossier.filePath(QStringLiteral("grand.qmb"));
        ecrireFichier(grand, menu(QStringLiteral("Menu"), 12));
        const QString sortie = disque + QStringLiteral("/projet");
        QCOMPARE(executer({petit, sortie}).code, 0);
        // Room for the small menu once more, not for the large one.
        const QString remplissage = disque + QStringLiteral("/remplissage");
        {
            QFile fichier(remplissage);
            QVERIFY(fichier.open(QIODevice::WriteOnly));
            const QByteArray bloc(4096, 'r');
            while (fichier.write(bloc) == bloc.size() && fichier.flush()) {
            }
        }
        QFile::resize(remplissage, QFileInfo(remplissage).size() - (256 << 10));
        const Arbre avant = arbre(sortie);
        const Execution e = executer({grand, sortie});
        QCOMPARE(e.code, 1);
        QVERIFY2(e.erreurs.startsWith(QStringLiteral("Erreur n°61 : ")) && e.erreurs.contains(sortie),
                 qPrintable(e.erreurs));
        QCOMPARE(arbre(sortie), avant);
        QCOMPARE(executer({petit, sortie}).code, 0);
        QCOMPARE(arbre(sortie), avant);
        QVERIFY(espacesRetires());
    }

    // Short of file descriptors, wherever that stops the run, no private folder stays behind.
    void sansDescripteurs()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("The sanitizers take descriptors of their own: the bound would test them, not us.");
#endif
        QTemporaryDir dossier;
        for (int limite = 4; limite <= 40; ++limite) {
            QProcess qmb2kel;
            qmb2kel.setChildProcessModifier([limite] {
                const rlimit borne{rlim_t(limite), rlim_t(limite)};
                ::setrlimit(RLIMIT_NOFILE, &borne);
            });
            qmb2kel.start(QStringLiteral(CHEMIN_QMB2KEL),
                          {QStringLiteral(CHEMIN_EXEMPLE), dossier.filePath(QString::number(limite))});
            QVERIFY(qmb2kel.waitForFinished(60000));
            QVERIFY2(espacesRetires(), qPrintable(QStringLiteral("limite %1").arg(limite)));
        }
    }

    // Ctrl-C, SIGTERM, SIGHUP in the middle of a conversion: the run stops at its next step, removes its
    // workspace and the files it wrote, keeps the files that were there before, and the program ends by
    // the signal itself, as a shell expects (128 + its number).
    void interruption_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGINT") << SIGINT;
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void interruption()
    {
        QFETCH(int, signal);
        QTemporaryDir dossier;
        const QString qmb = dossier.filePath(QStringLiteral("menu.qmb"));
        ecrireFichier(qmb, menu(QStringLiteral("Coupe"), 8));
        const QString sortie = dossier.filePath(QStringLiteral("sortie"));
        QDir().mkpath(sortie);
        ecrireFichier(sortie + QStringLiteral("/Bouton99_normal.bmp"), "ancien");
        ecrireFichier(sortie + QStringLiteral("/notes.txt"), "à garder");
        const Arbre avant = arbre(sortie);

        Arret::installer();
        int recu = 0;
        try {
            convertirFichier(qmb, sortie, Reglages{}, [&](int faits, int) {
                if (faits == 3)
                    std::raise(signal);
            });
        } catch (const Interruption &interruption) {
            recu = interruption.signal();
        }
        Arret::oublier();
        std::signal(signal, SIG_DFL);
        QCOMPARE(recu, signal);
        QCOMPARE(arbre(sortie), avant);
        QVERIFY(espacesRetires());

        const pid_t enfant = fork();
        if (enfant == 0)
            Arret::terminer(signal);
        int statut = 0;
        QCOMPARE(waitpid(enfant, &statut, 0), enfant);
        QVERIFY(WIFSIGNALED(statut));
        QCOMPARE(WTERMSIG(statut), signal);
    }

    // A batch stopped in its second menu: the first, converted already, is named whole and told; the
    // second's files and folder go; no temporary file stays.
    void interruptionDUnLot()
    {
        QTemporaryDir dossier;
        const QString premier = dossier.filePath(QStringLiteral("premier.qmb"));
        const QString second = dossier.filePath(QStringLiteral("second.qmb"));
        ecrireFichier(premier, menu(QStringLiteral("Premier"), 4));
        ecrireFichier(second, menu(QStringLiteral("Second"), 8));
        const QString reference = dossier.filePath(QStringLiteral("reference"));
        convertirFichier(premier, reference, Reglages{});
        const QString parent = dossier.filePath(QStringLiteral("parent"));

        Arret::installer();
        TerminalDeclencheur terminal(QStringLiteral("[2/2] %1 : 3/").arg(second), SIGINT);
        QBuffer sortie;
        sortie.open(QIODevice::WriteOnly);
        QTextStream fluxSortie(&sortie), fluxTerminal(&terminal);
        // Wide enough for the whole of the temporary paths.
        CompteRendu compteRendu({true, false, true, 1000, 2}, fluxSortie, fluxTerminal);
        std::vector<MenuLot> menus = planifierLot({premier, second}, parent, false);
        executerLot(menus, Passe::Convertir, Reglages{}, 1, compteRendu);
        compteRendu.projets(menus, false);
        const int recu = Arret::signalRecu();
        Arret::oublier();
        std::signal(SIGINT, SIG_DFL);
        QCOMPARE(menus.at(0).issue, MenuLot::Issue::Converti);
        QCOMPARE(menus.at(1).issue, MenuLot::Issue::EnAttente);
        const QByteArray rapport = rapportCsv(menus);
        QCOMPARE(rapport.count('\n'), 2);
        QVERIFY(rapport.contains(",converti," + (parent + QStringLiteral("/premier/Premier.kel")).toUtf8()));
        QCOMPARE(recu, SIGINT);
        QCOMPARE(sortie.data(), (parent + QStringLiteral("/premier/Premier.kel\n")).toUtf8());
        QCOMPARE(arbre(parent + QStringLiteral("/premier")), arbre(reference));
        QCOMPARE(QDir(parent).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("premier")});
        QVERIFY(espacesRetires());
    }

    // Everything but writing: one line per menu and a summary, exit 1 when one would fail, nothing written
    // anywhere, the workspaces removed.
    void verification_data()
    {
        QTest::addColumn<QByteArrayList>("contenus");
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<int>("code");
        QTest::newRow("tous bons") << QByteArrayList{menu(QStringLiteral("Un"), 2),
                                                     menu(QStringLiteral("Deux"), 3)}
                                   << QStringList{QStringLiteral("m0.qmb : OK"),
                                                  QStringLiteral("m1.qmb : OK")}
                                   << 0;
        QTest::newRow("pas une archive")
            << QByteArrayList{menu(QStringLiteral("Un"), 2), "pas une archive"}
            << QStringList{QStringLiteral("m0.qmb : OK"), QStringLiteral("m1.qmb : Erreur n°1001 : ")} << 1;
        QTest::newRow("nombre illisible")
            << QByteArrayList{menu(
                   QStringLiteral("Un"), 1,
                   btnIni({QStringLiteral("[Bouton1]"), QStringLiteral("PosX=x"), QStringLiteral("PosY=1"),
                           QStringLiteral("Width=8"), QStringLiteral("Height=8")}))}
            << QStringList{QStringLiteral("m0.qmb : Erreur n°13 : ")} << 1;
        QTest::newRow("Btn.ini manquant")
            << QByteArrayList{fabriquerArchive({EntreeArchive{"Main.jpg", jpeg(imageMotif(8, 8))}})}
            << QStringList{QStringLiteral("m0.qmb : Erreur n°53 : ")} << 1;
        // Decoded as the conversion decodes it: a picture cut short is refused here too.
        QList<EntreeArchive> coupe = fabriquerMenu(DescriptionMenu{}).entrees;
        for (EntreeArchive &entree : coupe)
            if (entree.nom == "Clic.jpg")
                entree.contenu.chop(entree.contenu.size() / 2);
        QTest::newRow("Clic.jpg tronqué") << QByteArrayList{fabriquerArchive(coupe)}
                                          << QStringList{QStringLiteral("m0.qmb : Erreur n°481 : ")} << 1;
    }
    void verification()
    {
        QFETCH(QByteArrayList, contenus);
        QFETCH(QStringList, lignes);
        QFETCH(int, code);
        QTemporaryDir dossier;
        QStringList archives;
        for (qsizetype i = 0; i < contenus.size(); ++i) {
            archives << dossier.filePath(QStringLiteral("m%1.qmb").arg(i));
            ecrireFichier(archives.last(), contenus.at(i));
        }
        const Arbre avant = arbre(dossier.path());
        for (const QString &option : {QStringLiteral("--verifier"), QStringLiteral("--check")}) {
            const Execution e = executer(QStringList{option} + archives);
            QCOMPARE(e.code, code);
            const QStringList lues = e.sortie.split(u'\n', Qt::SkipEmptyParts);
            QCOMPARE(lues.size(), lignes.size());
            for (qsizetype i = 0; i < lignes.size(); ++i)
                QVERIFY2(
                    QString(lues.at(i)).replace(dossier.path() + u'/', QString()).startsWith(lignes.at(i)),
                    qPrintable(lues.at(i)));
            QVERIFY2(e.erreurs.startsWith(QStringLiteral("%1 menu").arg(lignes.size())),
                     qPrintable(e.erreurs));
            QCOMPARE(arbre(dossier.path()), avant);
            QVERIFY(espacesRetires());
        }
    }

    // The preview: the background, each button's frame where its bitmap is cut, its number in the corner.
    void apercu()
    {
        QImage fond(100, 80, QImage::Format_RGB32);
        fond.fill(Qt::darkGray);
        Menu menu;
        menu.DernierBouton = 1;
        menu.Boutons[0] = {10, 20, 30, 20, {}, {}, {}};
        menu.Boutons[1] = {60, 40, 25, 30, {}, {}, {}};
        // Unequal factors: the frame is as tall as the bitmap, not as Btn.ini's height.
        const FacteursEcran facteurs{15.0f, 30.0f};
        const QImage image = dessinerApercu(fond, menu, facteurs);
        QCOMPARE(image.size(), fond.size());
        const QRgb trait = qRgb(255, 255, 0);
        QCOMPARE(image.pixel(39, 25), trait);            // right edge
        QCOMPARE(image.pixel(39, 29), trait);            // bottom right corner: 20 rows high
        QCOMPARE(image.pixel(25, 25), fond.pixel(0, 0)); // inside the button
        QCOMPARE(image.pixel(60, 54), trait);            // second button: 30 rows of Btn.ini make 15
        QCOMPARE(image.pixel(70, 60), fond.pixel(0, 0)); // below it
        QCOMPARE(image.pixel(61, 41), qRgb(0, 0, 0));    // the number's box

        // Through qmb2kel: only the picture is written.
        QTemporaryDir dossier;
        const QString png = dossier.filePath(QStringLiteral("apercu.png"));
        for (const QString &option : {QStringLiteral("--apercu"), QStringLiteral("--preview")}) {
            QFile::remove(png);
            const Execution e = executer({option, png, QStringLiteral(CHEMIN_EXEMPLE)});
            QCOMPARE(e.code, 0);
            QCOMPARE(QDir(dossier.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                     QStringList{QStringLiteral("apercu.png")});
            QCOMPARE(QImage(png).size(), QSize(640, 480));
            QVERIFY(espacesRetires());
        }
    }

    // --apercu never writes over the menu it reads, whatever the name it is given, nor over a file that is
    // not one of its previews unless told to with -f; a preview of its own is replaced.
    void cibleDeLApercu_data()
    {
        QTest::addColumn<QString>("cible");
        QTest::addColumn<bool>("forcer");
        QTest::addColumn<bool>("ecrit");
        QTest::newRow("le menu lui-même") << "menu" << false << false;
        QTest::newRow("le menu lui-même, -f") << "menu" << true << false;
        QTest::newRow("un lien vers le menu, -f") << "lien" << true << false;
        QTest::newRow("un second nom du menu, -f") << "second nom" << true << false;
        QTest::newRow("un autre fichier") << "autre" << false << false;
        QTest::newRow("un autre fichier, -f") << "autre" << true << true;
        QTest::newRow("un aperçu d'avant") << "apercu" << false << true;
    }
    void cibleDeLApercu()
    {
        QFETCH(QString, cible);
        QFETCH(bool, forcer);
        QFETCH(bool, ecrit);
        QTemporaryDir dossier;
        const QString qmb = dossier.filePath(QStringLiteral("m.qmb"));
        ecrireFichier(qmb, menu(QStringLiteral("Vu"), 2));
        QString png = dossier.filePath(QStringLiteral("m.png"));
        if (cible == QStringLiteral("menu"))
            png = qmb;
        else if (cible == QStringLiteral("lien"))
            QVERIFY(QFile::link(qmb, png));
        else if (cible == QStringLiteral("second nom"))
            QCOMPARE(::link(QFile::encodeName(qmb).constData(), QFile::encodeName(png).constData()), 0);
        else if (cible == QStringLiteral("autre"))
            ecrireFichier(png, "une photo de vacances");
        else
            QCOMPARE(executer({QStringLiteral("--apercu"), png, qmb}).code, 0);
        const Arbre avant = arbre(dossier.path());
        QStringList arguments{QStringLiteral("--apercu"), png, qmb};
        if (forcer)
            arguments.prepend(QStringLiteral("-f"));
        const Execution e = executer(arguments);
        QCOMPARE(e.code, ecrit ? 0 : 1);
        if (ecrit) {
            QCOMPARE(QImage(png).size(), QSize(64, 48));
        } else {
            QVERIFY2(e.erreurs.startsWith(QStringLiteral("Erreur n°75 : ")), qPrintable(e.erreurs));
            QCOMPARE(arbre(dossier.path()), avant);
        }
        QVERIFY(espacesRetires());
    }

    // Fitted within N × N, the aspect kept, never enlarged; to a file or, whole, to standard output. Past
    // half the picture's size the background is decoded reduced: it must still look like the preview
    // scaled down by Qt, colours in their place. Compared above the sample's buttons, where no frame or
    // number is drawn at a size of its own.
    void apercuReduit_data()
    {
        QTest::addColumn<int>("taille");
        QTest::addColumn<QSize>("attendue");
        QTest::newRow("256, décodée à 1/2") << 256 << QSize(256, 192);
        QTest::newRow("160, décodée à 1/4") << 160 << QSize(160, 120);
        QTest::newRow("80, décodée à 1/8") << 80 << QSize(80, 60);
        QTest::newRow("40, décodée à 1/8") << 40 << QSize(40, 30);
        QTest::newRow("500, décodée entière") << 500 << QSize(500, 375);
        QTest::newRow("1024, jamais agrandie") << 1024 << QSize(640, 480);
        QTest::newRow("1 pixel") << 1 << QSize(1, 1);
    }
    void apercuReduit()
    {
        QFETCH(int, taille);
        QFETCH(QSize, attendue);
        QTemporaryDir dossier;
        const QString entiere = dossier.filePath(QStringLiteral("entiere.png"));
        QCOMPARE(executer({QStringLiteral("--apercu"), entiere, QStringLiteral(CHEMIN_EXEMPLE)}).code, 0);
        const QString png = dossier.filePath(QStringLiteral("apercu.png"));
        const Execution e = executer({QStringLiteral("--apercu"), png, QStringLiteral("--taille"),
                                      QString::number(taille), QStringLiteral(CHEMIN_EXEMPLE)});
        QCOMPARE(e.code, 0);
        const QImage apercu(png);
        QCOMPARE(apercu.size(), attendue);

        const QImage reference = QImage(entiere)
                                     .scaled(attendue, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                     .convertToFormat(QImage::Format_RGB32);
        const QImage obtenue = apercu.convertToFormat(QImage::Format_RGB32);
        qint64 ecart = 0;
        const int lignes = (attendue.height() + 4) / 5;
        for (int y = 0; y < lignes; ++y)
            for (int x = 0; x < attendue.width(); ++x) {
                const QRgb a = obtenue.pixel(x, y), b = reference.pixel(x, y);
                ecart += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                         std::abs(qBlue(a) - qBlue(b));
            }
        const double moyen = double(ecart) / (3.0 * attendue.width() * lignes);
        // A preview of a few pixels is all frames and numbers: only its size is judged.
        if (attendue.width() >= 16)
            QVERIFY2(moyen < 12, qPrintable(QString::number(moyen)));

        // The same bytes through standard output, and nothing written beside.
        QProcess qmb2kel;
        qmb2kel.setWorkingDirectory(dossier.path());
        qmb2kel.start(QStringLiteral(CHEMIN_QMB2KEL),
                      {QStringLiteral("--apercu"), QStringLiteral("-"), QStringLiteral("--taille"),
                       QString::number(taille), QStringLiteral(CHEMIN_EXEMPLE)});
        QVERIFY(qmb2kel.waitForFinished(60000));
        QCOMPARE(qmb2kel.exitCode(), 0);
        QFile fichier(png);
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        QCOMPARE(qmb2kel.readAllStandardOutput(), fichier.readAll());
        QCOMPARE(QDir(dossier.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("apercu.png"), QStringLiteral("entiere.png")}));
        QVERIFY(espacesRetires());
    }

    // A background cut short is found only once its rows are decoded: standard output still gets nothing,
    // not even the start of a picture.
    void apercuSortieStandardEchec()
    {
        DescriptionMenu description;
        description.taille = QSize(640, 480);
        QList<EntreeArchive> entrees = fabriquerMenu(description).entrees;
        for (EntreeArchive &entree : entrees)
            if (entree.nom == "Main.jpg")
                entree.contenu.chop(entree.contenu.size() / 3);
        QTemporaryDir dossier;
        const QString qmb = dossier.filePath(QStringLiteral("menu.qmb"));
        QFile fichier(qmb);
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        fichier.write(fabriquerArchive(entrees));
        fichier.close();
        const Execution e = executer({QStringLiteral("--apercu"), QStringLiteral("-"),
                                      QStringLiteral("--taille"), QStringLiteral("64"), qmb});
        QCOMPARE(e.code, 1);
        QVERIFY(e.sortie.isEmpty());
        QVERIFY2(e.erreurs.contains(QStringLiteral("tronqué")), qPrintable(e.erreurs));
    }

    // No display is needed, nor looked at: the screen factors come from --ppp alone.
    void sansAffichage()
    {
        QTemporaryDir dossier;
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        environnement.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("absente"));
        environnement.insert(QStringLiteral("DISPLAY"), QStringLiteral(":99"));
        environnement.insert(QStringLiteral("WAYLAND_DISPLAY"), QStringLiteral("absent"));
        QMap<int, double> positions;
        for (const int ppp : {96, 192}) {
            const QString sortie = dossier.filePath(QString::number(ppp));
            QStringList arguments{QStringLiteral(CHEMIN_EXEMPLE), sortie};
            if (ppp != 96)
                arguments << QStringLiteral("--ppp") << QString::number(ppp);
            const Execution e = executer(arguments, environnement);
            QCOMPARE(e.code, 0);
            QVERIFY2(e.erreurs.isEmpty(), qPrintable(e.erreurs));
            positions[ppp] = premierePosition(e.sortie.trimmed());
        }
        QVERIFY(positions[96] > 0);
        QCOMPARE(positions[192] * 2, positions[96]);
        QCOMPARE(arbre(dossier.filePath(QStringLiteral("192"))).keys(),
                 arbre(dossier.filePath(QStringLiteral("96"))).keys());
    }

    // A wrong call: one line naming what is wrong, the pointer to --help, exit 2, nothing written.
    void usage_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("raison");
        QTest::newRow("-o sans fichier")
            << QStringList{QStringLiteral("-o"), QStringLiteral("PARENT")} << "aucun menu";
        QTest::newRow("-o sans sa valeur")
            << QStringList{QStringLiteral("MENU"), QStringLiteral("-o")} << "« -o » attend une valeur";
        QTest::newRow("-o deux fois")
            << QStringList{QStringLiteral("-o"), QStringLiteral("PARENT"), QStringLiteral("--sortie"),
                           QStringLiteral("PARENT"), QStringLiteral("MENU")}
            << "« --sortie » est donnée deux fois";
        QTest::newRow("option inconnue")
            << QStringList{QStringLiteral("--inconnue"), QStringLiteral("MENU"), QStringLiteral("PARENT")}
            << "option inconnue : « --inconnue »";
        QTest::newRow("option courte inconnue")
            << QStringList{QStringLiteral("-fz"), QStringLiteral("MENU"), QStringLiteral("PARENT")}
            << "option inconnue : « -z »";
        QTest::newRow("trois arguments")
            << QStringList{QStringLiteral("MENU"), QStringLiteral("MENU"), QStringLiteral("PARENT")}
            << "-o PARENT";
        QTest::newRow("un dossier sans -r")
            << QStringList{QStringLiteral("-o"), QStringLiteral("PARENT"), QStringLiteral("DOSSIER")} << "-r";
        QTest::newRow("-r sans -o") << QStringList{QStringLiteral("-r"), QStringLiteral("DOSSIER"),
                                                   QStringLiteral("PARENT")}
                                    << "-o PARENT";
        QTest::newRow("-j 0") << QStringList{QStringLiteral("-j"), QStringLiteral("0"), QStringLiteral("-o"),
                                             QStringLiteral("PARENT"), QStringLiteral("MENU")}
                              << "1 à 1024";
        QTest::newRow("--jobs=deux") << QStringList{QStringLiteral("--jobs=deux"), QStringLiteral("-o"),
                                                    QStringLiteral("PARENT"), QStringLiteral("MENU")}
                                     << "1 à 1024";
        QTest::newRow("--ppp 0") << QStringList{QStringLiteral("--ppp"), QStringLiteral("0"),
                                                QStringLiteral("-o"), QStringLiteral("PARENT"),
                                                QStringLiteral("MENU")}
                                 << "1 à 9600";
        QTest::newRow("--ppp décimal")
            << QStringList{QStringLiteral("--ppp"), QStringLiteral("96.5"), QStringLiteral("-o"),
                           QStringLiteral("PARENT"), QStringLiteral("MENU")}
            << "1 à 9600";
        QTest::newRow("--verifier et --apercu")
            << QStringList{QStringLiteral("--verifier"), QStringLiteral("--apercu"), QStringLiteral("PARENT"),
                           QStringLiteral("MENU")}
            << "ne vont pas ensemble";
        QTest::newRow("--verifier sans fichier") << QStringList{QStringLiteral("--check")} << "aucun menu";
        QTest::newRow("--apercu de deux menus")
            << QStringList{QStringLiteral("--apercu"), QStringLiteral("PARENT"), QStringLiteral("MENU"),
                           QStringLiteral("MENU")}
            << "un seul menu";
        QTest::newRow("--forcer=oui")
            << QStringList{QStringLiteral("--forcer=oui"), QStringLiteral("MENU"), QStringLiteral("PARENT")}
            << "ne prend pas de valeur";
        QTest::newRow("--taille sans --apercu")
            << QStringList{QStringLiteral("--taille"), QStringLiteral("256"), QStringLiteral("MENU"),
                           QStringLiteral("PARENT")}
            << "--taille demande --apercu";
        QTest::newRow("--taille 0") << QStringList{QStringLiteral("--apercu"), QStringLiteral("PARENT"),
                                                   QStringLiteral("--taille"), QStringLiteral("0"),
                                                   QStringLiteral("MENU")}
                                    << "1 à 4096";
        QTest::newRow("--size=grand") << QStringList{QStringLiteral("--apercu"), QStringLiteral("PARENT"),
                                                     QStringLiteral("--size=grand"), QStringLiteral("MENU")}
                                      << "1 à 4096";
    }
    void usage()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, raison);
        QTemporaryDir dossier;
        const QString parent = dossier.filePath(QStringLiteral("parent"));
        const QString qmb = dossier.filePath(QStringLiteral("menu.qmb"));
        QFile::copy(QStringLiteral(CHEMIN_EXEMPLE), qmb);
        arguments.replaceInStrings(QStringLiteral("PARENT"), parent);
        arguments.replaceInStrings(QStringLiteral("MENU"), qmb);
        arguments.replaceInStrings(QStringLiteral("DOSSIER"), dossier.path());
        const Execution e = executer(arguments);
        QCOMPARE(e.code, 2);
        QVERIFY(e.sortie.isEmpty());
        const QStringList lignes = e.erreurs.split(u'\n', Qt::SkipEmptyParts);
        QCOMPARE(lignes.size(), 2);
        QVERIFY2(lignes.at(0).startsWith(QStringLiteral("qmb2kel : ")) && lignes.at(0).contains(raison),
                 qPrintable(e.erreurs));
        QCOMPARE(lignes.at(1), QStringLiteral("Saisissez « qmb2kel --help » pour plus d'informations."));
        QVERIFY(!QFileInfo::exists(parent));
    }

    // The help is ours from end to end: French, no line wider than 80 columns, the exit codes listed.
    void aide()
    {
        for (const QString &option : {QStringLiteral("--help"), QStringLiteral("-h")}) {
            const Execution e = executer({option});
            QCOMPARE(e.code, 0);
            for (const QString &ligne : e.sortie.split(u'\n'))
                QVERIFY2(ligne.size() <= 80, qPrintable(ligne));
            for (const char *attendu :
                 {"Utilisation : qmb2kel", "Code de sortie", "  2    l'appel est incorrect", "-V, --version",
                  "--rapport", "-r, --recursif", "-0, --nul"})
                QVERIFY2(e.sortie.contains(QString::fromUtf8(attendu)), attendu);
            for (const char *anglais : {"Displays", "help-all", "Options:"})
                QVERIFY2(!e.sortie.contains(QString::fromUtf8(anglais)), anglais);
        }
        const Execution version = executer({QStringLiteral("-V")});
        QCOMPARE(version.code, 0);
        QVERIFY(version.sortie.startsWith(QStringLiteral("qmb2kel ")));
    }

    // What the user reads on standard error. With a line in place: failures and warnings above it as
    // they happen, the line gone at the end, the summary and the failures named again in order. Without
    // (a pipe, TERM=dumb): not one control code, and the summary's list alone. Names are shown escaped.
    void compteRendu_data()
    {
        QTest::addColumn<bool>("enPlace");
        QTest::addColumn<QString>("erreurs");
        const QString efface = QStringLiteral("\r\033[K");
        const QString echec =
            QStringLiteral("a\\x1B[31m.qmb : Erreur n°1001 : L'archive ne peut pas être lue.\n");
        QTest::newRow("terminal") << true
                                  << QStringLiteral("[1/2] a\\x1B[31m.qmb : 1/4 boutons") + efface +
                                         QStringLiteral("[2/2] b.qmb : 2/2 boutons") + efface +
                                         QStringLiteral("b.qmb : Attention : sans titre\n") +
                                         QStringLiteral("[2/2] b.qmb : 2/2 boutons") + efface + echec +
                                         QStringLiteral("[2/2] b.qmb : 2/2 boutons") + efface +
                                         QStringLiteral("2 menus : 1 converti, 1 en échec.\n") + echec;
        QTest::newRow("tube") << false
                              << QStringLiteral(
                                     "b.qmb : Attention : sans titre\n2 menus : 1 converti, 1 en échec.\n") +
                                     echec;
    }
    void compteRendu()
    {
        QFETCH(bool, enPlace);
        QFETCH(QString, erreurs);
        QBuffer sortie;
        sortie.open(QIODevice::WriteOnly);
        QString texteErreurs;
        QTextStream fluxSortie(&sortie), fluxErreurs(&texteErreurs);
        CompteRendu compte({enPlace, false, true, 80, 2}, fluxSortie, fluxErreurs);
        std::vector<MenuLot> menus(2);
        menus[0].fichier = QStringLiteral("a\033[31m.qmb");
        menus[1].fichier = QStringLiteral("b.qmb");
        compte.progression(0, menus[0].fichier, 1, 4);
        compte.progression(1, menus[1].fichier, 2, 2);
        compte.avertissement(menus[1].fichier, QStringLiteral("sans titre"));
        menus[1].issue = MenuLot::Issue::Converti;
        menus[1].projet = QStringLiteral("/p/b/B.kel");
        menus[0].issue = MenuLot::Issue::Echec;
        menus[0].erreur = Erreur(Echec::ArchiveIllisible);
        compte.echec(menus[0].fichier, *menus[0].erreur);
        QCOMPARE(sortie.data(), QByteArray());
        compte.effacer();
        compte.projets(menus, false);
        compte.bilan(menus, false);
        QCOMPARE(sortie.data(), QByteArray("/p/b/B.kel\n"));
        QCOMPARE(texteErreurs, erreurs);
        if (!enPlace)
            QVERIFY(!texteErreurs.contains(u'\033') && !texteErreurs.contains(u'\r'));
    }

    // A single menu on a terminal: its project's path starts a line of its own, not the end of the line in
    // place. Both streams write to one device, as both reach one terminal.
    void compteRenduSeul()
    {
        QBuffer terminal;
        terminal.open(QIODevice::WriteOnly);
        QTextStream fluxSortie(&terminal), fluxErreurs(&terminal);
        CompteRendu compte({true, false, false, 80, 1}, fluxSortie, fluxErreurs);
        std::vector<MenuLot> menus(1);
        menus[0].fichier = QStringLiteral("a.qmb");
        compte.progression(0, menus[0].fichier, 4, 4);
        menus[0].issue = MenuLot::Issue::Converti;
        menus[0].projet = QStringLiteral("/p/a/A.kel");
        compte.projets(menus, false);
        compte.bilan(menus, false);
        QCOMPARE(terminal.data(), QByteArray("a.qmb : 4/4 boutons\r\033[K/p/a/A.kel\n"));
    }

    // A line updated in place never wraps: cut to the terminal's width.
    void compteRenduEtroit()
    {
        QString sortie, texteErreurs;
        QTextStream fluxSortie(&sortie), fluxErreurs(&texteErreurs);
        CompteRendu compte({true, false, false, 40, 1}, fluxSortie, fluxErreurs);
        compte.progression(0, QString(100, u'x'), 3, 9);
        QCOMPARE(texteErreurs.size(), 39);
    }

    // A tree in one command: each menu lands at the same place below the parent as below its argument;
    // clashing names, broken menus and a folder that holds another project are named, in order, and the
    // check, on the same tree, names the same menus with the same exit code and writes nothing.
    void arbreEtVerification()
    {
        QTemporaryDir dossier;
        const QString racine = dossier.filePath(QStringLiteral("menus"));
        const auto poser = [&](const QString &chemin, const QByteArray &contenu) {
            QDir().mkpath(QFileInfo(racine + u'/' + chemin).path());
            ecrireFichier(racine + u'/' + chemin, contenu);
        };
        QList<EntreeArchive> coupe = fabriquerMenu(DescriptionMenu{}).entrees;
        for (EntreeArchive &entree : coupe)
            if (entree.nom == "Clic.jpg")
                entree.contenu.chop(entree.contenu.size() / 3);
        poser(QStringLiteral("a.qmb"), menu(QStringLiteral("Racine"), 1));
        poser(QStringLiteral("c1/accueil.qmb"), menu(QStringLiteral("Un"), 2));
        poser(QStringLiteral("c1/sous/fin.QMB"), menu(QStringLiteral("Fin"), 1));
        poser(QStringLiteral("c2/accueil.qmb"), menu(QStringLiteral("Deux"), 2));
        poser(QStringLiteral("c2/casse.qmb"), "pas une archive");
        poser(QStringLiteral("c2/coupe.qmb"), fabriquerArchive(coupe));
        poser(QStringLiteral("c3/x.qmb"), menu(QStringLiteral("X"), 1));
        poser(QStringLiteral("c3/X.QMB"), menu(QStringLiteral("Xbis"), 1));
        poser(QStringLiteral("c4/pris.qmb"), menu(QStringLiteral("Pris"), 1));
        poser(QStringLiteral("c4/notes.txt"), "pas un menu");
        QVERIFY(QFile::link(racine + QStringLiteral("/c1"), racine + QStringLiteral("/lien")));
        const QString parent = dossier.filePath(QStringLiteral("parent"));
        QDir().mkpath(parent + QStringLiteral("/c4/pris"));
        ecrireFichier(parent + QStringLiteral("/c4/pris/Autre.kel"), "un autre projet");
        const QString rapport = dossier.filePath(QStringLiteral("rapport.csv"));
        const QStringList echecs = {
            QStringLiteral("c2/casse.qmb : Erreur n°1001 : "),
            QStringLiteral("c2/coupe.qmb : Erreur n°481 : "), QStringLiteral("c3/X.QMB : Erreur n°75 : "),
            QStringLiteral("c3/x.qmb : Erreur n°75 : "), QStringLiteral("c4/pris.qmb : Erreur n°75 : ")};
        const auto echecsDe = [&](const Execution &e) {
            QStringList lignes = e.erreurs.split(u'\n', Qt::SkipEmptyParts);
            lignes.removeFirst();
            QStringList debuts;
            for (const QString &ligne : lignes) {
                const qsizetype numero = ligne.indexOf(QStringLiteral(" : Erreur n°"));
                debuts
                    << ligne.left(ligne.indexOf(QStringLiteral(" : "), numero + 3) + 3).remove(racine + u'/');
            }
            return debuts;
        };

        const Arbre avant = arbre(dossier.path());
        const Execution verification =
            executer({QStringLiteral("--verifier"), QStringLiteral("-r"), QStringLiteral("-j2"),
                      QStringLiteral("-o"), parent, racine});
        QCOMPARE(verification.code, 1);
        QCOMPARE(echecsDe(verification), echecs);
        QVERIFY2(
            verification.erreurs.startsWith(QStringLiteral("9 menus vérifiés : 4 convertibles, 5 en échec.")),
            qPrintable(verification.erreurs));
        QCOMPARE(arbre(dossier.path()), avant);

        const Execution e =
            executer({QStringLiteral("-r"), QStringLiteral("--jobs=2"), QStringLiteral("--rapport"), rapport,
                      QStringLiteral("-o"), parent, racine});
        QCOMPARE(e.code, verification.code);
        QCOMPARE(echecsDe(e), echecs);
        QVERIFY2(e.erreurs.startsWith(QStringLiteral("9 menus : 4 convertis, 5 en échec.")),
                 qPrintable(e.erreurs));
        QCOMPARE(e.sortie, QStringList({parent + QStringLiteral("/a/Racine.kel"),
                                        parent + QStringLiteral("/c1/accueil/Un.kel"),
                                        parent + QStringLiteral("/c1/sous/fin/Fin.kel"),
                                        parent + QStringLiteral("/c2/accueil/Deux.kel")})
                                   .join(u'\n') +
                               u'\n');
        QVERIFY(!QFileInfo::exists(parent + QStringLiteral("/c3")));
        QVERIFY(!QFileInfo::exists(parent + QStringLiteral("/lien")));
        QCOMPARE(QDir(parent + QStringLiteral("/c4/pris")).entryList(QDir::Files),
                 QStringList{QStringLiteral("Autre.kel")});
        const QList<QByteArray> lignes = lireFichier(rapport).split('\n');
        QCOMPARE(lignes.size(), 1 + 9 + 1);
        QVERIFY(lignes.at(2).startsWith(racine.toUtf8() + "/c1/accueil.qmb,converti,"));
        QVERIFY(espacesRetires());
    }

    // Batch hygiene: a parent that cannot be made is said once, for the run and for its check; the same
    // file twice is a warning and one conversion.
    void hygieneDuLot()
    {
        QTemporaryDir dossier;
        const QString qmb = dossier.filePath(QStringLiteral("m.qmb"));
        ecrireFichier(qmb, menu(QStringLiteral("M"), 1));
        const QString autre = dossier.filePath(QStringLiteral("n.qmb"));
        ecrireFichier(autre, menu(QStringLiteral("N"), 1));
        ecrireFichier(dossier.filePath(QStringLiteral("fichier")), "pas un dossier");
        const QString impossible = dossier.filePath(QStringLiteral("fichier/parent"));
        for (const QStringList &mode : {QStringList(), QStringList{QStringLiteral("--verifier")}}) {
            const Execution e = executer(mode + QStringList{QStringLiteral("-o"), impossible, qmb, autre});
            QCOMPARE(e.code, 1);
            QCOMPARE(e.erreurs.count(u'\n'), 1);
            QVERIFY2(e.erreurs.startsWith(QStringLiteral("Erreur n°76 : ")) &&
                         e.erreurs.contains(QStringLiteral("n'est pas un dossier")),
                     qPrintable(e.erreurs));
        }

        const QString parent = dossier.filePath(QStringLiteral("parent"));
        const Execution e =
            executer({QStringLiteral("-o"), parent, qmb, dossier.path() + QStringLiteral("/./m.qmb")});
        QCOMPARE(e.code, 0);
        QCOMPARE(e.sortie, parent + QStringLiteral("/m/M.kel\n"));
        QVERIFY2(e.erreurs.contains(QStringLiteral("Attention : ")) &&
                     e.erreurs.contains(QStringLiteral("1 converti, 0 en échec, 1 donné deux fois")),
                 qPrintable(e.erreurs));
    }

    // A project path holding a line feed cannot be one line of the output: refused before anything is
    // written, unless -0 ends each path with a NUL byte.
    void cheminsAvecSautDeLigne()
    {
        QTemporaryDir dossier;
        const QString qmb = dossier.filePath(QStringLiteral("deux\nlignes.qmb"));
        ecrireFichier(qmb, menu(QStringLiteral("L"), 1));
        const QString parent = dossier.filePath(QStringLiteral("parent"));
        const Execution refus = executer({QStringLiteral("-o"), parent, qmb});
        QCOMPARE(refus.code, 1);
        QVERIFY2(refus.erreurs.contains(QStringLiteral("Erreur n°52 : ")) &&
                     refus.erreurs.contains(QStringLiteral("-0")) &&
                     refus.erreurs.contains(QStringLiteral("deux\\nlignes.qmb : ")),
                 qPrintable(refus.erreurs));
        QVERIFY(!QFileInfo::exists(parent));
        const Execution e = executer({QStringLiteral("-0"), QStringLiteral("-o"), parent, qmb});
        QCOMPARE(e.code, 0);
        QCOMPARE(e.sortie, parent + QStringLiteral("/deux\nlignes/L.kel") + QChar(0));
    }

    // The report: a header, one row per menu reached, RFC 4180 quoting of what needs it.
    void rapport()
    {
        std::vector<MenuLot> menus(3);
        menus[0].fichier = QStringLiteral("a,\"b\".qmb");
        menus[0].issue = MenuLot::Issue::Converti;
        menus[0].projet = QStringLiteral("/p/a/A.kel");
        menus[0].boutons = 4;
        menus[0].millisecondes = 12;
        menus[1].fichier = QStringLiteral("c.qmb");
        menus[1].issue = MenuLot::Issue::Echec;
        menus[1].erreur = Erreur(13, QStringLiteral("Ligne\nsuivante"));
        menus[2].fichier = QStringLiteral("pas atteint.qmb");
        QCOMPARE(rapportCsv(menus), QByteArray("menu,resultat,projet,erreur,message,boutons,millisecondes\r\n"
                                               "\"a,\"\"b\"\".qmb\",converti,/p/a/A.kel,,,4,12\r\n"
                                               "c.qmb,\xc3\xa9"
                                               "chec,,13,\"Ligne\nsuivante\",,0\r\n"));
    }
};

QTEST_MAIN(TestQmb2kel)
#include "test_qmb2kel.moc"
