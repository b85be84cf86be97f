#include "Actions.h"

#include "composants/Fabrique.h"
#include "erreurs/CausesSysteme.h"
#include "fichiers/NomsLocaux.h"
#include "lib_tKEL.h"
#include "temporaire/DossierDeLaSeconde.h"
#include "temporaire/DossierTemporaire.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

QString RepTempExe()
{
    return DossierDeLaSeconde::chemin(dossierTemporaire(), DossierDeLaSeconde::secondesDepuisMinuit(),
                                      QStringLiteral("tmpexe"));
}

namespace {

void creerDossier(const QString &chemin, Dossier role)
{
    if (::mkdir(octetsDuNom(chemin).constData(), role == Dossier::Temporaire ? 0700 : 0777) == 0)
        return;
    const int cause = errno;
    if (cause == EEXIST && role == Dossier::Projet)
        throw Erreur(
            echecDe(cause),
            QStringLiteral("Le dossier du projet %1 existe déjà : c'est peut-être celui d'une conversion "
                           "qui a échoué. Choisissez un autre nom de projet, ou supprimez ce dossier "
                           "avant de valider à nouveau.")
                .arg(citer(QDir::cleanPath(chemin))));
    // A missing or closed parent is named, not the folder that was to be made in it.
    const Echec echec = echecDe(cause);
    if (echec == Echec::CheminIntrouvable || echec == Echec::PermissionRefusee)
        throw erreurSysteme(cause, QStringLiteral("En créant un dossier dans"),
                            QFileInfo(QDir::cleanPath(chemin)).path());
    throw erreurSysteme(cause, QStringLiteral("En créant le dossier"), chemin);
}

// As QProcess::startDetached, but by bytes: a project path that is not UTF-8 reaches KEL whole. KEL is
// started by a child that ends at once, so that it belongs to init and never waits as a zombie of ours;
// the pipe, closed by a successful exec, carries the error number of a failed one. Between fork and exec
// only async-signal-safe calls: the window has threads. 0 once started, else the system's error number.
int demarrerDetache(std::vector<QByteArray> arguments)
{
    std::vector<char *> argv;
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int tube[2];
    if (::pipe2(tube, O_CLOEXEC) != 0)
        return errno;
    const pid_t enfant = ::fork();
    if (enfant == 0) {
        const pid_t kel = ::fork();
        if (kel == 0)
            ::execvp(argv.front(), argv.data());
        if (kel <= 0) {
            const int cause = errno;
            const ssize_t ecrit = ::write(tube[1], &cause, sizeof cause);
            ::_exit(ecrit == sizeof cause ? 1 : 2);
        }
        ::_exit(0);
    }
    const int causeFork = errno;
    ::close(tube[1]);
    int cause = 0;
    ssize_t lu = -1;
    if (enfant > 0) {
        while ((lu = ::read(tube[0], &cause, sizeof cause)) < 0 && errno == EINTR) {
        }
        while (::waitpid(enfant, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    ::close(tube[0]);
    if (enfant < 0)
        return causeFork;
    if (lu == 0)
        return 0;
    return lu == sizeof cause && cause != 0 ? cause : EIO;
}

QString convertirAvecConvergo(const QString &fichierQmb, const QString &dossier)
{
    Ref<_tKEL> kel = Fabrique::creer<_tKEL>(QString::fromLatin1(CLSID_tKEL));
    QString copieQmb = fichierQmb;
    QString sortie = dossier;
    return kel->Convergo(copieQmb, sortie);
}

} // namespace

QString convertirDansNouveauDossier(const QString &fichierQmb, const QString &dossier, Dossier role)
{
    creerDossier(dossier, role);
    return convertirAvecConvergo(fichierQmb, dossier);
}

void lancerKEL(const QString &cheminKEL, const QString &projet)
{
    if (const int cause = demarrerDetache({octetsDuNom(cheminKEL), octetsDuNom(projet)}))
        throw erreurSysteme(cause, QStringLiteral("En lançant KEL"), cheminKEL);
}
