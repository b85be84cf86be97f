// SessionDecodage::examiner: a picture handed to the helper open, and what its header and markers say.

#include "SessionDecodageEtat.h"
#include "Textes.h"
#include "erreurs/Catalogue.h"
#include "erreurs/CausesSysteme.h"
#include "fichiers/NomsLocaux.h"

#include <QScopeGuard>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

SessionDecodage::Examen SessionDecodage::examiner(const QString &chemin)
{
    Etat &e = *m_etat;
    // O_NOFOLLOW makes the open fail when the last part of the path is a symbolic link, and
    // O_NONBLOCK keeps it from waiting on a FIFO that has no writer.
    const int fd = ::open(octetsDuNom(chemin).constData(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0)
        throw erreurSysteme(errno, QStringLiteral("En ouvrant l'image"), DChe2(chemin));
    const auto fermer = qScopeGuard([fd] { ::close(fd); });
    // The rank is taken before the lists grow, so it indexes the new entry: with two pictures
    // known, the next gets 2. The entry stays even when the examination then fails.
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
    // The fields are tested only once lire has filled them. A zero width or height is refused,
    // while zero memory or work passes.
    if (GenreDecodage(reponse.genre()) != GenreDecodage::Examinee || !reponse.lire(examen) ||
        examen.image != rang || examen.largeur <= 0 || examen.hauteur <= 0 || examen.memoire < 0 ||
        examen.travail < 0)
        throw e.reponseIllisible({rang});
    return {rang, QSize(examen.largeur, examen.hauteur), examen.memoire, examen.travail};
}
