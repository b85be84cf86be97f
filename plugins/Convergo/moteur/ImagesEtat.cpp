#include "ImagesEtat.h"

#include "Textes.h"
#include "erreurs/Erreur.h"

#include <QImageReader>

const QImage &ImagesEtat::image(const QString &chemin)
{
    const auto trouvee = m_images.find(chemin);
    if (trouvee != m_images.end())
        return trouvee->second;

    QImageReader lecteur(chemin);
    lecteur.setAutoTransform(false);
    QImage image = lecteur.read();
    if (image.isNull())
        throw Erreur(Echec::ImageIncorrecte,
                     QStringLiteral("« %1 » n'est pas une image JPEG lisible, ou elle est trop grande (%2).")
                         .arg(DChe2(chemin), lecteur.errorString()));
    if (image.format() != QImage::Format_RGB32)
        image = std::move(image).convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        throw Erreur(Echec::MemoireInsuffisante,
                     QStringLiteral("« %1 » est trop grande.").arg(DChe2(chemin)));
    return m_images.emplace(chemin, std::move(image)).first->second;
}
