#include "Actions.h"

#include "composants/Fabrique.h"
#include "erreurs/CausesSysteme.h"
#include "fichiers/DossierDeLaSeconde.h"
#include "fichiers/NomsLocaux.h"
#include "lib_tKEL.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

QString RepTempExe()
{
    return DossierDeLaSeconde::chemin(DossierDeLaSeconde::secondesDepuisMinuit(), QStringLiteral("tmpexe"));
}

namespace {

void creerDossier(const QString &chemin, Acces acces)
{
    if (::mkdir(octetsDuNom(chemin).constData(), acces == Acces::Prive ? 0700 : 0777) == 0)
        return;
    const int cause = errno;
    // A missing or closed parent is named, not the folder that was to be made in it.
    const Echec echec = echecDe(cause);
    if (echec == Echec::CheminIntrouvable || echec == Echec::PermissionRefusee)
        throw erreurSysteme(cause, QStringLiteral("En créant un dossier dans"),
                            QFileInfo(QDir::cleanPath(chemin)).path());
    throw erreurSysteme(cause, QStringLiteral("En créant le dossier"), chemin);
}

// As QProcess::startDetached, but by bytes: a project path that is not UTF-8 reaches KEL whole. A child
// starts KEL and ends at once, so that KEL belongs to init and never waits as a zombie of ours.
bool demarrerDetache(std::vector<QByteArray> arguments)
{
    std::vector<char *> argv;
    for (QByteArray &argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int tube[2];
    if (::pipe2(tube, O_CLOEXEC) != 0)
        return false;
    const pid_t enfant = ::fork();
    if (enfant == 0) {
        pid_t kel = 0;
        const int resultat = ::posix_spawnp(&kel, argv.front(), nullptr, nullptr, argv.data(), environ);
        const ssize_t ecrit = ::write(tube[1], &resultat, sizeof resultat);
        ::_exit(ecrit == sizeof resultat ? 0 : 1);
    }
    ::close(tube[1]);
    int resultat = -1;
    const bool lu = enfant > 0 && ::read(tube[0], &resultat, sizeof resultat) == sizeof resultat;
    ::close(tube[0]);
    if (enfant > 0)
        while (::waitpid(enfant, nullptr, 0) < 0 && errno == EINTR) {
        }
    return lu && resultat == 0;
}

QString convertirAvecConvergo(const QString &fichierQmb, const QString &dossier)
{
    Ref<_tKEL> kel = Fabrique::creer<_tKEL>(QString::fromLatin1(CLSID_tKEL));
    QString copieQmb = fichierQmb;
    QString sortie = dossier;
    return kel->Convergo(copieQmb, sortie);
}

} // namespace

QString convertirDansNouveauDossier(const QString &fichierQmb, const QString &dossier, Acces acces)
{
    creerDossier(dossier, acces);
    return convertirAvecConvergo(fichierQmb, dossier);
}

void lancerKEL(const QString &cheminKEL, const QString &projet)
{
    if (!demarrerDetache({octetsDuNom(cheminKEL), octetsDuNom(projet)}))
        throw Erreur(Echec::FichierIntrouvable,
                     QStringLiteral("KEL ne peut pas être lancé : %1.").arg(citer(cheminKEL)));
}
