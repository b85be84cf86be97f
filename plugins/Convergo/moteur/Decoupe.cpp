#include "Decoupe.h"

#include "Textes.h"
#include "erreurs/Erreur.h"

#include <QScopeGuard>

#include <map>
#include <system_error>
#include <thread>

namespace {

// All the bitmaps of one run together, as the headers of their pictures and Btn.ini give them: three
// buttons the size of an 8K picture take 896 MiB. A hostile Btn.ini cannot have the disk filled for minutes.
constexpr qint64 OctetsMaxConversion = qint64(1) << 30;

// The bitmaps cut from one state picture, and the end of its stream.
struct TravailImage
{
    std::vector<BitmapPrevu *> bitmaps;
    std::promise<void> fin;
};

// The body of a thread: nothing may leave it, so every failure goes to the bitmaps still awaited.
void travailler(const QString &source, TravailImage &travail, const FacteursEcran &ecran,
                Livraison *livraison, const Surveillance &surveillance) noexcept
{
    try {
        couperImage(source, travail.bitmaps, ecran, livraison, surveillance);
        travail.fin.set_value();
    } catch (...) {
        const std::exception_ptr echec = std::current_exception();
        for (BitmapPrevu *bitmap : travail.bitmaps) {
            if (bitmap->ecrit)
                continue;
            bitmap->fichier.reset();
            bitmap->promesse.set_exception(echec);
        }
        travail.fin.set_exception(echec);
    }
}

} // namespace

ZoneBitmap zoneBitmap(const QSize &source, int TX, int TY, int TWidth, int THeight,
                      const FacteursEcran &facteurs, const QString &nomBitmap)
{
    if (TWidth <= 0 || THeight <= 0)
        throw Erreur(
            Echec::ValeurIncorrecte,
            QStringLiteral("Le bouton de %1 a une largeur ou une hauteur nulle ou négative (%2 × %3).")
                .arg(citer(nomBitmap))
                .arg(TWidth)
                .arg(THeight));
    const int largeur = facteurs.pixelsX(static_cast<float>(TWidth) * facteurs.horizontal);
    const int hauteur = facteurs.pixelsY(static_cast<float>(THeight) * facteurs.horizontal);
    if (largeur <= 0 || hauteur <= 0)
        throw Erreur(Echec::ValeurIncorrecte,
                     QStringLiteral("Le bouton de %1 n'a aucun pixel sur cet écran (%2 × %3 pixels).")
                         .arg(citer(nomBitmap))
                         .arg(largeur)
                         .arg(hauteur));
    // Only the part of the rectangle that lies on the picture is copied.
    const QRect copie =
        QRect(TX, TY, std::min(TWidth, largeur), std::min(THeight, hauteur)) & QRect(QPoint(0, 0), source);
    return {QSize(largeur, hauteur), QPoint(TX, TY), copie};
}

void Decoupeur::CreerImage(const QString &FichierSource, qint16 TX, qint16 TY, qint16 TWidth, qint16 THeight,
                           const QString &FichierDest)
{
    const QString nom = DChe2(FichierDest);
    const ZoneBitmap zone =
        zoneBitmap(m_images.taille(FichierSource), TX, TY, TWidth, THeight, m_facteurs, nom);
    m_octets += tailleBmp(zone.taille);
    if (m_octets > OctetsMaxConversion)
        throw Erreur(Echec::SortieTropVolumineuse,
                     QStringLiteral("Avec %1 (%2 × %3 pixels), elles feraient %4 octets ; une conversion en "
                                    "écrit au plus %5 (1 Gio).")
                         .arg(citer(nom))
                         .arg(zone.taille.width())
                         .arg(zone.taille.height())
                         .arg(m_octets)
                         .arg(OctetsMaxConversion));
    BitmapPrevu &bitmap = m_bitmaps.emplace_back();
    bitmap.source = FichierSource;
    bitmap.destination = FichierDest;
    bitmap.zone = zone;
}

void Decoupeur::boutonLu()
{
    m_finsBoutons.push_back(m_bitmaps.size());
}

void Decoupeur::lireEntiere(const QString &FichierSource)
{
    m_entieres.push_back(FichierSource);
}

std::vector<Livraison::Cible> Decoupeur::cibles() const
{
    std::vector<Livraison::Cible> cibles;
    for (const BitmapPrevu &bitmap : m_bitmaps)
        cibles.push_back({bitmap.destination, tailleBmp(bitmap.zone.taille)});
    return cibles;
}

void Decoupeur::couper(Livraison *livraison)
{
    std::map<QString, TravailImage> travaux;
    std::vector<std::future<void>> bitmapsEcrits;
    for (BitmapPrevu &bitmap : m_bitmaps) {
        travaux[bitmap.source].bitmaps.push_back(&bitmap);
        bitmapsEcrits.push_back(bitmap.promesse.get_future());
    }
    for (const QString &source : m_entieres)
        travaux[source];

    std::atomic<bool> arret = false;
    std::vector<std::thread> fils;
    // On a failure the other pictures stop at their next row; none outlives the run.
    const auto attendre = qScopeGuard([&] {
        arret = true;
        for (std::thread &fil : fils)
            fil.join();
    });
    std::vector<std::future<void>> fins;
    for (auto &[source, travail] : travaux) {
        fins.push_back(travail.fin.get_future());
        try {
            fils.emplace_back(travailler, source, std::ref(travail), std::cref(m_facteurs), livraison,
                              m_images.surveillance(source, arret));
        } catch (const std::system_error &echec) {
            throw Erreur(Echec::RessourceRefusee,
                         QStringLiteral("Le décodage de %1 ne peut pas commencer : %2.")
                             .arg(citer(DChe2(source)), QString::fromLocal8Bit(echec.what())));
        }
    }
    const int boutons = static_cast<int>(m_finsBoutons.size());
    auto finBouton = m_finsBoutons.cbegin();
    int faits = 0;
    // A button without a bitmap is done before any is cut.
    const auto compter = [&](size_t prets) {
        for (; finBouton != m_finsBoutons.cend() && *finBouton <= prets; ++finBouton)
            ++faits;
        m_statut.progression(faits, boutons);
    };
    compter(0);
    for (size_t i = 0; i < m_bitmaps.size(); ++i) {
        m_statut.mess(QStringLiteral("Découpage ") + DChe2(m_bitmaps[i].destination) +
                      QStringLiteral(" ..."));
        bitmapsEcrits[i].get();
        compter(i + 1);
    }
    for (std::future<void> &fin : fins)
        fin.get();
}
