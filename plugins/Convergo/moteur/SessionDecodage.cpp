#include "SessionDecodage.h"

#include "ProtocoleDecodage.h"
#include "Textes.h"
#include "auxiliaires/ProcessusAuxiliaire.h"
#include "confinement/Sanitiseur.h"
#include "erreurs/Catalogue.h"
#include "erreurs/CausesSysteme.h"
#include "erreurs/Erreur.h"
#include "fichiers/Livraison.h"
#include "fichiers/NomsLocaux.h"

#include <QScopeGuard>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <optional>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

QString illisible(const QString &nom, const QString &cause)
{
    return QStringLiteral("%1 n'est pas une image JPEG lisible : %2.").arg(nom, cause);
}

} // namespace

struct SessionDecodage::Etat
{
    // A helper done with its work ends when its socket closes; a sanitizer build lets it report first.
    ~Etat()
    {
        if (auxiliaire)
            auxiliaire->terminer(std::chrono::milliseconds(SousSanitiseur ? 2000 : 0));
    }

    std::function<bool()> arret;
    BudgetAuxiliaire budget;
    std::optional<ProcessusAuxiliaire> auxiliaire;
    std::vector<QString> noms; // by rank, quoted
    std::vector<QString> chemins;

    ProcessusAuxiliaire &processus()
    {
        if (!auxiliaire) {
            auxiliaire.emplace(QStringLiteral("passerel-decodeur"), VersionDecodage,
                               std::uint16_t(GenreDecodage::Ouverture), budget, Echec::RessourceRefusee);
        }
        return *auxiliaire;
    }

    void envoyer(const Trame &message, int fd = -1)
    {
        // A helper gone says why when its end is read.
        processus().envoyer(message, fd >= 0 ? &fd : nullptr, fd >= 0 ? 1 : 0);
    }

    // The next message; throws Erreur when the helper ended, hung or was stopped, naming the pictures
    // `enCours`, whose decoding was under way.
    TrameLue recevoir(DescripteursRecus &fds, const std::vector<std::uint32_t> &enCours)
    {
        TrameLue message;
        const ProcessusAuxiliaire::Issue issue =
            processus().attendre(message, fds, std::chrono::seconds(SecondesSilence), arret);
        if (issue == ProcessusAuxiliaire::Issue::Trame)
            return message;
        // A helper that closed its end is ending: its status says why, once it has.
        const int statut = auxiliaire->terminer(
            std::chrono::milliseconds(issue == ProcessusAuxiliaire::Issue::Fin ? 1000 : 0));
        auxiliaire.reset();
        throw fin(issue, statut, enCours);
    }

    QString nommer(const std::vector<std::uint32_t> &images) const
    {
        QStringList liste;
        for (const std::uint32_t image : images)
            if (image < noms.size() && !liste.contains(noms[image]))
                liste.append(noms[image]);
        return liste.isEmpty() ? QStringLiteral("l'image") : liste.join(QStringLiteral(", "));
    }

    Erreur fin(ProcessusAuxiliaire::Issue issue, int statut, const std::vector<std::uint32_t> &enCours) const
    {
        const QString nom = nommer(enCours);
        switch (issue) {
        case ProcessusAuxiliaire::Issue::Interrompu:
            return Erreur(Echec::ConversionImpossible,
                          QStringLiteral("Le décodage de %1 a été interrompu.").arg(nom));
        case ProcessusAuxiliaire::Issue::Silence:
            return Erreur(Echec::ImageIncorrecte,
                          QStringLiteral("Le décodage de %1 n'a plus avancé pendant %2 s : "
                                         "il a été arrêté.")
                              .arg(nom)
                              .arg(SecondesSilence));
        case ProcessusAuxiliaire::Issue::Trame:
        case ProcessusAuxiliaire::Issue::Fin:
        case ProcessusAuxiliaire::Issue::Calcul:
            break;
        }
        if (WIFSIGNALED(statut)) {
            switch (WTERMSIG(statut)) {
            // The kernel's bound: SIGXCPU at the soft one, SIGKILL a second later.
            case SIGXCPU:
            case SIGKILL:
                return Erreur(
                    Echec::ImageIncorrecte,
                    QStringLiteral("Le décodage de %1 demande plus de %2 s de calcul, ce qu'aucune image "
                                   "réelle ne fait : il a été arrêté.")
                        .arg(nom)
                        .arg(budget.secondes));
            case SIGXFSZ:
                return Erreur(
                    Echec::SortieTropVolumineuse,
                    QStringLiteral("Un bitmap découpé dans %1 dépasserait la taille permise.").arg(nom));
            case SIGSYS:
                return Erreur(
                    Echec::ImageIncorrecte,
                    QStringLiteral("Le décodage de %1 a tenté ce qu'aucun décodage ne fait (un appel "
                                   "système interdit) : l'image est sans doute piégée.")
                        .arg(nom));
            default: {
                const char *abrege = ::sigabbrev_np(WTERMSIG(statut));
                return Erreur(Echec::ImageIncorrecte,
                              QStringLiteral("Le décodage de %1 s'est arrêté sur le signal "
                                             "%2 (SIG%3).")
                                  .arg(nom)
                                  .arg(WTERMSIG(statut))
                                  .arg(QString::fromLatin1(abrege ? abrege : "?")));
            }
            }
        }
        return Erreur(Echec::ErreurInterne,
                      QStringLiteral("Le programme de décodage s'est terminé sans réponse sur %1 (code %2).")
                          .arg(nom)
                          .arg(WIFEXITED(statut) ? WEXITSTATUS(statut) : -1));
    }

