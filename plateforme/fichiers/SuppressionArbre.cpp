#include "SuppressionArbre.h"

#include "NomsLocaux.h"

#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

bool supprimerArbre(const QString &chemin)
{
    const QFileInfo info(cheminAbsolu(chemin));
    const QByteArray dossier = octetsDuNom(info.absolutePath());
    const int parent = ::open(dossier.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (parent >= 0) {
        const bool fait = supprimerArbre(parent, octetsDuNom(info.fileName()));
        ::close(parent);
        if (fait)
            return true;
    }
    // Out of file descriptors, the walk cannot start; an empty folder, the common case then, needs none.
    const QByteArray complet = octetsDuNom(info.absoluteFilePath());
    return ::rmdir(complet.constData()) == 0 || errno == ENOENT;
}
