#pragma once

#include "ZoneBitmap.h"
#include "confinement/Budget.h"
#include "ecran/FacteursEcran.h"

#include <QSize>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class Livraison;
class ProcessusAuxiliaire;

// The pictures of one run, decoded by the helper passerel-decodeur: no byte of a picture is decoded in this
// process. The helper starts at the first picture examined, under its own budget, and serves the run until
// the session goes; a run stopped, or a helper past a bound, ends it at once. Every failure throws Erreur
// naming the picture.
class SessionDecodage
{
public:
    // What the helper is allowed, whatever the pictures: processor time and memory (the kernel's bounds,
    // which tests lower), and how long it may go without a word before it is taken for hung.
    static constexpr std::uint32_t SecondesCalcul = 4;
    static constexpr std::uint64_t Memoire = std::uint64_t(400) << 20;
    static constexpr int SecondesSilence = 30;
    static BudgetAuxiliaire budgetOrdinaire() { return {SecondesCalcul, Memoire, std::uint64_t(1) << 30}; }

    // `arret`: the caller wants the run stopped.
    explicit SessionDecodage(std::function<bool()> arret = {},
                             const BudgetAuxiliaire &budget = budgetOrdinaire());
    ~SessionDecodage();
    SessionDecodage(const SessionDecodage &) = delete;
    SessionDecodage &operator=(const SessionDecodage &) = delete;

    struct Examen
    {
        std::uint32_t image = 0; // its rank in the session
        QSize taille;
        std::int64_t memoire = 0, travail = 0; // as CoutJpeg reads the markers
    };
    // Opens the picture and has its header read.
    Examen examiner(const QString &chemin);

    struct Bitmap
    {
        QString destination;
        ZoneBitmap zone;
    };
    struct Image
    {
        std::uint32_t image = 0;
        std::vector<const Bitmap *> bitmaps;
    };
    // Cuts the bitmaps of every picture, side by side, into files `livraison` makes one by one as the helper
    // comes to them, each handed over complete as soon as its last row is written; without a livraison the
    // rows are dropped. `accord`: the coefficient memory the pictures may hold together. `ecrit` hears of
    // each bitmap done, by its picture's position in `images` and its own in that picture's.
    void decouper(const std::vector<Image> &images, Livraison *livraison, const FacteursEcran &ecran,
                  std::int64_t accord,
                  const std::function<void(std::size_t image, std::size_t bitmap)> &ecrit);

    // The whole picture at taille (its own size divided by `diviseur`, as libjpeg reduces it), BGR rows of
    // taille.width() × 3 bytes, top first, in a sealed memory file mapped read-only.
    struct Pixels
    {
        const unsigned char *octets = nullptr;
        std::size_t taille = 0;
        Pixels() = default;
        Pixels(Pixels &&autre) noexcept;
        ~Pixels();
    };
    Pixels apercu(const Examen &examen, int diviseur, QSize taille);

private:
    struct Etat;
    std::unique_ptr<Etat> m_etat;
};
