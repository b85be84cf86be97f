#include "Actions.h"

#include "composants/Fabrique.h"
#include "erreurs/Erreur.h"
#include "fichiers/DossierDeLaSeconde.h"
#include "lib_tKEL.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

QString RepTempExe()
{
    return DossierDeLaSeconde::chemin(DossierDeLaSeconde::secondesDepuisMinuit(), QStringLiteral("tmpexe"));
}

void creerDossier(const QString &chemin)
{
    if (QDir().mkdir(chemin))
        return;
    const QFileInfo dossier(QDir::cleanPath(chemin));
    if (dossier.exists())
        throw Erreur(Echec::AccesChemin, QStringLiteral("Le dossier « %1 » existe déjà.").arg(chemin));
    if (!QFileInfo(dossier.path()).isDir())
        throw Erreur(Echec::CheminIntrouvable,
                     QStringLiteral("Le dossier « %1 » n'existe pas.").arg(dossier.path()));
    throw Erreur(Echec::AccesChemin, QStringLiteral("Le dossier « %1 » ne peut pas être créé.").arg(chemin));
}

QString convertirAvecConvergo(const QString &fichierQmb, const QString &dossier)
{
    Ref<_tKEL> kel = Fabrique::creer<_tKEL>(QString::fromLatin1(CLSID_tKEL));
    QString copieQmb = fichierQmb;
    QString sortie = dossier;
    return kel->Convergo(copieQmb, sortie);
}

void lancerKEL(const QString &cheminKEL, const QString &projet)
{
    if (!QProcess::startDetached(cheminKEL, {projet}))
        throw Erreur(Echec::FichierIntrouvable,
                     QStringLiteral("KEL ne peut pas être lancé : « %1 ».").arg(cheminKEL));
}
