#include "EcritureAtomique.h"

#include "erreurs/Erreur.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

[[noreturn]] void echouer(const QSaveFile &fichier, const QString &chemin)
{
    const QFileInfo info(chemin);
    if (!QFileInfo(info.path()).isDir())
        throw Erreur(Echec::CheminIntrouvable, info.path());
    if (fichier.error() == QFileDevice::ResourceError)
        throw Erreur(Echec::DisquePlein, chemin);
    if (fichier.error() == QFileDevice::OpenError || !QFileInfo(info.path()).isWritable())
        throw Erreur(Echec::PermissionRefusee, chemin);
    throw Erreur(Echec::ErreurEntreeSortie, QStringLiteral("%1 : %2").arg(chemin, fichier.errorString()));
}

QSaveFile &ouvrir(QSaveFile &fichier, const QString &chemin)
{
    // Without any write permission bit the file counts as read-only, even for root, who may write it.
    const QFileInfo cible(chemin);
    const bool lectureSeule =
        !cible.isWritable() ||
        !(cible.permissions() & (QFile::WriteOwner | QFile::WriteGroup | QFile::WriteOther));
    if (cible.exists() && (!cible.isFile() || lectureSeule))
        throw Erreur(Echec::PermissionRefusee, QStringLiteral("%1 est protégé en écriture.").arg(chemin));
    if (!fichier.open(QIODevice::WriteOnly))
        echouer(fichier, chemin);
    return fichier;
}

void valider(QSaveFile &fichier, const QString &chemin)
{
    if (!fichier.commit())
        echouer(fichier, chemin);
}

} // namespace

void ecrireAtomiquement(const QString &chemin, const QByteArray &contenu)
{
    QSaveFile fichier(chemin);
    if (ouvrir(fichier, chemin).write(contenu) != contenu.size())
        echouer(fichier, chemin);
    valider(fichier, chemin);
}

void copierAtomiquement(const QString &source, const QString &destination)
{
    QFile entree(source);
    if (!entree.open(QIODevice::ReadOnly))
        throw Erreur(Echec::FichierIntrouvable, source);
    QSaveFile sortie(destination);
    ouvrir(sortie, destination);
    constexpr qint64 Bloc = 1 << 20;
    QByteArray tampon(Bloc, Qt::Uninitialized);
    for (;;) {
        const qint64 lus = entree.read(tampon.data(), Bloc);
        if (lus < 0)
            throw Erreur(Echec::ErreurEntreeSortie,
                         QStringLiteral("%1 : %2").arg(source, entree.errorString()));
        if (lus == 0)
            break;
        if (sortie.write(tampon.constData(), lus) != lus)
            echouer(sortie, destination);
    }
    valider(sortie, destination);
}
