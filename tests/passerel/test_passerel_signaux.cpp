// Passerel asked to end during a conversion (SIGTERM at a logout, SIGHUP when its terminal closes): the
// conversion ends as a failure, without a box, its workspace and temporary files removed, and the program
// ends by the signal. The window runs in a process of its own, started from this program with "--passerel"
// and driven there through real events; the signal comes from outside, as a session's end sends it.

#include "Banc.h"
#include "Essai.h"
#include "FinSurSignal.h"
#include "Form1.h"
#include "Menu.h"
#include "signaux/SignauxFin.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <cstring>

namespace {

const char ModePasserel[] = "--passerel";
const char ModeBoite[] = "--boite";
// Bitmaps cut before the signal comes.
constexpr int BitmapsAvantLaPause = 10;

QStringList contenu(const QString &dossier)
{
    return QDir(dossier).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Every box the window asks for, one line on standard output, for the test to read.
class BoiteJournal : public BoiteMessage
{
public:
    Reponse afficher(const DemandeMessage &demande) override
    {
        std::printf("boîte : %s\n", demande.texte.toUtf8().constData());
        std::fflush(stdout);
        return Reponse::Non;
    }
};

// A box that stays open until something closes it, as a real one waits for its user: it says so on
// standard output first.
class BoiteOuverte : public BoiteMessage
{
public:
    Reponse afficher(const DemandeMessage &demande) override
    {
        QDialog boite(demande.proprietaire);
        boite.setWindowTitle(demande.titre);
        boite.setModal(true);
        QTimer::singleShot(0, &boite, [] {
            std::puts("boîte ouverte");
            std::fflush(stdout);
        });
        boite.exec();
        return Reponse::Ok;
    }
};

// Holds the run at a status text of the cutting, once `avant` others went by: it says so on standard output,
// then waits for a line on standard input, so that the signal comes at a known point of the run.
class Pause : public QObject
{
public:
    explicit Pause(int avant) : m_avant(avant) {}

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override
    {
        const auto *ligne = qobject_cast<QLabel *>(objet);
        if (evenement->type() != QEvent::Paint || !ligne ||
            !ligne->text().startsWith(QStringLiteral("Découpage")) || ligne->text() == m_dernier)
            return false;
        m_dernier = ligne->text();
        if (m_avant-- == 0) {
            std::puts("découpage");
            std::fflush(stdout);
            // Whatever the answer, even none, the conversion goes on: the parent has seen it cutting.
            char reponse[2];
            if (std::fgets(reponse, sizeof reponse, stdin) == nullptr)
                return false;
        }
        return false;
    }

private:
    int m_avant;
    QString m_dernier;
};

// Passerel's window and its end, as the program runs them: the menu, the output folder and the project
// name typed, then "Valider" clicked.
int passerel(int argc, char *argv[], bool boiteOuverte)
{
    QApplication application(argc, argv);
    BoiteJournal journal;
    BoiteOuverte ouverte;
    BoiteMessage::installer(boiteOuverte ? static_cast<BoiteMessage *>(&ouverte) : &journal);
    Pause pause(BitmapsAvantLaPause);
    application.installEventFilter(&pause);
    Passerel::Form1 fenetre;
    fenetre.show();
    if (!QTest::qWaitForWindowActive(&fenetre))
        qWarning("the window was not activated");
    const char *champs[] = {"Text2", "Text3", "Text4"};
    for (int i = 0; i < 3; ++i) {
        auto *champ = controle<QLineEdit>(fenetre, champs[i]);
        QTest::mouseClick(champ, Qt::LeftButton);
        champ->selectAll();
        QTest::keyClicks(champ, QString::fromLocal8Bit(argv[2 + i]));
    }
    QTimer::singleShot(
        0, &fenetre, [&] { QTest::mouseClick(controle<QPushButton>(fenetre, "Command6"), Qt::LeftButton); });
    if (const int signal = executerJusquALaFin(fenetre))
        SignauxFin::terminer(signal);
    return 0;
}

} // namespace

class TestPasserelSignaux : public QObject
{
    Q_OBJECT

    QTemporaryDir m_bac;
    QString m_qmb, m_reference;

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(appelerExport(CHEMIN_CONVERGO, "DllRegisterServer"), 0);
        QCOMPARE(appelerExport(CHEMIN_DESARCHIVEUR, "DllRegisterServer"), 0);
        ecrireReglagesKEL(QString(), QString());
        DescriptionMenu description;
        description.boutons = 20;
        m_qmb = m_bac.filePath(QStringLiteral("Menu d'accueil.qmb"));
        ecrireFichier(m_qmb, fabriquerArchive(fabriquerMenu(description).entrees));
        // What a whole conversion writes, for the files a stopped one leaves.
        m_reference = m_bac.filePath(QStringLiteral("référence"));
        QProcess qmb2kel;
        qmb2kel.start(QString::fromUtf8(CHEMIN_QMB2KEL), {m_qmb, m_reference});
        QVERIFY(qmb2kel.waitForFinished(120000));
        QCOMPARE(qmb2kel.exitCode(), 0);
    }

