#include "Fond.h"

#include "BudgetDecodage.h"
#include "ImagesEtat.h"
#include "NomsConnus.h"
#include "erreurs/Catalogue.h"
#include "erreurs/Erreur.h"

namespace {

// The decoded rows, before any scaling: an 8K background fits; what no screen shows does not.
constexpr qint64 OctetsDecodesMax = qint64(128) << 20;

// The size of the preview: the picture's own, or fitted within taille × taille, never enlarged.
QSize tailleApercu(QSize image, int taille)
{
    if (taille <= 0 || (image.width() <= taille && image.height() <= taille))
        return image;
    return image.scaled(taille, taille, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
}

// As libjpeg reduces a picture: each side divided, rounded up.
QSize reduite(QSize image, int diviseur)
{
    return QSize((image.width() + diviseur - 1) / diviseur, (image.height() + diviseur - 1) / diviseur);
}

// A picture far larger than the preview is decoded at 1/2, 1/4 or 1/8 of its size, as long as that stays
// at least four times as large as the preview: the reduced transform rings at sharp edges, which the
// smoothing that ends the scaling averages away only over that many pixels.
constexpr int MargeReduction = 4;

void liberer(void *pixels)
{
    delete static_cast<SessionDecodage::Pixels *>(pixels);
}

} // namespace

Fond lireFond(const QString &chemin, int taille)
{
    ImagesEtat images;
    const SessionDecodage::Examen &examen = images.examen(chemin);
    const QSize entiere = examen.taille;
    const QSize apercu = tailleApercu(entiere, taille);
    const auto assez = [&](int d) {
        const QSize r = reduite(entiere, d);
        return r.width() >= MargeReduction * apercu.width() && r.height() >= MargeReduction * apercu.height();
    };
    int diviseur = 1;
    while (diviseur < 8 && assez(diviseur * 2))
        diviseur *= 2;
    const QSize decodee = reduite(entiere, diviseur);
    if (qint64(decodee.width()) * decodee.height() * 3 > OctetsDecodesMax)
        throw Erreur(Echec::MemoireInsuffisante,
                     QStringLiteral("L'image de fond %1 est trop grande pour être dessinée (%2 × %3 pixels).")
                         .arg(citer(NomsConnus::ImageNormale))
                         .arg(entiere.width())
                         .arg(entiere.height()));
    // The picture's coefficients are the process's decoding memory for as long as they are decoded.
    const ReservationMemoire reservation(examen.memoire, {});
    auto *pixels = new SessionDecodage::Pixels(images.session().apercu(examen, diviseur, decodee));
    const QImage image(pixels->octets, decodee.width(), decodee.height(), qsizetype(decodee.width()) * 3,
                       QImage::Format_BGR888, liberer, pixels);
    // Qt smooths by area in 32-bit pixels alone.
    if (decodee != apercu)
        return {image.convertToFormat(QImage::Format_RGB32)
                    .scaled(apercu, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
                entiere};
    return {image, entiere};
}
