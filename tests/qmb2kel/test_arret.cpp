// Signals and other writers during a run: what stays and what goes, and how qmb2kel ends.

#include "Arret.h"
#include "CompteRendu.h"
#include "ConversionFichier.h"
#include "Essai.h"
#include "Lancement.h"
#include "Lot.h"
#include "MenuLot.h"
#include "Rapport.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QIODevice>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <cerrno>
#include <csignal>
#include <iterator>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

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

class TestArret : public QObject
{
    Q_OBJECT

private Q_SLOTS:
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
        CompteRendu compteRendu({true, false, true, [] { return 1000; }, 2, false, horlogeALaSeconde()},
                                fluxSortie, fluxTerminal);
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
};

QTEST_MAIN(TestArret)
#include "test_arret.moc"