    // The helper's refusal, in French.
    Erreur refus(TrameLue &message, const std::vector<const Bitmap *> *bitmaps) const
    {
        RefusImage refus;
        if (!message.lire(refus))
            return Erreur(Echec::ErreurInterne,
                          QStringLiteral("Réponse illisible du programme de décodage."));
        const QString nom = nommer({refus.image});
        const std::string_view reste = message.reste();
        const QString detail = QString::fromUtf8(reste.data(), qsizetype(std::min(reste.size(), DetailMax)));
        switch (refus.genre) {
        case GenreRefus::PasJpeg:
            return Erreur(Echec::ImageIncorrecte,
                          illisible(nom, QStringLiteral("ce n'est pas un fichier JPEG")));
        case GenreRefus::Tronquee:
            return Erreur(Echec::ImageIncorrecte, illisible(nom, QStringLiteral("le fichier est tronqué")));
        case GenreRefus::Precision:
            return Erreur(Echec::ImageIncorrecte,
                          QStringLiteral("%1 est une image JPEG en %2 bits par composante : "
                                         "seules les images en 8 bits sont lues.")
                              .arg(nom)
                              .arg(refus.valeur));
        case GenreRefus::Memoire:
            return Erreur(Echec::MemoireInsuffisante,
                          QStringLiteral("%1 demande plus de %2 Mio pour être décodée.")
                              .arg(nom)
                              .arg(refus.valeur > 0 ? refus.valeur : qint64(budget.memoire >> 20)));
        case GenreRefus::Endommagee:
            return Erreur(Echec::ImageIncorrecte,
                          illisible(nom, QStringLiteral("données endommagées")) + detailTechnique(detail));
        case GenreRefus::Passes:
            return Erreur(Echec::ImageIncorrecte,
                          illisible(nom, QStringLiteral("elle compte plus de %1 passes progressives, ce "
                                                        "qu'aucune image réelle ne fait")
                                             .arg(refus.valeur)));
        case GenreRefus::Malformee:
            return Erreur(Echec::ImageIncorrecte,
                          illisible(nom, QStringLiteral("un de ses segments annonce une longueur de moins de "
                                                        "deux octets")));
        case GenreRefus::Ecriture: {
            const QString cible = bitmaps && refus.bitmap < bitmaps->size()
                                      ? DChe2((*bitmaps)[refus.bitmap]->destination)
                                      : nom;
            return erreurSysteme(int(refus.valeur), QStringLiteral("En écrivant"), cible);
        }
        case GenreRefus::Ressource:
            return Erreur(Echec::RessourceRefusee,
                          QStringLiteral("Le décodage de %1 ne peut pas commencer : %2.")
                              .arg(nom, causeSysteme(int(refus.valeur))));
        case GenreRefus::Dimensions:
        case GenreRefus::Interne:
            break;
        }
        return Erreur(Echec::ErreurInterne,
                      QStringLiteral("Le programme de décodage n'a pas pu lire %1.").arg(nom) +
                          detailTechnique(detail));
    }
};

SessionDecodage::SessionDecodage(std::function<bool()> arret, const BudgetAuxiliaire &budget)
    : m_etat(std::make_unique<Etat>())
{
    m_etat->arret = std::move(arret);
    m_etat->budget = budget;
}

