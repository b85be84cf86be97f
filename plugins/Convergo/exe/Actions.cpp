#include "Actions.h"

#include "composants/Fabrique.h"
#include "erreurs/Catalogue.h"
#include "erreurs/Erreur.h"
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
    const QString parent = QFileInfo(QDir::cleanPath(chemin)).path();
    switch (cause) {
    case EEXIST:
        throw Erreur(Echec::AccesChemin, QStringLiteral("Le dossier %1 existe déjà.").arg(citer(chemin)));
    case ENOENT:
    case ENOTDIR:
        throw Erreur(Echec::CheminIntrouvable,
                     QStringLiteral("Le dossier %1 n'existe pas.").arg(citer(parent)));
    case EACCES:
    case EPERM:
    case EROFS:
        throw Erreur(
            Echec::PermissionRefusee,
            QStringLiteral("Vous n'avez pas le droit de créer un dossier dans %1.").arg(citer(parent)));
    default:
        throw Erreur(Echec::AccesChemin,
                     QStringLiteral("Le dossier %1 ne peut pas être créé.").arg(citer(chemin)));
    }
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
    QString projet;
    try {
        projet = convertirAvecConvergo(fichierQmb, dossier);
    } catch (const Erreur &) {
        QDir().rmdir(dossier);
        throw;
    }
    if (projet.isEmpty())
        QDir().rmdir(dossier);
    return projet;
}

void lancerKEL(const QString &cheminKEL, const QString &projet)
{
    if (!QProcess::startDetached(cheminKEL, {projet}))
        throw Erreur(Echec::FichierIntrouvable,
                     QStringLiteral("KEL ne peut pas être lancé : %1.").arg(citer(cheminKEL)));
}
