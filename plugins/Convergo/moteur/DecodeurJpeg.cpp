#include "DecodeurJpeg.h"

#include "SourceJpeg.h"
#include "Textes.h"
#include "erreurs/CausesSysteme.h"
#include "erreurs/Erreur.h"
#include "fichiers/NomsLocaux.h"

#include <algorithm>
#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <optional>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace {

// What libjpeg may take for one picture beyond the coefficients its markers announced: rows, tables.
constexpr long MemoireDeTravail = 64L << 20;

enum class Coupure
{
    Aucune,
    Passes,
    Temps,
    Arret,
};

struct Gestionnaire : jpeg_error_mgr
{
    std::jmp_buf saut;
    char message[JMSG_LENGTH_MAX] = {};
    Coupure coupure = Coupure::Aucune;
    const Surveillance *surveillance = nullptr;
    qint64 tempsVu = 0; // of this thread, at the last look
    unsigned appels = 0;
};

void sortir(j_common_ptr info)
{
    auto *gestionnaire = static_cast<Gestionnaire *>(info->err);
    gestionnaire->format_message(info, gestionnaire->message);
    std::longjmp(gestionnaire->saut, 1);
}

// A warning (level -1) stops the picture only when libjpeg goes on with pixels it made up: data cut short,
// a damaged scan, scans out of order. The others (an unknown JFIF revision, stray bytes between segments,
// an odd Adobe transform) leave the pixels as a whole QImage load has them.
bool inventePixels(int code)
{
    switch (code) {
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_BOGUS_PROGRESSION:
    case JWRN_NOT_SEQUENTIAL:
        return true;
    default:
        return false;
    }
}

void signaler(j_common_ptr info, int niveau)
{
    if (niveau < 0 && inventePixels(info->err->msg_code))
        sortir(info);
}

void couper(Gestionnaire *gestionnaire, Coupure coupure)
{
    gestionnaire->coupure = coupure;
    std::longjmp(gestionnaire->saut, 1);
}

void suivre(j_common_ptr info)
{
    auto *gestionnaire = static_cast<Gestionnaire *>(info->err);
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > PassesMax)
        couper(gestionnaire, Coupure::Passes);
    const Surveillance &surveillance = *gestionnaire->surveillance;
    if (surveillance.arret && surveillance.arret())
        couper(gestionnaire, Coupure::Arret);
    // A thread's clock is read by a system call: one look every 16 rows or passes is close enough for a
    // deadline of seconds.
    if (!surveillance.tempsCalcul || gestionnaire->appels++ % 16 != 0)
        return;
    const qint64 maintenant = tempsDuFil();
    const qint64 total = *surveillance.tempsCalcul += maintenant - gestionnaire->tempsVu;
    gestionnaire->tempsVu = maintenant;
    if (surveillance.tempsMax > 0 && total > surveillance.tempsMax)
        couper(gestionnaire, Coupure::Temps);
}

} // namespace

struct DecodeurJpeg::Etat
{
    QString chemin;
    Surveillance surveillance;
    std::optional<ReservationMemoire> reservation;
    std::FILE *fichier = nullptr;
    jpeg_decompress_struct info{};
    Gestionnaire erreurs;
    jpeg_progress_mgr progression{};
    bool cree = false;
    bool cmjn = false;
    int decalage = 0; // of the first column asked in the decoded row
    std::vector<JSAMPLE> rangee;
    std::vector<uchar> bgr; // a CMYK row converted

    ~Etat()
    {
        if (cree)
            jpeg_destroy_decompress(&info);
        if (fichier)
            std::fclose(fichier);
    }

