/*
 * Runs one extraction in a separate helper process and turns its outcome into a list of names or
 * an Erreur. The archive and the destination are opened here and handed over as descriptors with a
 * single request frame. The helper answers with frames of names, then a response that ends the
 * exchange. Without a valid response, the helper is ended first, then names missing from the
 * listing taken at the start are removed, and the way it stopped selects the error.
 */
#include "ExtractionIsolee.h"

#include "Descripteur.h"
#include "Ouverture.h"
#include "ProtocoleDesarchivage.h"
#include "Refus.h"
#include "auxiliaires/ProcessusAuxiliaire.h"
#include "confinement/Sanitiseur.h"
#include "erreurs/Erreur.h"
#include "fichiers/NomsLocaux.h"
#include "fichiers/SuppressionArbre.h"

#include <QSet>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

const QString NomAuxiliaire = QStringLiteral("passerel-desarchiveur");

// The names directly in the destination, to tell afterwards what a stopped helper left there.
QSet<QByteArray> nomsPresents(int dossier)
{
    QSet<QByteArray> noms;
    // closedir closes the descriptor its stream was built on, so the stream gets a duplicate and
    // the caller's stays open.
    DIR *flux = ::fdopendir(::fcntl(dossier, F_DUPFD_CLOEXEC, 0));
    if (!flux)
        return noms;
    // The copy shares the folder's reading position, left at its end by the last listing.
    ::rewinddir(flux);
    // readdir returns "." and ".." too; being in the earlier listing is what keeps retirerNouveaux
    // from treating them as new.
    while (const dirent *entree = ::readdir(flux))
        noms.insert(QByteArray(entree->d_name));
    ::closedir(flux);
    return noms;
}

void retirerNouveaux(int dossier, const QSet<QByteArray> &avant)
{
    for (const QByteArray &nom : nomsPresents(dossier))
        if (!avant.contains(nom))
            supprimerArbre(dossier, nom);
}

[[noreturn]] void horsBudget(const QString &pourquoi)
{
    throw Erreur(Echec::ExtractionHorsBudget, pourquoi);
}

[[noreturn]] void interrompu(const QString &pourquoi)
{
    throw Erreur(Echec::ExtractionInterrompue, pourquoi);
}

// In seconds, with a fraction only when needed: 2000 ms gives "2", 1500 ms gives "1.5".
QString secondes(std::chrono::milliseconds duree)
{
    return QString::number(double(duree.count()) / 1000);
}

// The opening functions throw Refus; it is rethrown as Erreur with the same number and
// description, so the caller sees a single exception type.
Descripteur ouvrir(int (*ouverture)(const std::string &), const QString &chemin)
{
    try {
        return Descripteur(ouverture(octetsDuNom(chemin).toStdString()));
    } catch (const Refus &refus) {
        throw Erreur(refus.numero(), QString::fromStdString(refus.description()));
    }
}

} // namespace

