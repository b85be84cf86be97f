#include "CoupeImage.h"

#include "DecodeurJpeg.h"

#include <algorithm>
#include <cstring>
#include <memory>

namespace {

// Decoded rows wait here, so that a bitmap takes them by a few writes rather than one a row. Small, since
// each of its pages costs a fault on first touch (about 10 µs in a virtual machine): at 1 MiB the faults
// cost more than the writes a larger buffer saves.
constexpr qsizetype TailleTampon = 256 * 1024;

// Without a file, when the picture is only checked, the bitmap is done all the same.
void terminer(BitmapPrevu &bitmap)
{
    if (bitmap.fichier)
        bitmap.fichier->terminer();
    bitmap.fichier.reset();
    bitmap.ecrit = true;
    bitmap.promesse.set_value();
}

// The source rows debut to debut + nombre - 1, from column gauche, `pas` bytes apart.
struct LignesTenues
{
    // Never read before a row is copied in: not cleared first, which would touch every page twice.
    std::unique_ptr<uchar[]> octets;
    int capacite = 0; // in rows
    qsizetype pas = 0;
    int gauche = 0;
    int debut = 0;
    int nombre = 0;

    void ajouter(int ys, const uchar *rangee)
    {
        if (nombre == 0)
            debut = ys;
        std::memcpy(octets.get() + nombre * pas, rangee, size_t(pas));
        ++nombre;
    }
    // What the bitmap takes of them.
    void ecrireDans(BitmapPrevu &bitmap) const
    {
        const QRect &copie = bitmap.zone.copie;
        const int premiere = std::max(copie.top(), debut);
        const int fin = std::min(copie.bottom() + 1, debut + nombre);
        if (fin > premiere && bitmap.fichier)
            bitmap.fichier->ecrireLignes(
                premiere, fin - premiere,
                octets.get() + (premiere - debut) * pas + qsizetype(copie.left() - gauche) * 3, pas);
    }
};

} // namespace

void couperImage(const QString &source, const std::vector<BitmapPrevu *> &bitmaps, const FacteursEcran &ecran,
                 Livraison *livraison, Surveillance surveillance)
{
    DecodeurJpeg image(source, std::move(surveillance));
    const auto ouvrir = [&](BitmapPrevu &bitmap) {
        if (livraison)
            bitmap.fichier.emplace(*livraison, bitmap.destination, bitmap.zone, ecran);
    };
    // By first row; a bitmap that takes nothing from the picture is white, written at once.
    std::vector<BitmapPrevu *> aVenir;
    int gauche = image.taille().width();
    int droite = 0;
    int bas = 0;
    for (BitmapPrevu *bitmap : bitmaps) {
        const QRect &copie = bitmap->zone.copie;
        if (copie.isEmpty()) {
            ouvrir(*bitmap);
            terminer(*bitmap);
            continue;
        }
        aVenir.push_back(bitmap);
        gauche = std::min(gauche, copie.left());
        droite = std::max(droite, copie.right() + 1);
        bas = std::max(bas, copie.bottom() + 1);
    }
    std::stable_sort(aVenir.begin(), aVenir.end(), [](const BitmapPrevu *a, const BitmapPrevu *b) {
        return a->zone.copie.top() < b->zone.copie.top();
    });
    const int largeur = std::max(droite - gauche, 1);
    gauche = std::min(gauche, droite);
    image.demarrer(gauche, largeur);

    LignesTenues tenues;
    tenues.pas = qsizetype(largeur) * 3;
    tenues.gauche = gauche;
    tenues.capacite = int(std::clamp<qsizetype>(TailleTampon / tenues.pas, 1, std::max(bas, 1)));
    tenues.octets = std::make_unique_for_overwrite<uchar[]>(size_t(tenues.capacite) * size_t(tenues.pas));

    std::vector<BitmapPrevu *> enCours;
    auto suivant = aVenir.begin();
    while (suivant != aVenir.end() || !enCours.empty()) {
        image.verifierArret();
        if (enCours.empty() && (*suivant)->zone.copie.top() > image.ligne())
            image.sauter((*suivant)->zone.copie.top() - image.ligne());
        const int y = image.ligne();
        if (tenues.nombre == tenues.capacite) {
            for (BitmapPrevu *bitmap : enCours)
                tenues.ecrireDans(*bitmap);
            tenues.nombre = 0;
        }
        for (; suivant != aVenir.end() && (*suivant)->zone.copie.top() == y; ++suivant) {
            ouvrir(**suivant);
            enCours.push_back(*suivant);
        }
        const uchar *rangee = image.lire();
        if (livraison)
            tenues.ajouter(y, rangee);
        const auto fini =
            std::stable_partition(enCours.begin(), enCours.end(),
                                  [y](const BitmapPrevu *bitmap) { return bitmap->zone.copie.bottom() > y; });
        std::for_each(fini, enCours.end(), [&](BitmapPrevu *bitmap) {
            tenues.ecrireDans(*bitmap);
            terminer(*bitmap);
        });
        enCours.erase(fini, enCours.end());
        // Rows no bitmap under way needs are dropped before any skip.
        if (enCours.empty())
            tenues.nombre = 0;
    }
    image.terminer();
}