SessionDecodage::~SessionDecodage() = default;

SessionDecodage::Examen SessionDecodage::examiner(const QString &chemin)
{
    Etat &e = *m_etat;
    const int fd = ::open(octetsDuNom(chemin).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        throw erreurSysteme(errno, QStringLiteral("En ouvrant l'image"), DChe2(chemin));
    const auto fermer = qScopeGuard([fd] { ::close(fd); });
    const auto rang = std::uint32_t(e.noms.size());
    e.noms.push_back(citer(DChe2(chemin)));
    e.chemins.push_back(chemin);
    Trame demande = trameDecodage(GenreDecodage::Examen);
    demande.ajouter(ImageDemandee{rang});
    e.envoyer(demande, fd);
    DescripteursRecus fds;
    TrameLue reponse = e.recevoir(fds, {rang});
    ExamenImage examen;
    if (GenreDecodage(reponse.genre()) == GenreDecodage::Refus)
        throw e.refus(reponse, nullptr);
    if (GenreDecodage(reponse.genre()) != GenreDecodage::Examinee || !reponse.lire(examen) ||
        examen.image != rang || examen.largeur <= 0 || examen.hauteur <= 0 || examen.memoire < 0 ||
        examen.travail < 0)
        throw Erreur(Echec::ErreurInterne,
                     QStringLiteral("Réponse illisible du programme de décodage sur %1.").arg(e.noms[rang]));
    return {rang, QSize(examen.largeur, examen.hauteur), examen.memoire, examen.travail};
}

void SessionDecodage::decouper(const std::vector<Image> &images, Livraison *livraison,
                               const FacteursEcran &ecran, std::int64_t accord,
                               const std::function<void(std::size_t image, std::size_t bitmap)> &ecrit)
{
    Etat &e = *m_etat;
    Trame reserve = trameDecodage(GenreDecodage::Accord);
    reserve.ajouter(accord);
    e.envoyer(reserve);
    std::map<std::uint32_t, std::size_t> positions;
    std::vector<std::uint32_t> enCours;
    for (std::size_t position = 0; position < images.size(); ++position) {
        const Image &image = images[position];
        Trame demande = trameDecodage(GenreDecodage::Decoupe);
        demande.ajouter(DecoupeImage{image.image, std::uint32_t(image.bitmaps.size()),
                                     std::uint8_t(livraison != nullptr), ecran.pointsParMetreX,
                                     ecran.pointsParMetreY});
        for (const Bitmap *bitmap : image.bitmaps)
            demande.ajouter(zoneDecoupe(bitmap->zone));
        if (demande.octets().size() > TailleTrameMax)
            throw Erreur(Echec::IndiceHorsLimites,
                         QStringLiteral("%1 porte trop de boutons.").arg(e.nommer({image.image})));
        e.envoyer(demande);
        positions[image.image] = position;
        enCours.push_back(image.image);
    }
    // The files under way, by picture and rank; dropped unfinished, Livraison removes them.
    std::map<std::pair<std::size_t, std::size_t>, Livraison::Fichier> fichiers;
    std::vector<std::vector<bool>> faits(images.size());
    for (std::size_t position = 0; position < images.size(); ++position)
        faits[position].assign(images[position].bitmaps.size(), false);
    while (!enCours.empty()) {
        DescripteursRecus fds;
        TrameLue message = e.recevoir(fds, enCours);
        const auto genre = GenreDecodage(message.genre());
        BitmapRang rang;
        ImageDemandee lue;
        const auto trouver = [&](std::uint32_t image) -> std::optional<std::size_t> {
            const auto position = positions.find(image);
            if (position == positions.end())
                return std::nullopt;
            return position->second;
        };
        if (genre == GenreDecodage::Refus) {
            TrameLue copie = message;
            RefusImage refus;
            copie.lire(refus);
            const auto position = trouver(refus.image);
            throw e.refus(message, position ? &images[*position].bitmaps : nullptr);
        }
        if (genre == GenreDecodage::ImageLue && message.lire(lue) && std::erase(enCours, lue.image) == 1)
            continue;
        const auto position = genre == GenreDecodage::DemandeFichier || genre == GenreDecodage::BitmapEcrit
                                  ? (message.lire(rang) ? trouver(rang.image) : std::nullopt)
                                  : std::nullopt;
        if (!position || rang.bitmap >= images[*position].bitmaps.size() || faits[*position][rang.bitmap])
            throw Erreur(
                Echec::ErreurInterne,
                QStringLiteral("Réponse illisible du programme de décodage sur %1.").arg(e.nommer(enCours)));
        const std::pair cle{*position, std::size_t(rang.bitmap)};
        if (genre == GenreDecodage::DemandeFichier) {
            if (!livraison || fichiers.count(cle))
                throw Erreur(Echec::ErreurInterne,
                             QStringLiteral("Réponse illisible du programme de décodage "
                                            "sur %1.")
                                 .arg(e.nommer(enCours)));
            const Bitmap &bitmap = *images[*position].bitmaps[rang.bitmap];
            Livraison::Fichier &fichier =
                fichiers.emplace(cle, livraison->ouvrir(bitmap.destination, tailleBmp(bitmap.zone.taille)))
                    .first->second;
            Trame reponse = trameDecodage(GenreDecodage::Fichier);
            reponse.ajouter(rang);
            e.envoyer(reponse, fichier.fd());
            continue;
        }
        // Written: the file is complete only if it was handed over and not yet finished.
        if (livraison) {
            const auto fichier = fichiers.find(cle);
            if (fichier == fichiers.end())
                throw Erreur(Echec::ErreurInterne,
                             QStringLiteral("Réponse illisible du programme de décodage "
                                            "sur %1.")
                                 .arg(e.nommer(enCours)));
            fichier->second.terminer();
            fichiers.erase(fichier);
        }
        faits[*position][rang.bitmap] = true;
        ecrit(*position, rang.bitmap);
    }
    for (const std::vector<bool> &image : faits)
        if (std::find(image.begin(), image.end(), false) != image.end())
            throw Erreur(Echec::ErreurInterne,
                         QStringLiteral("Le programme de décodage n'a pas écrit tous les bitmaps."));
}

SessionDecodage::Pixels::Pixels(Pixels &&autre) noexcept
    : octets(std::exchange(autre.octets, nullptr)), taille(std::exchange(autre.taille, 0))
{
}

SessionDecodage::Pixels::~Pixels()
{
    if (octets)
        ::munmap(const_cast<unsigned char *>(octets), taille);
}

SessionDecodage::Pixels SessionDecodage::apercu(const Examen &examen, int diviseur, QSize taille)
{
    Etat &e = *m_etat;
    const std::size_t octets = std::size_t(taille.width()) * std::size_t(taille.height()) * 3;
    const int memoire = ::memfd_create("apercu", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (memoire < 0)
        throw erreurSysteme(errno, QStringLiteral("En préparant l'aperçu de"),
                            DChe2(e.chemins.at(examen.image)));
    const auto fermer = qScopeGuard([memoire] { ::close(memoire); });
    if (::ftruncate(memoire, off_t(octets)) != 0 ||
        ::fcntl(memoire, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW) != 0)
        throw erreurSysteme(errno, QStringLiteral("En préparant l'aperçu de"),
                            DChe2(e.chemins.at(examen.image)));
    Trame demande = trameDecodage(GenreDecodage::Accord);
    demande.ajouter(examen.memoire);
    e.envoyer(demande);
    Trame decoder = trameDecodage(GenreDecodage::Apercu);
    decoder.ajouter(ApercuDemande{examen.image, diviseur, taille.width(), taille.height()});
    e.envoyer(decoder, memoire);
    DescripteursRecus fds;
    TrameLue reponse = e.recevoir(fds, {examen.image});
    if (GenreDecodage(reponse.genre()) == GenreDecodage::Refus)
        throw e.refus(reponse, nullptr);
    ImageDemandee ecrit;
    // Sealed once written, the pixels are the caller's alone: the helper can no longer change them.
    if (GenreDecodage(reponse.genre()) != GenreDecodage::ApercuEcrit || !reponse.lire(ecrit) ||
        ecrit.image != examen.image || ::fcntl(memoire, F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_SEAL) != 0)
        throw Erreur(Echec::ErreurInterne,
                     QStringLiteral("Réponse illisible du programme de décodage sur %1.")
                         .arg(e.nommer({examen.image})));
    Pixels pixels;
    void *vue = ::mmap(nullptr, octets, PROT_READ, MAP_SHARED, memoire, 0);
    if (vue == MAP_FAILED)
        throw erreurSysteme(errno, QStringLiteral("En lisant l'aperçu de"),
                            DChe2(e.chemins.at(examen.image)));
    pixels.octets = static_cast<const unsigned char *>(vue);
    pixels.taille = octets;
    return pixels;
}
