#include "Lot.h"

#include "ConversionFichier.h"
#include "erreurs/Erreur.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTextStream>

CompteRendu::CompteRendu(bool terminal, QTextStream &sortie, QTextStream &erreurs)
    : m_terminal(terminal), m_sortie(sortie), m_erreurs(erreurs)
{
}

void CompteRendu::debut(qsizetype rang, qsizetype total, const QString &fichier)
{
    // Flushed at once: the conversion's own status texts go through stdio.
    if (m_terminal)
        m_erreurs << u'[' << rang << u'/' << total << QStringLiteral("] ") << fichier << Qt::endl;
}

void CompteRendu::reussite(const QString &projet)
{
    m_sortie << projet << Qt::endl;
}

void CompteRendu::echec(const QString &fichier, const Erreur &erreur)
{
    m_erreurs << fichier << QStringLiteral(" : ") << erreur.enLigne() << Qt::endl;
}

QString nomDossierProjet(const QString &fichierQmb)
{
    // Cleaned first, so that "..", "." or a trailing "/" never name a folder outside the parent.
    const QString nom = QFileInfo(QDir::cleanPath(QFileInfo(fichierQmb).absoluteFilePath())).fileName();
    const QString extension = QStringLiteral(".qmb");
    if (nom.size() > extension.size() && nom.endsWith(extension, Qt::CaseInsensitive))
        return nom.chopped(extension.size());
    return nom;
}

namespace {

QString convertirDans(const QString &fichier, const QString &dossier)
{
    const bool existait = QFileInfo::exists(dossier);
    try {
        return convertirFichier(fichier, dossier);
    } catch (...) {
        // Only an empty folder made by this run goes: a failure leaves no trace among the projects.
        if (!existait)
            QDir().rmdir(dossier);
        throw;
    }
}

} // namespace

bool convertirLot(const QStringList &fichiers, const QString &parent, CompteRendu &compteRendu)
{
    const QDir dossierParent(QFileInfo(parent).absoluteFilePath());
    // By name, and by real path once the folder exists: a link or a case-blind disk may give two names
    // to one folder.
    QHash<QString, QString> proprietaires;
    bool toutConverti = true;
    for (qsizetype i = 0; i < fichiers.size(); ++i) {
        const QString &fichier = fichiers.at(i);
        compteRendu.debut(i + 1, fichiers.size(), fichier);
        try {
            const QString nom = nomDossierProjet(fichier);
            if (nom.isEmpty())
                throw Erreur(Echec::NomFichierIncorrect,
                             QStringLiteral("« %1 » ne nomme pas un fichier.").arg(fichier));
            const QString dossier = dossierParent.filePath(nom);
            const QString reel = QFileInfo(dossier).canonicalFilePath();
            for (const QString &cle : {nom, reel})
                if (const auto proprietaire = proprietaires.constFind(cle);
                    !cle.isEmpty() && proprietaire != proprietaires.cend())
                    throw Erreur(Echec::AccesChemin,
                                 QStringLiteral("Le dossier « %1 » est déjà celui de « %2 » : « %3 » n'est "
                                                "pas converti, pour ne rien écraser.")
                                     .arg(dossier, proprietaire.value(), fichier));
            proprietaires.insert(nom, fichier);
            const QString projet = convertirDans(fichier, dossier);
            proprietaires.insert(QFileInfo(dossier).canonicalFilePath(), fichier);
            compteRendu.reussite(projet);
        } catch (...) {
            compteRendu.echec(fichier, erreurEnCours());
            toutConverti = false;
        }
    }
    return toutConverti;
}
