// SessionDecodage::apercu: the whole picture, reduced, decoded by the helper into a memory file that is
// the caller's alone once written.

#include "SessionDecodageEtat.h"
#include "Textes.h"
#include "erreurs/CausesSysteme.h"

#include <QScopeGuard>

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

// The source is left null, so its destructor unmaps nothing and each mapping has one owner.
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
    // Three bytes a pixel with no row padding: 100 × 50 gives 15000. Both sides are widened before
    // multiplying, so the product is not computed in int.
    const std::size_t octets = std::size_t(taille.width()) * std::size_t(taille.height()) * 3;
    const int memoire = ::memfd_create("apercu", MFD_CLOEXEC | MFD_ALLOW_SEALING);
    if (memoire < 0)
        throw erreurSysteme(errno, QStringLiteral("En préparant l'aperçu de"),
                            DChe2(e.chemins.at(examen.image)));
    // Closes the descriptor on every exit, including the throws; a mapping made from it outlives
    // the close.
    const auto fermer = qScopeGuard([memoire] { ::close(memoire); });
    // The size is set, then frozen, before the helper receives the file: if it could shrink,
    // reading the mapped pages past the new end would raise SIGBUS. Writing stays open until the
    // answer.
    if (::ftruncate(memoire, off_t(octets)) != 0 ||
        ::fcntl(memoire, F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW) != 0)
        throw erreurSysteme(errno, QStringLiteral("En préparant l'aperçu de"),
                            DChe2(e.chemins.at(examen.image)));
    // The memory found when the header was examined is granted first, then the request follows
    // with the file's descriptor.
    Trame demande = trameDecodage(GenreDecodage::Accord);
    demande.ajouter(examen.memoire);
    e.envoyer(demande);
    Trame decoder = trameDecodage(GenreDecodage::Apercu);
    decoder.ajouter(ApercuDemande{examen.image, diviseur, taille.width(), taille.height()});
    e.envoyer(decoder, memoire);
    DescripteursRecus fds;
    TrameLue reponse = e.recevoir(fds, {examen.image});
    // No bitmap list exists here, so a write failure is reported under the picture's own name.
    if (GenreDecodage(reponse.genre()) == GenreDecodage::Refus)
        throw e.refus(reponse, nullptr);
    // The kernel refuses the write seal while a writable shared mapping remains, so the helper
    // must have unmapped the file before answering. A refused seal is reported like a wrong
    // answer.
    ImageDemandee ecrit;
    // Sealed once written, the pixels are the caller's alone: the helper can no longer change them.
    if (GenreDecodage(reponse.genre()) != GenreDecodage::ApercuEcrit || !reponse.lire(ecrit) ||
        ecrit.image != examen.image || ::fcntl(memoire, F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_SEAL) != 0)
        throw e.reponseIllisible({examen.image});
    Pixels pixels;
    void *vue = ::mmap(nullptr, octets, PROT_READ, MAP_SHARED, memoire, 0);
    if (vue == MAP_FAILED)
        throw erreurSysteme(errno, QStringLiteral("En lisant l'aperçu de"),
                            DChe2(e.chemins.at(examen.image)));
    // Set only once the mapping has succeeded: MAP_FAILED is not null, and the destructor would
    // try to unmap it.
    pixels.octets = static_cast<const unsigned char *>(vue);
    pixels.taille = octets;
    return pixels;
}
