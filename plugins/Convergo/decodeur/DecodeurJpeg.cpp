#include "DecodeurJpeg.h"

#include "RefusDecodage.h"
#include "SourceJpeg.h"

#include <algorithm>
#include <csetjmp>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

namespace {

// What libjpeg may take for one picture beyond the coefficients its markers announced: rows, tables.
constexpr long MemoireDeTravail = 64L << 20;

struct Gestionnaire : jpeg_error_mgr
{
    std::jmp_buf saut;
    char message[JMSG_LENGTH_MAX] = {};
    bool tropDePasses = false;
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

// Scans are counted as libjpeg reaches them: a clearer refusal than the processor bound, which is what
// protects the machine.
void suivre(j_common_ptr info)
{
    if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > PassesMax) {
        auto *gestionnaire = static_cast<Gestionnaire *>(info->err);
        gestionnaire->tropDePasses = true;
        std::longjmp(gestionnaire->saut, 1);
    }
}

} // namespace

struct DecodeurJpeg::Etat
{
    jpeg_decompress_struct info{};
    Gestionnaire erreurs;
    jpeg_progress_mgr progression{};
    bool cree = false;
    bool cmjn = false;
    int decalage = 0; // of the first column asked in the decoded row
    std::vector<JSAMPLE> rangee;
    std::vector<unsigned char> bgr; // a CMYK row converted

    ~Etat()
    {
        if (cree)
            jpeg_destroy_decompress(&info);
    }

    RefusDecodage refus()
    {
        if (erreurs.tropDePasses)
            return RefusDecodage(GenreRefus::Passes, PassesMax);
        switch (erreurs.msg_code) {
        case JERR_NO_SOI:
        case JERR_INPUT_EMPTY:
            return RefusDecodage(GenreRefus::PasJpeg);
        case JERR_BAD_PRECISION:
            return RefusDecodage(GenreRefus::Precision, info.data_precision);
        case JERR_NO_BACKING_STORE:
        case JERR_OUT_OF_MEMORY:
            return RefusDecodage(GenreRefus::Memoire, info.mem->max_memory_to_use >> 20);
        default:
            // Whatever libjpeg stumbled on once the data ran out, they were cut short.
            if (finAtteinte(&info))
                return RefusDecodage(GenreRefus::Tronquee);
            return RefusDecodage(GenreRefus::Endommagee, 0, erreurs.message);
        }
    }

    // Every call into libjpeg that may fail goes through here: its failures come back by longjmp, over no
    // C++ frame that has anything to destroy, and leave as RefusDecodage.
    template <typename F> void proteger(F &&appel)
    {
        if (setjmp(erreurs.saut))
            throw refus();
        appel();
    }
};

DecodeurJpeg::DecodeurJpeg(int fd, std::int64_t memoire) : m_etat(std::make_unique<Etat>())
{
    Etat &e = *m_etat;
    e.info.err = jpeg_std_error(&e.erreurs);
    e.erreurs.error_exit = sortir;
    e.erreurs.emit_message = signaler;
    e.progression.progress_monitor = suivre;
    e.proteger([&e, fd, memoire] {
        jpeg_create_decompress(&e.info);
        e.cree = true;
        e.info.mem->max_memory_to_use = long(memoire) + MemoireDeTravail;
        e.info.progress = &e.progression;
        lireDepuisDescripteur(&e.info, fd);
        jpeg_read_header(&e.info, TRUE);
        // Qt reads CMYK and YCCK as CMYK and converts them itself; every other kind the library converts.
        e.cmjn = e.info.jpeg_color_space == JCS_CMYK || e.info.jpeg_color_space == JCS_YCCK;
        e.info.out_color_space = e.cmjn ? JCS_CMYK : JCS_EXT_BGR;
        e.info.dct_method = JDCT_ISLOW;
        e.info.do_fancy_upsampling = TRUE;
        jpeg_calc_output_dimensions(&e.info);
    });
}

DecodeurJpeg::~DecodeurJpeg() = default;

int DecodeurJpeg::largeur() const
{
    return int(m_etat->info.output_width);
}

int DecodeurJpeg::hauteur() const
{
    return int(m_etat->info.output_height);
}

void DecodeurJpeg::reduire(int diviseur)
{
    Etat &e = *m_etat;
    e.proteger([&e, diviseur] {
        e.info.scale_num = 1;
        e.info.scale_denom = unsigned(diviseur);
        jpeg_calc_output_dimensions(&e.info);
    });
}

void DecodeurJpeg::demarrer(int gauche, int largeur)
{
    Etat &e = *m_etat;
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

const unsigned char *DecodeurJpeg::lire()
{
    Etat &e = *m_etat;
    e.proteger([&e] {
        JSAMPROW rangee = e.rangee.data();
        jpeg_read_scanlines(&e.info, &rangee, 1);
    });
    if (!e.cmjn)
        return e.rangee.data() + size_t(e.decalage) * 3;
    // Qt's formula, on the values as stored (Adobe's inverted CMYK).
    const unsigned char *cmjn = e.rangee.data();
    unsigned char *bgr = e.bgr.data();
    for (JDIMENSION x = 0; x < e.info.output_width; ++x, cmjn += 4) {
        const int k = cmjn[3];
        *bgr++ = static_cast<unsigned char>(k * cmjn[2] / 255);
        *bgr++ = static_cast<unsigned char>(k * cmjn[1] / 255);
        *bgr++ = static_cast<unsigned char>(k * cmjn[0] / 255);
    }
    return e.bgr.data() + size_t(e.decalage) * 3;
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
