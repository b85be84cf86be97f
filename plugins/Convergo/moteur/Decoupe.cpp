#include "Decoupe.h"

#include "BudgetDecodage.h"
#include "Textes.h"
#include "erreurs/Erreur.h"

#include <QScopeGuard>

#include <algorithm>
#include <map>

namespace {

// All the bitmaps of one run together, as the headers of their pictures and Btn.ini give them: three
// buttons the size of an 8K picture take 896 MiB. A hostile Btn.ini cannot have the disk filled for minutes.
constexpr qint64 OctetsMaxConversion = qint64(1) << 30;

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
    m_bitmaps.push_back({FichierSource, {FichierDest, zone}});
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
        cibles.push_back({bitmap.bitmap.destination, tailleBmp(bitmap.bitmap.zone.taille)});
    return cibles;
}

void Decoupeur::couper(Livraison *livraison)
{
    // Each picture once, in the order of their first bitmap; the whole ones after.
    std::vector<SessionDecodage::Image> images;
    std::vector<std::vector<size_t>> rangs; // by picture, the bitmaps' ranks in m_bitmaps
    std::map<QString, size_t> positions;
    const auto image = [&](const QString &source) -> size_t {
        const auto [position, nouvelle] = positions.emplace(source, images.size());
        if (nouvelle) {
            images.push_back({m_images.examen(source).image, {}});
            rangs.emplace_back();
        }
        return position->second;
    };
    for (size_t rang = 0; rang < m_bitmaps.size(); ++rang) {
        const size_t position = image(m_bitmaps[rang].source);
        images[position].bitmaps.push_back(&m_bitmaps[rang].bitmap);
        rangs[position].push_back(rang);
    }
    for (const QString &source : m_entieres)
        image(source);

    // Pictures that do not fit together in the process's decoding memory are decoded in turn.
    qint64 memoire = 0;
    for (const auto &[source, position] : positions)
        memoire += m_images.examen(source).memoire;
    const qint64 accordee = std::min(memoire, MemoireDecodage);
    const ReservationMemoire reservation(accordee, m_images.arretDemande());
    if (!reservation.obtenue())
        throw Erreur(Echec::ConversionImpossible, QStringLiteral("Le décodage des images a été interrompu."));

    const int boutons = static_cast<int>(m_finsBoutons.size());
    auto finBouton = m_finsBoutons.cbegin();
    int faits = 0;
    const auto compter = [&](size_t prets) {
        for (; finBouton != m_finsBoutons.cend() && *finBouton <= prets; ++finBouton)
            ++faits;
        m_statut.progression(faits, boutons);
    };
    // Each bitmap is named in Btn.ini's order while it is the first one not yet written.
    std::vector<bool> ecrits(m_bitmaps.size(), false);
    size_t suivant = 0;
    size_t nommes = 0;
    const auto avancer = [&] {
        while (suivant < m_bitmaps.size()) {
            if (nommes == suivant) {
                m_statut.mess(QStringLiteral("Découpage ") + DChe2(m_bitmaps[suivant].bitmap.destination) +
                              QStringLiteral(" ..."));
                ++nommes;
            }
            if (!ecrits[suivant])
                break;
            compter(++suivant);
        }
    };
    // A button without a bitmap is done before any is cut.
    compter(0);
    avancer();
    m_images.session().decouper(images, livraison, m_facteurs, accordee, [&](size_t position, size_t bitmap) {
        const size_t rang = rangs[position][bitmap];
        ecrits[rang] = true;
        avancer();
    });
}
