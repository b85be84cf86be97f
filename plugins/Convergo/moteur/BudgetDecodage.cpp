/*
 * Makes the decodings of the process share one byte count: a constructor waits until its amount
 * fits, and the destructor subtracts it and wakes the waiters.
 */
#include "BudgetDecodage.h"

#include <condition_variable>
#include <mutex>

namespace {

struct Memoire
{
    std::mutex verrou;
    std::condition_variable liberee;
    qint64 tenue = 0;
};

Memoire &memoire()
{
    static Memoire instance;
    return instance;
}

// A stop asked from a signal handler cannot wake the wait: it is looked at this often.
constexpr std::chrono::milliseconds Regard{50};

} // namespace

ReservationMemoire::ReservationMemoire(qint64 octets, const std::function<bool()> &arret) : m_octets(octets)
{
    if (octets <= 0) {
        m_obtenue = true;
        return;
    }
    Memoire &m = memoire();
    std::unique_lock verrou(m.verrou);
    // A request larger than the whole budget still passes once nothing else is held, so it waits
    // for its turn rather than forever.
    while (m.tenue > 0 && m.tenue + octets > MemoireDecodage) {
        if (arret && arret())
            return;
        m.liberee.wait_for(verrou, Regard);
    }
    m.tenue += octets;
    m_obtenue = true;
}

ReservationMemoire::~ReservationMemoire()
{
    if (!m_obtenue || m_octets <= 0)
        return;
    Memoire &m = memoire();
    {
        const std::lock_guard verrou(m.verrou);
        m.tenue -= m_octets;
    }
    m.liberee.notify_all();
}
