#include "Repartition.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// One call's items, shared by the threads that help with it. A helper still queued when the caller is
// done no longer enters, so the caller waits only for those already at work, never for a thread that the
// process has yet to find (a call made from a kept thread included).
class Partage
{
public:
    Partage(size_t n, const std::function<void(size_t)> &travail) : m_n(n), m_travail(travail) {}

    void travailler()
    {
        for (size_t i = m_suivant++; i < m_n; i = m_suivant++) {
            try {
                m_travail(i);
            } catch (...) {
                std::lock_guard verrou(m_mutex);
                if (!m_echec)
                    m_echec = std::current_exception();
                m_suivant = m_n;
            }
        }
    }

    void aider()
    {
        {
            std::lock_guard verrou(m_mutex);
            if (m_ferme)
                return;
            ++m_actifs;
        }
        travailler();
        std::lock_guard verrou(m_mutex);
        if (--m_actifs == 0)
            m_fin.notify_all();
    }

    void fermerEtAttendre()
    {
        std::unique_lock verrou(m_mutex);
        m_ferme = true;
        m_fin.wait(verrou, [&] { return m_actifs == 0; });
        if (m_echec)
            std::rethrow_exception(m_echec);
    }

private:
    const size_t m_n;
    const std::function<void(size_t)> &m_travail;
    std::atomic<size_t> m_suivant = 0;
    std::mutex m_mutex;
    std::condition_variable m_fin;
    unsigned m_actifs = 0;
    bool m_ferme = false;
    std::exception_ptr m_echec;
};

// The threads kept for the whole process, idle between calls.
class Reserve
{
public:
    ~Reserve()
    {
        {
            std::lock_guard verrou(m_mutex);
            m_fin = true;
        }
        m_travail.notify_all();
        for (std::thread &fil : m_fils)
            fil.join();
    }

    void confier(const std::shared_ptr<Partage> &partage, unsigned aides)
    {
        {
            std::lock_guard verrou(m_mutex);
            m_file.insert(m_file.end(), aides, partage);
            try {
                for (; m_libres < m_file.size(); ++m_libres)
                    m_fils.emplace_back([this] { servir(); });
            } catch (const std::system_error &) {
                // Those already kept take the rest, or the caller alone.
            }
        }
        m_travail.notify_all();
    }

    void retirer(const std::shared_ptr<Partage> &partage)
    {
        std::lock_guard verrou(m_mutex);
        std::erase(m_file, partage);
    }

private:
    void servir()
    {
        std::unique_lock verrou(m_mutex);
        for (;;) {
            m_travail.wait(verrou, [&] { return m_fin || !m_file.empty(); });
            if (m_fin)
                return;
            std::shared_ptr<Partage> partage = std::move(m_file.front());
            m_file.pop_front();
            --m_libres;
            verrou.unlock();
            partage->aider();
            partage.reset();
            verrou.lock();
            ++m_libres;
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_travail;
    std::deque<std::shared_ptr<Partage>> m_file;
    std::vector<std::thread> m_fils;
    size_t m_libres = 0;
    bool m_fin = false;
};

Reserve &reserve()
{
    static Reserve reserve;
    return reserve;
}

} // namespace

void repartir(size_t n, unsigned largeur, const std::function<void(size_t)> &travail)
{
    if (n == 0)
        return;
    const auto partage = std::make_shared<Partage>(n, travail);
    const unsigned aides = static_cast<unsigned>(std::min<size_t>(std::max(largeur, 1u), n) - 1);
    if (aides > 0)
        reserve().confier(partage, aides);
    partage->travailler();
    if (aides > 0)
        reserve().retirer(partage);
    partage->fermerEtAttendre();
}
