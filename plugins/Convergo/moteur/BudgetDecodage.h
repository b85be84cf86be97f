#pragma once

#include <QtGlobal>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

// What decoding the state pictures may take: bounds checked on the pictures' markers before anything is
// decoded, and the watch that cuts a decoding short past them.

// A real progressive picture has about ten scans; each scan goes over the whole picture again.
inline constexpr int PassesMax = 100;
// The coefficients every picture this process decodes at once may hold together, whatever the number of
// conversions under way: a 7680 × 4320 progressive picture holds 100 MB at 4:2:0, 200 MB at 4:4:4.
// Pictures that do not fit together are decoded in turn.
inline constexpr qint64 MemoireDecodage = qint64(256) << 20;
// Blocks visited by one conversion's decoders, all pictures and scans together (CoutJpeg): about three
// seconds of processor time; three progressive 7680 × 4320 pictures take 170 million.
inline constexpr qint64 TravailMax = qint64(250) * 1000 * 1000;
// Processor time of one conversion's decoders together, should a picture cost more than its markers say.
inline constexpr std::chrono::milliseconds TempsMax{4000};

// What may cut one decoding short, checked each time libjpeg reports progress: each output row, and each
// row of blocks of every scan.
struct Surveillance
{
    std::function<bool()> arret; // a stop asked by the run or its caller
    // Nanoseconds of processor time the conversion's decoders used together, and their bound.
    std::shared_ptr<std::atomic<qint64>> tempsCalcul;
    qint64 tempsMax = 0; // 0: unbounded
    qint64 memoire = 0;  // of the process's decoding memory, held from the start of the decoding
};

// Holds `octets` of MemoireDecodage until destroyed, waiting while other decodings of the process hold
// too much of it. Not obtenue() when `arret` said to stop first.
class ReservationMemoire
{
public:
    ReservationMemoire(qint64 octets, const std::function<bool()> &arret);
    ~ReservationMemoire();
    ReservationMemoire(const ReservationMemoire &) = delete;
    ReservationMemoire &operator=(const ReservationMemoire &) = delete;

    bool obtenue() const { return m_obtenue; }

private:
    qint64 m_octets;
    bool m_obtenue = false;
};

// Processor time used by the calling thread, in nanoseconds.
qint64 tempsDuFil();
