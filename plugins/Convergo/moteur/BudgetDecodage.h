#pragma once

#include <QtGlobal>

#include <functional>

// What decoding the state pictures may take, checked on what the pictures' markers announce before any is
// decoded. These give a clear refusal for a picture no menu has; what protects the machine is the
// decoding helper's budget, which the kernel enforces (SessionDecodage).

// The coefficients that the pictures this process has decoded at once may hold together, whatever the
// number of conversions under way: a 7680 × 4320 progressive picture holds 100 MB at 4:2:0, 200 MB at
// 4:4:4. Pictures that do not fit together are decoded in turn.
inline constexpr qint64 MemoireDecodage = qint64(256) << 20;
// Blocks visited by one conversion's decoders, all pictures and scans together (CoutJpeg): about three
// seconds of processor time; three progressive 7680 × 4320 pictures take 170 million.
inline constexpr qint64 TravailMax = qint64(250) * 1000 * 1000;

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
