// What the system refuses, brought about for real, and told with the catalogue's number and the cause in
// French: a full disk, a closed output, a program that cannot be run, a folder that may not be made or
// is read-only, a folder given for a menu, a path too long for the system.

#include "Actions.h"
#include "Essai.h"
#include "composants/Registre.h"
#include "erreurs/Erreur.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <optional>

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Provokes refusals by the operating system and checks how the program reports each one. A table
// pairs each Cas with the expected error number and cause, and one test function sets up the
// condition, obtains an Erreur and compares the two. The Erreur comes either from the standard
// error of a launched qmb2kel process or from an exception caught inside the test process.
// Conditions that need a mount, or a particular behaviour of /sys, skip their row where the
// machine cannot provide them.
enum class Cas
{
    SortiePleine,
    SortieFermee,
    KelIntrouvable,
    KelNonExecutable,
    KelDossier,
    KelNomTropLong,
    RegistreSousSys,
    RegistreFichierEnTravers,
    RegistreLectureSeule,
    RegistreDisquePlein,
    MenuDossier,
    DossierTemporaireTropLong,
};

// A tmpfs of its own, `options` as mount(8) takes them; nullopt where none can be mounted here.
std::optional<QString> monter(const QString &dossier, unsigned long drapeaux, const char *options)
{
    // Mounting needs root, so other users get nullopt before anything is created. The mount point
    // must exist before mount is called.
    if (::geteuid() != 0 || !QDir().mkpath(dossier) ||
        ::mount("tmpfs", QFile::encodeName(dossier).constData(), "tmpfs", drapeaux, options) != 0)
        return std::nullopt;
    return dossier;
}

// The last line qmb2kel writes on standard error, as Erreur; the number is -1 when the line is none.
Erreur lancerQmb2kel(const QStringList &arguments, const QString &sortie = QStringLiteral("/dev/null"),
                     const QString &temporaire = {})
{
    QProcess qmb2kel;
    // The child gets a copy of the whole environment with TMPDIR changed, because
    // setProcessEnvironment replaces everything it would have inherited.
    if (!temporaire.isEmpty()) {
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        environnement.insert(QStringLiteral("TMPDIR"), temporaire);
        qmb2kel.setProcessEnvironment(environnement);
    }
    // An empty `sortie` means a closed output, not a discarded one: the modifier runs in the child
    // before the program starts, so the test keeps its own standard output.
    if (sortie.isEmpty())
        qmb2kel.setChildProcessModifier([] { ::close(STDOUT_FILENO); });
    else
        qmb2kel.setStandardOutputFile(sortie);
    qmb2kel.start(QStringLiteral(CHEMIN_QMB2KEL), arguments);
    qmb2kel.waitForFinished(60000);
    // Splitting an empty text still yields one empty element, so constLast is valid even when the
    // program wrote nothing.
    const QString ligne =
        QString::fromUtf8(qmb2kel.readAllStandardError()).trimmed().split(u'\n').constLast();
    const QString entete = QStringLiteral("Erreur n°");
    const qsizetype deuxPoints = ligne.indexOf(QStringLiteral(" : "));
    if (!ligne.startsWith(entete) || deuxPoints < 0)
        return Erreur(-1, ligne);
    // For "Erreur n°12 : texte", the header takes 9 characters and " : " is found at 11, so the
    // number is read from 2 characters at 9 and the description starts at 14.
    return Erreur(ligne.mid(entete.size(), deuxPoints - entete.size()).toInt(), ligne.mid(deuxPoints + 3));
}

// Turns a thrown Erreur into a return value. An action that throws nothing gives number 0 and a
// text that matches no expected cause, so a missing refusal fails the row.
Erreur refusDe(const std::function<void()> &action)
{
    try {
        action();
    } catch (const Erreur &erreur) {
        return erreur;
    }
    return Erreur(0, QStringLiteral("aucun refus"));
}

Erreur inscrireSous(const QString &configuration)
{
    // This changes the environment of the test process itself and outlasts the call; the scope
    // guard in refus() puts the earlier value back.
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(configuration));
    return refusDe([] {
        Registre::inscrire({QStringLiteral("{00000000-0000-0000-0000-000000000001}")},
                           QStringLiteral("/usr/lib/essai.so"));
    });
}

} // namespace

