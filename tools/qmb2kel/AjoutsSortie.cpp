#include "AjoutsSortie.h"

#include "erreurs/Catalogue.h"
#include "erreurs/Erreur.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Every kind of entry but folders: a link or a special file this run did not make is not its to remove.
constexpr QDir::Filters Fichiers = QDir::Files | QDir::Hidden | QDir::System;

} // namespace

AjoutsSortie::AjoutsSortie(const QString &dossier)
    : m_dossier(QDir::cleanPath(QFileInfo(dossier).absoluteFilePath()))
{
    for (QString chemin = m_dossier; !QFileInfo::exists(chemin) && chemin != QFileInfo(chemin).path();
         chemin = QFileInfo(chemin).path())
        m_crees.prepend(chemin);
    if (!QDir().mkpath(m_dossier)) {
        // The destructor does not run for an object never made: undo here what mkpath made.
        for (auto cree = m_crees.crbegin(); cree != m_crees.crend(); ++cree)
            QDir().rmdir(*cree);
        throw Erreur(Echec::CheminIntrouvable,
                     QStringLiteral("Le dossier de sortie %1 ne peut pas être créé.").arg(citer(dossier)));
    }
    const QStringList avant = QDir(m_dossier).entryList(Fichiers);
    m_avant = QSet<QString>(avant.cbegin(), avant.cend());
}

AjoutsSortie::~AjoutsSortie()
{
    if (m_garder)
        return;
    QDir dossier(m_dossier);
    for (const QString &nom : dossier.entryList(Fichiers))
        if (!m_avant.contains(nom))
            dossier.remove(nom);
    // Only while empty: a file put there by another program meanwhile keeps its folder.
    for (auto cree = m_crees.crbegin(); cree != m_crees.crend(); ++cree)
        if (!QDir().rmdir(*cree))
            break;
}
