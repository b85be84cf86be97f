#include "ExtractionSure.h"

#include "ArchiveLue.h"
#include "Deploiement.h"
#include "Inventaire.h"
#include "NomEntree.h"
#include "Systeme.h"
#include "Verification.h"
#include "erreurs/Erreur.h"
#include "fichiers/NomsLocaux.h"
#include "locale/LocaleDuFil.h"

#include <QRegularExpression>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

namespace {

// Opened once for both passes, so that they read the same file. O_NONBLOCK keeps a FIFO put in the
// archive's place from blocking the caller; it is then refused for not being a regular file.
Descripteur ouvrirArchive(const QString &chemin)
{
    if (chemin.isEmpty())
        throw Erreur(Echec::FichierIntrouvable, QStringLiteral("Aucune archive n'est indiquée."));
    Descripteur fichier(::open(octetsDuNom(chemin).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (!fichier.valide()) {
        if (errno == ENOENT || errno == ENOTDIR)
            throw Erreur(Echec::FichierIntrouvable,
                         QStringLiteral("L'archive ") + citer(chemin) + QStringLiteral(" n'existe pas."));
        throw Erreur(Echec::ArchiveIllisible,
                     citer(chemin) + QStringLiteral(" : ") + causeSysteme(errno) + QLatin1Char('.'));
    }
    struct stat etat = {};
    if (::fstat(fichier.fd(), &etat) != 0 || !S_ISREG(etat.st_mode))
        throw Erreur(Echec::ArchiveIllisible, citer(chemin) + QStringLiteral(" n'est pas un fichier."));
    return fichier;
}

Descripteur ouvrirDestination(const QString &dossier)
{
    if (dossier.isEmpty())
        throw Erreur(Echec::EcritureArchiveImpossible,
                     QStringLiteral("Aucun dossier de destination n'est indiqué."));
    Descripteur destination(::open(octetsDuNom(dossier).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!destination.valide())
        throw Erreur(Echec::EcritureArchiveImpossible, QStringLiteral("Le dossier de destination ") +
                                                           citer(dossier) + QStringLiteral(" : ") +
                                                           causeSysteme(errno) + QLatin1Char('.'));
    return destination;
}

// The legacy desktop matched names without regard to case; '*' and '?' stop at '/'. An empty filter gives
// the empty expression, which matches every path.
QRegularExpression motifDuFiltre(const QString &filtre)
{
    if (filtre.isEmpty())
        return {};
    QRegularExpression motif(QRegularExpression::wildcardToRegularExpression(filtre),
                             QRegularExpression::CaseInsensitiveOption);
    if (!motif.isValid())
        throw Erreur(Echec::ValeurIncorrecte, QStringLiteral("Le filtre ") + citer(filtre) +
                                                  QStringLiteral(" n'est pas un motif valable."));
    return motif;
}

// Without replacing, the second pass only adds names, and its failures take them all back: the data are
// read once, as they are written. Replacing removes earlier files that nothing would bring back, so their
// replacements' data are read through first.
Plan inventorierFichier(int fichier, const QString &nom, const Limites &limites, bool remplacer)
{
    ArchiveLue archive(fichier, nom);
    return inventorier(archive, limites, remplacer ? Lecture::Donnees : Lecture::EnTetes);
}

} // namespace

QStringList extraireSurement(const DemandeExtraction &demande, const Limites &limites)
{
    const LocaleDuFil locale("C.UTF-8");
    if (!locale.valide())
        throw Erreur(
            Echec::ArchiveIllisible,
            QStringLiteral("Le système ne fournit pas le jeu de caractères UTF-8 (locale C.UTF-8)."));
    const QRegularExpression motif = motifDuFiltre(demande.filtre);
    const Descripteur fichier = ouvrirArchive(demande.archive);
    const Descripteur destination = ouvrirDestination(demande.destination);
    Plan plan = inventorierFichier(fichier.fd(), demande.archive, limites, demande.remplacer);
    for (ElementPrevu &element : plan)
        element.retenu = motif.match(element.chemin()).hasMatch();
    verifierPlan(plan, destination.fd(), demande.remplacer, limites);
    ArchiveLue archive(fichier.fd(), demande.archive);
    return deployer(archive, plan, destination.fd(), limites, demande.remplacer);
}
