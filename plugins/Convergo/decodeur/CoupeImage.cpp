#include "CoupeImage.h"

#include "DecodeurJpeg.h"
#include "EcritureBmp.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace {

// Decoded rows wait here, so that a bitmap takes them by a few writes rather than one a row. Small, since
// each of its pages costs a fault on first touch (about 10 µs in a virtual machine): at 1 MiB the faults
// cost more than the writes a larger buffer saves.
constexpr std::ptrdiff_t TailleTampon = 256 * 1024;

struct Bitmap
{
    std::size_t rang = 0;
    const ZoneDecoupe *zone = nullptr;
    std::optional<BitmapEnEcriture> fichier; // while its rows come
};

// The source rows debut to debut + nombre - 1, from column gauche, `pas` bytes apart.
struct LignesTenues
{
    // Never read before a row is copied in: not cleared first, which would touch every page twice.
    std::unique_ptr<unsigned char[]> octets;
    int capacite = 0; // in rows
    std::ptrdiff_t pas = 0;
    int gauche = 0;
    int debut = 0;
    int nombre = 0;

    void ajouter(int ys, const unsigned char *rangee)
    {
        if (nombre == 0)
            debut = ys;
        std::memcpy(octets.get() + nombre * pas, rangee, size_t(pas));
        ++nombre;
    }
    // What the bitmap takes of them.
    void ecrireDans(Bitmap &bitmap) const
    {
        const Rectangle &copie = bitmap.zone->copie;
        const int premiere = std::max(copie.y, debut);
        const int fin = std::min(copie.bas(), debut + nombre);
        if (fin > premiere && bitmap.fichier)
            bitmap.fichier->ecrireLignes(
                premiere, fin - premiere,
                octets.get() + (premiere - debut) * pas + std::ptrdiff_t(copie.x - gauche) * 3, pas);
    }
};

} // namespace

void couperImage(DecodeurJpeg &image, const std::vector<ZoneDecoupe> &zones, bool ecrire, int pointsParMetreX,
                 int pointsParMetreY, DestinationsBitmaps &destinations)
{
    std::vector<Bitmap> bitmaps(zones.size());
    const auto ouvrir = [&](Bitmap &bitmap) {
        if (ecrire)
            bitmap.fichier.emplace(destinations.ouvrir(bitmap.rang), *bitmap.zone, pointsParMetreX,
                                   pointsParMetreY);
    };
    const auto terminer = [&](Bitmap &bitmap) {
        bitmap.fichier.reset();
        destinations.ecrit(bitmap.rang);
    };
    // By first row; a bitmap that takes nothing from the picture is white, written at once.
    std::vector<Bitmap *> aVenir;
    int gauche = image.largeur();
    int droite = 0;
    int bas = 0;
    for (std::size_t rang = 0; rang < zones.size(); ++rang) {
        Bitmap &bitmap = bitmaps[rang];
        bitmap.rang = rang;
        bitmap.zone = &zones[rang];
        const Rectangle &copie = bitmap.zone->copie;
        if (copie.vide()) {
            ouvrir(bitmap);
            terminer(bitmap);
            continue;
        }
        aVenir.push_back(&bitmap);
        gauche = std::min(gauche, copie.x);
        droite = std::max(droite, copie.droite());
        bas = std::max(bas, copie.bas());
    }
    std::stable_sort(aVenir.begin(), aVenir.end(),
                     [](const Bitmap *a, const Bitmap *b) { return a->zone->copie.y < b->zone->copie.y; });
    const int largeur = std::max(droite - gauche, 1);
    gauche = std::min(gauche, droite);
    image.demarrer(gauche, largeur);

    LignesTenues tenues;
    tenues.pas = std::ptrdiff_t(largeur) * 3;
    tenues.gauche = gauche;
    tenues.capacite = int(std::clamp<std::ptrdiff_t>(TailleTampon / tenues.pas, 1, std::max(bas, 1)));
    tenues.octets =
        std::make_unique_for_overwrite<unsigned char[]>(size_t(tenues.capacite) * size_t(tenues.pas));

    std::vector<Bitmap *> enCours;
    auto suivant = aVenir.begin();
    while (suivant != aVenir.end() || !enCours.empty()) {
        if (enCours.empty() && (*suivant)->zone->copie.y > image.ligne())
            image.sauter((*suivant)->zone->copie.y - image.ligne());
        const int y = image.ligne();
        if (tenues.nombre == tenues.capacite) {
            for (Bitmap *bitmap : enCours)
                tenues.ecrireDans(*bitmap);
            tenues.nombre = 0;
        }
        for (; suivant != aVenir.end() && (*suivant)->zone->copie.y == y; ++suivant) {
            ouvrir(**suivant);
            enCours.push_back(*suivant);
        }
        const unsigned char *rangee = image.lire();
        if (ecrire)
            tenues.ajouter(y, rangee);
        const auto fini = std::stable_partition(enCours.begin(), enCours.end(), [y](const Bitmap *bitmap) {
            return bitmap->zone->copie.bas() - 1 > y;
        });
        std::for_each(fini, enCours.end(), [&](Bitmap *bitmap) {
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