    void signalPendantLaConversion_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void signalPendantLaConversion()
    {
        QFETCH(int, signal);
        QTemporaryDir essai;
        const QString tmp = essai.filePath(QStringLiteral("tmp"));
        const QString sorties = essai.filePath(QStringLiteral("sorties"));
        QVERIFY(QDir().mkpath(tmp) && QDir().mkpath(sorties));
        // The user's alone: used as it is.
        QVERIFY(QFile::setPermissions(tmp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        const QString projet = sorties + QStringLiteral("/Projet");

        QProcess fenetre;
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        environnement.insert(QStringLiteral("TMPDIR"), tmp);
        fenetre.setProcessEnvironment(environnement);
        fenetre.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        fenetre.start(QCoreApplication::applicationFilePath(),
                      {QString::fromLatin1(ModePasserel), m_qmb, sorties, QStringLiteral("Projet")});
        QVERIFY(fenetre.waitForStarted());
        QVERIFY(QTest::qWaitFor(
            [&] { return fenetre.canReadLine() || fenetre.state() == QProcess::NotRunning; }, 120000));
        QCOMPARE(fenetre.readLine(), QByteArray("découpage\n"));
        QCOMPARE(::kill(pid_t(fenetre.processId()), signal), 0);
        fenetre.write("\n");
        fenetre.closeWriteChannel();

        QVERIFY(fenetre.waitForFinished(60000));
        QCOMPARE(fenetre.exitStatus(), QProcess::CrashExit);
        QCOMPARE(fenetre.exitCode(), signal);
        QCOMPARE(QString::fromUtf8(fenetre.readAllStandardOutput()), QString());
        QCOMPARE(contenu(tmp), QStringList());
        // The bitmaps named before the signal stay, whole; nothing else is left, no project file.
        const QStringList laisses = contenu(projet);
        QVERIFY(laisses.size() >= BitmapsAvantLaPause);
        QVERIFY(contenu(m_reference).size() > laisses.size());
        for (const QString &fichier : laisses) {
            QVERIFY2(fichier.endsWith(QStringLiteral(".bmp")), qPrintable(fichier));
            QVERIFY2(lireFichier(projet + u'/' + fichier) == lireFichier(m_reference + u'/' + fichier),
                     qPrintable(fichier));
        }
    }

    // An error box open when the signal comes (a menu that is not there): it closes, and Passerel ends
    // by the signal at once, leaving nothing in its temporary folder.
    void signalBoiteOuverte_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << SIGTERM;
        QTest::newRow("SIGHUP") << SIGHUP;
    }
    void signalBoiteOuverte()
    {
        QFETCH(int, signal);
        QTemporaryDir essai;
        const QString tmp = essai.filePath(QStringLiteral("tmp"));
        const QString sorties = essai.filePath(QStringLiteral("sorties"));
        QVERIFY(QDir().mkpath(tmp) && QDir().mkpath(sorties));
        QVERIFY(QFile::setPermissions(tmp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));

        QProcess fenetre;
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        environnement.insert(QStringLiteral("TMPDIR"), tmp);
        fenetre.setProcessEnvironment(environnement);
        fenetre.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        fenetre.start(QCoreApplication::applicationFilePath(),
                      {QString::fromLatin1(ModeBoite), essai.filePath(QStringLiteral("absent.qmb")), sorties,
                       QStringLiteral("Projet")});
        QVERIFY(fenetre.waitForStarted());
        QVERIFY(QTest::qWaitFor(
            [&] { return fenetre.canReadLine() || fenetre.state() == QProcess::NotRunning; }, 120000));
        QCOMPARE(fenetre.readLine(), QByteArray("boîte ouverte\n"));
        QElapsedTimer chrono;
        chrono.start();
        QCOMPARE(::kill(pid_t(fenetre.processId()), signal), 0);
        QVERIFY(fenetre.waitForFinished(60000));
        const qint64 ms = chrono.elapsed();
        qInfo("du signal à la fin : %lld ms", ms);
        QVERIFY2(ms <= 3000, "ends at once, even on a loaded machine");
        QCOMPARE(fenetre.exitStatus(), QProcess::CrashExit);
        QCOMPARE(fenetre.exitCode(), signal);
        QCOMPARE(contenu(tmp), QStringList());
    }
};

int main(int argc, char *argv[])
{
    if (argc == 5 && (std::strcmp(argv[1], ModePasserel) == 0 || std::strcmp(argv[1], ModeBoite) == 0))
        return passerel(argc, argv, std::strcmp(argv[1], ModeBoite) == 0);
    QApplication application(argc, argv);
    TestPasserelSignaux essai;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&essai, argc, argv);
}

#include "test_passerel_signaux.moc"