QStringList extraireIsolement(const DemandeExtraction &demande, const Limites &limites)
{
    const Descripteur archive = ouvrir(ouvrirArchive, demande.archive);
    const Descripteur destination = ouvrir(ouvrirDestination, demande.destination);
    // Must be taken before the helper starts: a name that appears later counts as the helper's.
    const QSet<QByteArray> avant = nomsPresents(destination.fd());

    // The default 2000 ms gives the helper 3 s; 2500 ms would give 4, the fraction being rounded
    // up before the second is added.
    BudgetAuxiliaire budget;
    // Its own bound on processor time, a second past the one watched here.
    budget.secondes = std::uint32_t(std::chrono::ceil<std::chrono::seconds>(limites.duree).count() + 1);
    budget.memoire = std::uint64_t(limites.memoire);
    // The default bound is the largest 64-bit signed value, so it is the cap of 2^62 that applies
    // then.
    budget.tailleFichier = std::uint64_t(std::min<std::int64_t>(limites.octets, std::int64_t(1) << 62));
    ProcessusAuxiliaire auxiliaire(NomAuxiliaire, VersionDesarchivage,
                                   std::uint16_t(GenreDesarchivage::Ouverture), budget,
                                   Echec::ExtracteurIndisponible);
    const QByteArray filtre = demande.filtre.toUtf8();
    const QByteArray nom = octetsDuNom(demande.archive);
    // The filter and the name follow this header back to back with no separator, so their two
    // lengths mark where each ends.
    DemandeDesarchivage entete;
    entete.remplacer = demande.remplacer;
    entete.entrees = limites.entrees;
    entete.octets = limites.octets;
    entete.rapport = limites.rapport;
    entete.marge = limites.marge;
    entete.longueurFiltre = std::uint32_t(filtre.size());
    entete.longueurNom = std::uint32_t(nom.size());
    Trame requete = trameDesarchivage(GenreDesarchivage::Demande);
    requete.ajouter(entete).ajouterOctets(filtre.constData(), size_t(filtre.size()));
    requete.ajouterOctets(nom.constData(), size_t(nom.size()));
    if (requete.octets().size() > TailleTrameMax)
        throw Erreur(Echec::AppelIncorrect,
                     QStringLiteral("Le filtre ou le nom de l'archive est trop long."));
    // The archive comes first, then the destination. Both stay owned here, and the destination is
    // needed again for the cleanup.
    const int fds[] = {archive.fd(), destination.fd()};
    auxiliaire.envoyer(requete, fds, 2);

    QStringList noms;
    ProcessusAuxiliaire::Issue issue;
    while (true) {
        TrameLue message;
        DescripteursRecus recus;
        // Each turn waits for one frame; any other issue leaves the loop and is kept for the
        // switch below.
        issue = auxiliaire.attendre(message, recus, limites.attente, {}, limites.arret, limites.duree);
        if (issue != ProcessusAuxiliaire::Issue::Trame)
            break;
        const std::string_view reste = message.reste();
        if (GenreDesarchivage(message.genre()) == GenreDesarchivage::Noms) {
            // One frame carries several names, one per line; a final newline yields an empty
            // piece, which is skipped.
            for (const QString &ligne : QString::fromUtf8(reste.data(), qsizetype(reste.size())).split(u'\n'))
                if (!ligne.isEmpty())
                    noms.append(ligne);
            continue;
        }
        // A frame of another kind, or one too short for the response, is handled as no answer: the
        // loop ends with the issue still at Trame.
        ReponseDesarchivage reponse;
        if (GenreDesarchivage(message.genre()) != GenreDesarchivage::Reponse || !message.lire(reponse))
            break;
        const QString texte = QString::fromUtf8(message.reste().data(), qsizetype(message.reste().size()));
        // The answer is in, so the helper only has to exit; a sanitized build gets 5 s for that
        // instead of 1 s.
        auxiliaire.terminer(std::chrono::milliseconds(SousSanitiseur ? 5000 : 1000));
        // Nothing is cleaned up on either path: deployer takes back what it created before its
        // failure becomes an answer.
        if (reponse.numero == 0)
            return noms;
        throw Erreur(reponse.numero, texte);
    }

    // Stopped halfway: it could not take back what it wrote. One that closed its end is ending: its
    // status says why, once it has.
    const int statut =
        auxiliaire.terminer(std::chrono::milliseconds(issue == ProcessusAuxiliaire::Issue::Fin ? 1000 : 0));
    // Only after terminer, so that the helper can no longer add names while they are being
    // removed.
    retirerNouveaux(destination.fd(), avant);
    // Shared by two outcomes: the time watched from here, and the helper's own limit, reported as
    // SIGXCPU.
    const QString calcul =
        QStringLiteral("Elle a demandé plus de %1 s de calcul.").arg(secondes(limites.duree));
    // horsBudget and interrompu never return, so no case falls into the next; only Trame and Fin
    // go on to the exit status.
    switch (issue) {
    case ProcessusAuxiliaire::Issue::Calcul:
        horsBudget(calcul);
    case ProcessusAuxiliaire::Issue::Silence:
        horsBudget(QStringLiteral("Elle n'a pas fini en %1 s.").arg(secondes(limites.attente)));
    case ProcessusAuxiliaire::Issue::Interrompu:
        interrompu(QStringLiteral("L'extraction a été interrompue."));
    case ProcessusAuxiliaire::Issue::Trame:
    case ProcessusAuxiliaire::Issue::Fin:
        break;
    }
    if (WIFSIGNALED(statut)) {
        const int signal = WTERMSIG(statut);
        if (signal == SIGXCPU)
            horsBudget(calcul);
        // Raised when a file grows past the budget's tailleFichier, which comes from the same
        // bound the message quotes.
        if (signal == SIGXFSZ)
            throw Erreur(Echec::ArchiveTropVolumineuse,
                         QStringLiteral("Un de ses fichiers dépasse %1 octets.").arg(limites.octets));
        if (signal == SIGSYS)
            interrompu(
                QStringLiteral("Le programme d'extraction a tenté ce qu'aucune extraction ne fait (un appel "
                               "système interdit) : l'archive est sans doute piégée."));
        // Gives the name without its "SIG" prefix, or null for a number it does not know, shown as
        // "?".
        const char *abrege = ::sigabbrev_np(signal);
        interrompu(QStringLiteral("Il a été arrêté par le signal %1 (SIG%2).")
                       .arg(signal)
                       .arg(QString::fromLatin1(abrege ? abrege : "?")));
    }
    // The sanitizer ends a helper past its memory bound with an exit code, and no answer.
    if (SousSanitiseur)
        horsBudget(QStringLiteral("Le programme d'extraction s'est arrêté sans réponse (code %1).")
                       .arg(WEXITSTATUS(statut)));
    // Signals were dealt with above, so the status holds a real exit code here.
    interrompu(QStringLiteral("Il s'est terminé sans réponse (code %1).").arg(WEXITSTATUS(statut)));
}
