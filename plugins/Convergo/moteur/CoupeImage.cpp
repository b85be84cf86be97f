#include "CoupeImage.h"

#include "DecodeurJpeg.h"
#include "fichiers/Livraison.h"

#include <algorithm>

namespace {

void ecrire(BitmapPrevu &bitmap, Livraison *livraison)
{
    if (livraison)
        livraison->ecrire(bitmap.destination, bitmap.fichier);
    bitmap.fichier = QByteArray();
    bitmap.ecrit = true;
    bitmap.promesse.set_value();
}

} // namespace

void couperImage(const QString &source, const std::vector<BitmapPrevu *> &bitmaps,
                 const EcrivainBmp &ecrivain, Livraison *livraison, Surveillance surveillance)
{
    DecodeurJpeg image(source, std::move(surveillance));
    // By first row; a bitmap that takes nothing from the picture is white, written at once.
    std::vector<BitmapPrevu *> aVenir;
    int gauche = image.taille().width();
    int droite = 0;
    for (BitmapPrevu *bitmap : bitmaps) {
        const QRect &copie = bitmap->zone.copie;
        if (copie.isEmpty()) {
            ecrivain.preparer(bitmap->zone, bitmap->fichier);
            ecrire(*bitmap, livraison);
            continue;
        }
        aVenir.push_back(bitmap);
        gauche = std::min(gauche, copie.left());
        droite = std::max(droite, copie.right() + 1);
    }
    std::stable_sort(aVenir.begin(), aVenir.end(), [](const BitmapPrevu *a, const BitmapPrevu *b) {
        return a->zone.copie.top() < b->zone.copie.top();
    });
    image.demarrer(std::min(gauche, droite), std::max(droite - gauche, 1));

    std::vector<BitmapPrevu *> enCours;
    auto suivant = aVenir.begin();
    while (suivant != aVenir.end() || !enCours.empty()) {
        image.verifierArret();
        if (enCours.empty() && (*suivant)->zone.copie.top() > image.ligne())
            image.sauter((*suivant)->zone.copie.top() - image.ligne());
        const int y = image.ligne();
        for (; suivant != aVenir.end() && (*suivant)->zone.copie.top() == y; ++suivant) {
            ecrivain.preparer((*suivant)->zone, (*suivant)->fichier);
            enCours.push_back(*suivant);
        }
        const uchar *rangee = image.lire();
        for (BitmapPrevu *bitmap : enCours)
            EcrivainBmp::copierLigne(
                bitmap->zone, y, rangee + qsizetype(bitmap->zone.copie.left() - gauche) * 3, bitmap->fichier);
        const auto fini =
            std::stable_partition(enCours.begin(), enCours.end(),
                                  [y](const BitmapPrevu *bitmap) { return bitmap->zone.copie.bottom() > y; });
        std::for_each(fini, enCours.end(), [&](BitmapPrevu *bitmap) { ecrire(*bitmap, livraison); });
        enCours.erase(fini, enCours.end());
    }
    image.terminer();
}