    Erreur erreur() const
    {
        const QString nom = citer(DChe2(chemin));
        const QString illisible = QStringLiteral("%1 n'est pas une image JPEG lisible : %2.");
        switch (erreurs.coupure) {
        case Coupure::Aucune:
            break;
        case Coupure::Passes:
            return Erreur(Echec::ImageIncorrecte,
                          illisible.arg(nom, QStringLiteral("elle compte plus de %1 passes progressives, ce "
                                                            "qu'aucune image réelle ne fait")
                                                 .arg(PassesMax)));
        case Coupure::Temps:
            return tropLongue(nom, surveillance.tempsMax);
        case Coupure::Arret:
            return interrompue(nom);
        }
        switch (erreurs.msg_code) {
        case JERR_NO_SOI:
        case JERR_INPUT_EMPTY:
            return Erreur(Echec::ImageIncorrecte,
                          illisible.arg(nom, QStringLiteral("ce n'est pas un fichier JPEG")));
        case JERR_BAD_PRECISION:
            return Erreur(Echec::ImageIncorrecte,
                          QStringLiteral("%1 est une image JPEG en %2 bits par composante : seules les "
                                         "images en 8 bits sont lues.")
                              .arg(nom)
                              .arg(info.data_precision));
        case JERR_NO_BACKING_STORE:
        case JERR_OUT_OF_MEMORY:
            return Erreur(Echec::MemoireInsuffisante,
                          QStringLiteral("%1 demande plus de %2 Mio pour être décodée.")
                              .arg(nom)
                              .arg(info.mem->max_memory_to_use >> 20));
        default:
            // Whatever libjpeg stumbled on once the data ran out, they were cut short.
            if (finAtteinte(const_cast<jpeg_decompress_struct *>(&info)))
                return Erreur(Echec::ImageIncorrecte,
                              illisible.arg(nom, QStringLiteral("le fichier est tronqué")));
            return Erreur(Echec::ImageIncorrecte,
                          illisible.arg(nom, QStringLiteral("données endommagées")) +
                              detailTechnique(QString::fromLocal8Bit(erreurs.message)));
        }
    }

    // Every call into libjpeg goes through here: its failures come back by longjmp, over no C++ frame
    // that has anything to destroy, and leave as Erreur.
    static Erreur tropLongue(const QString &nom, qint64 tempsMax)
    {
        return Erreur(
            Echec::ImageIncorrecte,
            QStringLiteral("%1 n'est pas une image JPEG lisible : son décodage demande plus de %2 s "
                           "de calcul, ce qu'aucune image réelle ne fait.")
                .arg(nom)
                .arg(double(tempsMax) / 1e9));
    }
    static Erreur interrompue(const QString &nom)
    {
        return Erreur(Echec::ConversionImpossible,
                      QStringLiteral("Le décodage de %1 a été interrompu.").arg(nom));
    }

    template <typename F> void proteger(F &&appel)
    {
        if (setjmp(erreurs.saut))
            throw erreur();
        appel();
    }
};

DecodeurJpeg::DecodeurJpeg(const QString &chemin, Surveillance surveillance)
    : m_etat(std::make_unique<Etat>())
{
    Etat &e = *m_etat;
    e.chemin = chemin;
    e.surveillance = std::move(surveillance);
    e.erreurs.surveillance = &e.surveillance;
    e.erreurs.tempsVu = tempsDuFil();
    e.fichier = std::fopen(octetsDuNom(chemin).constData(), "rbe");
    if (!e.fichier)
        throw erreurSysteme(errno, QStringLiteral("En ouvrant l'image"), DChe2(chemin));
    e.info.err = jpeg_std_error(&e.erreurs);
    e.erreurs.error_exit = sortir;
    e.erreurs.emit_message = signaler;
    e.progression.progress_monitor = suivre;
    e.proteger([&e] {
        jpeg_create_decompress(&e.info);
        e.cree = true;
        e.info.mem->max_memory_to_use =
            long(std::min(e.surveillance.memoire, MemoireDecodage)) + MemoireDeTravail;
        e.info.progress = &e.progression;
        lireDepuisFichier(&e.info, e.fichier);
        jpeg_read_header(&e.info, TRUE);
        // Qt reads CMYK and YCCK as CMYK and converts them itself; every other kind the library converts.
        e.cmjn = e.info.jpeg_color_space == JCS_CMYK || e.info.jpeg_color_space == JCS_YCCK;
        e.info.out_color_space = e.cmjn ? JCS_CMYK : JCS_EXT_BGR;
        e.info.dct_method = JDCT_ISLOW;
        e.info.do_fancy_upsampling = TRUE;
    });
}

