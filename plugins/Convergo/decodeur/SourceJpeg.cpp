#include "SourceJpeg.h"

#include <cerrno>
#include <unistd.h>

#include <jerror.h>

namespace {

constexpr size_t TailleTampon = 64 * 1024;

struct Source
{
    jpeg_source_mgr gestion;
    int fd;
    off_t position;
    bool debut;
    bool fin;
    JOCTET tampon[TailleTampon];
};

Source *source(j_decompress_ptr info)
{
    return reinterpret_cast<Source *>(info->src);
}

void commencer(j_decompress_ptr info)
{
    source(info)->debut = true;
    source(info)->fin = false;
}

boolean remplir(j_decompress_ptr info)
{
    Source *s = source(info);
    ssize_t lus;
    while ((lus = ::pread(s->fd, s->tampon, TailleTampon, s->position)) < 0 && errno == EINTR) {
    }
    if (lus < 0)
        ERREXIT(info, JERR_FILE_READ);
    if (lus == 0) {
        if (s->debut)
            ERREXIT(info, JERR_INPUT_EMPTY);
        // The end of the file stands for the end marker, as Qt and libjpeg's own source take it: data
        // complete without it decode whole; data cut short then meet a marker where they should go on,
        // which libjpeg warns about and the decoder refuses.
        s->fin = true;
        s->tampon[0] = 0xFF;
        s->tampon[1] = JPEG_EOI;
        lus = 2;
    } else {
        s->position += lus;
    }
    s->gestion.next_input_byte = s->tampon;
    s->gestion.bytes_in_buffer = size_t(lus);
    s->debut = false;
    return TRUE;
}

void sauter(j_decompress_ptr info, long octets)
{
    Source *s = source(info);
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

bool finAtteinte(j_decompress_ptr info)
{
    return info->src && source(info)->fin;
}

void lireDepuisDescripteur(j_decompress_ptr info, int fd)
{
    auto *s = static_cast<Source *>(
        (*info->mem->alloc_small)(reinterpret_cast<j_common_ptr>(info), JPOOL_PERMANENT, sizeof(Source)));
    s->gestion.init_source = commencer;
    s->gestion.fill_input_buffer = remplir;
    s->gestion.skip_input_data = sauter;
    s->gestion.resync_to_restart = jpeg_resync_to_restart;
    s->gestion.term_source = finir;
    s->gestion.bytes_in_buffer = 0;
    s->gestion.next_input_byte = nullptr;
    s->fd = fd;
    s->position = 0;
    s->debut = true;
    s->fin = false;
    info->src = &s->gestion;
}
