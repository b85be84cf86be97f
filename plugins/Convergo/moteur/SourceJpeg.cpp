/*
 * Feeds libjpeg from an open FILE through one buffer: lireDepuisFichier installs the callbacks,
 * and the library calls them as it consumes bytes. The FILE is never closed here.
 */
#include "SourceJpeg.h"

#include <jerror.h>

namespace {

constexpr size_t TailleTampon = 64 * 1024;

struct Source
{
    // Must stay first: info->src points to this member and source() casts it back to the whole
    // Source.
    jpeg_source_mgr gestion;
    std::FILE *fichier;
    bool debut;
    JOCTET tampon[TailleTampon];
};

Source *source(j_decompress_ptr info)
{
    return reinterpret_cast<Source *>(info->src);
}

void commencer(j_decompress_ptr info)
{
    source(info)->debut = true;
}

boolean remplir(j_decompress_ptr info)
{
    Source *s = source(info);
    size_t lus = std::fread(s->tampon, 1, TailleTampon, s->fichier);
    if (lus == 0) {
        // Only a file with no bytes at all is a fatal error; ERREXIT does not return.
        if (s->debut)
            ERREXIT(info, JERR_INPUT_EMPTY);
        // A picture cut short ends with a made-up end marker and a warning, which the decoder refuses.
        WARNMS(info, JWRN_JPEG_EOF);
        s->tampon[0] = 0xFF;
        s->tampon[1] = JPEG_EOI;
        lus = 2;
    }
    s->gestion.next_input_byte = s->tampon;
    s->gestion.bytes_in_buffer = lus;
    s->debut = false;
    return TRUE;
}

void sauter(j_decompress_ptr info, long octets)
{
    Source *s = source(info);
    // Skipping 100000 bytes with 65536 buffered leaves 34464 to skip after a refill. At the end of
    // the file each refill still yields two bytes, so the loop ends.
    while (octets > long(s->gestion.bytes_in_buffer)) {
        octets -= long(s->gestion.bytes_in_buffer);
        remplir(info);
    }
    if (octets > 0) {
        s->gestion.next_input_byte += octets;
        s->gestion.bytes_in_buffer -= size_t(octets);
    }
}

void finir(j_decompress_ptr) {}

} // namespace

void lireDepuisFichier(j_decompress_ptr info, std::FILE *fichier)
{
    // The permanent pool keeps the Source until the decompressor is destroyed; nothing frees it
    // separately.
    auto *s = static_cast<Source *>(
        (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(Source)));
    s->gestion.init_source = commencer;
    s->gestion.fill_input_buffer = remplir;
    s->gestion.skip_input_data = sauter;
    s->gestion.resync_to_restart = jpeg_resync_to_restart;
    s->gestion.term_source = finir;
    // An empty buffer makes the library's first read call remplir.
    s->gestion.bytes_in_buffer = 0;
    s->gestion.next_input_byte = nullptr;
    s->fichier = fichier;
    info->src = &s->gestion;
}
