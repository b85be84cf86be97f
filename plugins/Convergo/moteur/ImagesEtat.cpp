#include "ImagesEtat.h"

#include "Textes.h"
#include "erreurs/Erreur.h"

#include <QImageReader>

namespace {

QImage decoder(const QString &chemin)
{
    QImageReader lecteur(chemin);
    lecteur.setAutoTransform(false);
    QImage image = lecteur.read();
    if (image.isNull())
        throw Erreur(Echec::ImageIncorrecte,
                     QStringLiteral("%1 n'est pas une image JPEG lisible, ou elle est trop grande (%2).")
                         .arg(citer(DChe2(chemin)), lecteur.errorString()));
    if (image.format() != QImage::Format_RGB32)
        image = std::move(image).convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        throw Erreur(Echec::MemoireInsuffisante,
                     QStringLiteral("%1 est trop grande.").arg(citer(DChe2(chemin))));
    return image;
}

} // namespace

void ImagesEtat::preparer(const QStringList &chemins)
{
    for (const QString &chemin : chemins)
        if (!chemin.isEmpty() && !m_images.contains(chemin))
            m_images.emplace(chemin, std::async(std::launch::async, decoder, chemin));
}

const QImage &ImagesEtat::image(const QString &chemin)
{
    auto trouvee = m_images.find(chemin);
    if (trouvee == m_images.end())
        trouvee = m_images.emplace(chemin, std::async(std::launch::deferred, decoder, chemin)).first;
    return trouvee->second.get();
}