DecodeurJpeg::~DecodeurJpeg() = default;

QSize DecodeurJpeg::taille() const
{
    return QSize(int(m_etat->info.image_width), int(m_etat->info.image_height));
}

QSize DecodeurJpeg::reduire(int diviseur)
{
    Etat &e = *m_etat;
    e.proteger([&e, diviseur] {
        e.info.scale_num = 1;
        e.info.scale_denom = unsigned(diviseur);
        jpeg_calc_output_dimensions(&e.info);
    });
    return QSize(int(e.info.output_width), int(e.info.output_height));
}

void DecodeurJpeg::demarrer(int gauche, int largeur)
{
    Etat &e = *m_etat;
    e.reservation.emplace(e.surveillance.memoire, e.surveillance.arret);
    e.erreurs.tempsVu = tempsDuFil();
    if (!e.reservation->obtenue())
        throw Etat::interrompue(citer(DChe2(e.chemin)));
    e.proteger([&e, gauche, largeur] {
        jpeg_start_decompress(&e.info);
        JDIMENSION debut = JDIMENSION(std::max(0, gauche - 1));
        JDIMENSION fin = std::min(e.info.output_width, JDIMENSION(gauche + largeur + 1));
        if (debut > 0 || fin < e.info.output_width) {
            JDIMENSION colonnes = fin - debut;
            jpeg_crop_scanline(&e.info, &debut, &colonnes);
        }
        e.decalage = gauche - int(debut);
    });
    e.rangee.resize(size_t(e.info.output_width) * size_t(e.info.output_components));
    if (e.cmjn)
        e.bgr.resize(size_t(e.info.output_width) * 3);
}

int DecodeurJpeg::ligne() const
{
    return int(m_etat->info.output_scanline);
}

void DecodeurJpeg::sauter(int lignes)
{
    Etat &e = *m_etat;
    e.proteger([&e, lignes] { jpeg_skip_scanlines(&e.info, JDIMENSION(lignes)); });
}

const uchar *DecodeurJpeg::lire()
{
    Etat &e = *m_etat;
    e.proteger([&e] {
        JSAMPROW rangee = e.rangee.data();
        jpeg_read_scanlines(&e.info, &rangee, 1);
    });
    if (!e.cmjn)
        return e.rangee.data() + size_t(e.decalage) * 3;
    // Qt's formula, on the values as stored (Adobe's inverted CMYK).
    const uchar *cmjn = e.rangee.data();
    uchar *bgr = e.bgr.data();
    for (JDIMENSION x = 0; x < e.info.output_width; ++x, cmjn += 4) {
        const int k = cmjn[3];
        *bgr++ = uchar(k * cmjn[2] / 255);
        *bgr++ = uchar(k * cmjn[1] / 255);
        *bgr++ = uchar(k * cmjn[0] / 255);
    }
    return e.bgr.data() + size_t(e.decalage) * 3;
}

void DecodeurJpeg::verifierArret() const
{
    const Etat &e = *m_etat;
    if (e.surveillance.arret && e.surveillance.arret())
        throw Etat::interrompue(citer(DChe2(e.chemin)));
}

void DecodeurJpeg::terminer()
{
    Etat &e = *m_etat;
    e.proteger([&e] {
        // Skipping to the very end would take the end of the data as reached without reading it: the rows
        // below go through the entropy decoder only, and the last one is decoded, so that a cut anywhere
        // is seen.
        const JDIMENSION hauteur = e.info.output_height;
        if (e.info.output_scanline + 1 < hauteur)
            jpeg_skip_scanlines(&e.info, hauteur - 1 - e.info.output_scanline);
        if (e.info.output_scanline < hauteur) {
            JSAMPROW rangee = e.rangee.data();
            jpeg_read_scanlines(&e.info, &rangee, 1);
        }
        jpeg_finish_decompress(&e.info);
    });
}