class TestRefus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void refus_data()
    {
        QTest::addColumn<int>("cas");
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("cause");
        // Both enums travel through the table as int; refus() casts them back, and uses the number
        // again to look up the catalogue's description.
        const auto ligne = [](const char *nom, Cas cas, Echec echec, const char *cause) {
            QTest::newRow(nom) << int(cas) << int(echec) << QString::fromUtf8(cause);
        };
        ligne("sortie standard pleine", Cas::SortiePleine, Echec::DisquePlein, "le disque est plein");
        ligne("sortie standard fermée", Cas::SortieFermee, Echec::ErreurEntreeSortie,
              "le descripteur est fermé");
        ligne("KEL introuvable", Cas::KelIntrouvable, Echec::CheminIntrouvable, "il est introuvable");
        ligne("KEL sans droit d'exécution", Cas::KelNonExecutable, Echec::PermissionRefusee,
              "permission refusée");
        ligne("KEL est un dossier", Cas::KelDossier, Echec::PermissionRefusee, "permission refusée");
        ligne("KEL au nom trop long", Cas::KelNomTropLong, Echec::NomFichierIncorrect,
              "le nom ou le chemin est trop long");
        ligne("registre sous /sys", Cas::RegistreSousSys, Echec::PermissionRefusee, "permission refusée");
        ligne("registre derrière un fichier", Cas::RegistreFichierEnTravers, Echec::CheminIntrouvable,
              "ce n'est pas un dossier");
        ligne("registre en lecture seule", Cas::RegistreLectureSeule, Echec::PermissionRefusee,
              "le disque est en lecture seule");
        ligne("registre sur un disque plein", Cas::RegistreDisquePlein, Echec::DisquePlein,
              "le disque est plein");
        ligne("un dossier pour menu", Cas::MenuDossier, Echec::AccesChemin, "c'est un dossier");
        ligne("dossier temporaire de 4 075 octets", Cas::DossierTemporaireTropLong,
              Echec::NomFichierIncorrect, "le nom ou le chemin est trop long");
    }
    void refus()
    {
        QFETCH(int, cas);
        QFETCH(int, numero);
        QFETCH(QString, cause);
        // Declared before the guards, so it is destroyed after them: the tmpfs is detached before
        // the temporary folder is deleted.
        QTemporaryDir dossier;
        const QString exemple = QStringLiteral(CHEMIN_EXEMPLE);
        const QString sortie = dossier.filePath(QStringLiteral("sortie"));
        const QByteArray configuration = qgetenv("XDG_CONFIG_HOME");
        const auto retablir = qScopeGuard([&] { qputenv("XDG_CONFIG_HOME", configuration); });
        std::optional<QString> disque;
        // QVERIFY and QSKIP return from the function early, so unmounting is left to a guard.
        // MNT_DETACH detaches the mount even if something still uses it.
        const auto demonter = qScopeGuard([&] {
            if (disque)
                ::umount2(QFile::encodeName(*disque).constData(), MNT_DETACH);
        });
        Erreur erreur(0, {});
        switch (Cas(cas)) {
        case Cas::SortiePleine:
            // Every write to /dev/full fails with ENOSPC, so no real disk has to be filled.
            erreur = lancerQmb2kel({exemple, sortie}, QStringLiteral("/dev/full"));
            break;
        case Cas::SortieFermee:
            erreur = lancerQmb2kel({exemple, sortie}, QString());
            break;
        case Cas::KelIntrouvable:
            erreur = refusDe([&] { lancerKEL(dossier.filePath(QStringLiteral("absent/KEL")), sortie); });
            break;
        case Cas::KelNonExecutable: {
            const QString programme = dossier.filePath(QStringLiteral("KEL"));
            ecrireFichier(programme, "#!/bin/sh\n");
            // With no execute bit set for anyone, even root is refused execution, so this row also
            // holds in the root runs that the mount rows need.
            QVERIFY(QFile::setPermissions(programme, QFile::ReadOwner | QFile::WriteOwner));
            erreur = refusDe([&] { lancerKEL(programme, sortie); });
            break;
        }
        case Cas::KelDossier:
            erreur = refusDe([&] { lancerKEL(dossier.path(), sortie); });
            break;
        case Cas::KelNomTropLong:
            // A single name of 300 characters exceeds the 255 bytes that usual Linux file systems
            // allow.
            erreur = refusDe([&] { lancerKEL(dossier.filePath(QString(300, u'k')), sortie); });
            break;
        case Cas::RegistreSousSys:
            // Read-only in some containers, where it refuses as a read-only disk instead.
            if (::mkdir("/sys/kernel/passerel-essai", 0700) == 0 || errno != EPERM)
                QSKIP("/sys ne refuse pas ici la création d'un dossier par EPERM");
            erreur = inscrireSous(QStringLiteral("/sys/kernel/passerel-essai"));
            break;
        case Cas::RegistreFichierEnTravers:
            // A regular file stands where a parent folder is needed, so the path fails with
            // ENOTDIR rather than as a missing one.
            ecrireFichier(dossier.filePath(QStringLiteral("fichier")), "pas un dossier");
            erreur = inscrireSous(dossier.filePath(QStringLiteral("fichier/configuration")));
            break;
        case Cas::RegistreLectureSeule:
            // Root bypasses permission bits but not a read-only mount, hence a tmpfs rather than a
            // folder with its write permission removed.
            disque = monter(dossier.filePath(QStringLiteral("lecture-seule")), MS_RDONLY, "size=64k");
            if (!disque)
                QSKIP("un tmpfs ne se monte pas ici (il faut être root)");
            erreur = inscrireSous(*disque + QStringLiteral("/configuration"));
            break;
        case Cas::RegistreDisquePlein: {
            disque = monter(dossier.filePath(QStringLiteral("plein")), 0, "size=64k");
            if (!disque)
                QSKIP("un tmpfs ne se monte pas ici (il faut être root)");
            // Created while there is still room, so the folder already exists once the disk is
            // full.
            QVERIFY(QDir().mkpath(*disque + QStringLiteral("/passerel")));
            QFile remplissage(*disque + QStringLiteral("/remplissage"));
            QVERIFY(remplissage.open(QIODevice::WriteOnly));
            const QByteArray bloc(4096, 'r');
            // Flushing after each block sends it to the kernel, so the loop sees the refusal as it
            // happens. With 4096-byte pages, 64k holds at most 16 blocks.
            while (remplissage.write(bloc) == bloc.size() && remplissage.flush()) {
            }
            erreur = inscrireSous(*disque);
            break;
        }
        case Cas::MenuDossier: {
            const QString menu = dossier.filePath(QStringLiteral("menu.qmb"));
            QVERIFY(QDir().mkpath(menu));
            erreur = lancerQmb2kel({menu, sortie});
            break;
        }
        case Cas::DossierTemporaireTropLong: {
            // Long enough that a name in the private folder made there passes the system's bound.
            QString temporaire = dossier.path();
            // Each turn adds 251 characters, so the loop ends between 3819 and 4069. From a
            // 22-character path, 16 turns give 4038.
            while (temporaire.size() < 4075 - 256)
                temporaire += u'/' + QString(250, u't');
            // The last component brings the total to exactly 4075: after 4038, a slash and 36
            // letters. It is always 5 to 255 letters long, which remains a valid name.
            temporaire += u'/' + QString(4075 - temporaire.size() - 1, u'u');
            // The system's limit counts bytes while the loop counts characters; this confirms that
            // they agree. At 4075 the folder itself can still be created under the 4096-byte
            // bound, which includes the final null.
            QCOMPARE(QFile::encodeName(temporaire).size(), 4075);
            QVERIFY(QDir().mkpath(temporaire));
            erreur = lancerQmb2kel({exemple, sortie}, QStringLiteral("/dev/null"), temporaire);
            break;
        }
        }
        QVERIFY2(erreur.numero() == numero, qPrintable(erreur.enLigne()));
        // Only the beginning and the end of the description are fixed, leaving the middle free to
        // name the path or program concerned.
        QVERIFY2(erreur.description().startsWith(descriptionDe(Echec(numero))),
                 qPrintable(erreur.description()));
        QVERIFY2(erreur.description().endsWith(QStringLiteral(" : ") + cause + u'.'),
                 qPrintable(erreur.description()));
    }
};

// The .moc include that follows is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestRefus)
#include "test_refus.moc"
