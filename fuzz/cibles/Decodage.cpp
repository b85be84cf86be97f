// The decoding helper's core over any bytes taken as a picture, in this process so that the fuzzer sees
// its paths (the helper runs the same core behind its walls): read the header, cut two bitmaps, read to the
// end; a refusal is an ordinary outcome.

#include "Cibles.h"

#include "CoupeImage.h"
#include "CoutJpeg.h"
#include "DecodeurJpeg.h"
#include "RefusDecodage.h"

#include <sys/mman.h>
#include <unistd.h>

namespace {

// Larger pictures are left to the tests and to the helper's budget: one run stays short.
constexpr long long PixelsMax = 1 << 22;

struct SansFichiers : DestinationsBitmaps
{
    int ouvrir(std::size_t) override { return -1; }
    void ecrit(std::size_t) override {}
};

} // namespace

void decodage(const QByteArray &entree)
{
    const int fd = ::memfd_create("image", MFD_CLOEXEC);
    if (fd < 0 || ::write(fd, entree.constData(), size_t(entree.size())) != entree.size()) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    try {
        const CoutJpeg cout = coutJpeg(fd);
        DecodeurJpeg decodeur(fd, std::min<std::int64_t>(cout.memoire, 64 << 20));
        if (cout.malforme || (long long)decodeur.largeur() * decodeur.hauteur() > PixelsMax)
            throw RefusDecodage(GenreRefus::Malformee);
        const int l = decodeur.largeur(), h = decodeur.hauteur();
        const std::vector<ZoneDecoupe> zones{
            {l, h, 0, 0, {0, 0, l, h}},
            {7, 5, l / 2, h / 3, {l / 2, h / 3, std::min(7, l - l / 2), std::min(5, h - h / 3)}}};
        SansFichiers destinations;
        couperImage(decodeur, zones, false, 3780, 3780, destinations);
    } catch (const RefusDecodage &) {
    }
    ::close(fd);
}
