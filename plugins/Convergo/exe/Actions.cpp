#include "Actions.h"

#include "composants/Fabrique.h"
#include "erreurs/CausesSysteme.h"
#include "fichiers/DossierDeLaSeconde.h"
#include "lib_tKEL.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>

#include <sys/stat.h>

QString RepTempExe()
{
    return DossierDeLaSeconde::chemin(DossierDeLaSeconde::secondesDepuisMinuit(), QStringLiteral("tmpexe"));
}

namespace {

void creerDossier(const QString &chemin, Acces acces)
{
    if (::mkdir(QFile::encodeName(chemin).constData(), acces == Acces::Prive ? 0700 : 0777) == 0)
        return;
    const int cause = errno;
    // A missing or closed parent is named, not the folder that was to be made in it.
    const Echec echec = echecDe(cause);
    if (echec == Echec::CheminIntrouvable || echec == Echec::PermissionRefusee)
        throw erreurSysteme(cause, QStringLiteral("En créant un dossier dans"),
                            QFileInfo(QDir::cleanPath(chemin)).path());
    throw erreurSysteme(cause, QStringLiteral("En créant le dossier"), chemin);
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
    if (!QProcess::startDetached(cheminKEL, {projet}))
        throw Erreur(Echec::FichierIntrouvable,
                     QStringLiteral("KEL ne peut pas être lancé : %1.").arg(citer(cheminKEL)));
}
