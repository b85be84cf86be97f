#include "SignauxFin.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>

#include <sys/eventfd.h>
#include <unistd.h>

namespace {

std::atomic<int> recu{0};
std::atomic<int> reveil{-1};
static_assert(std::atomic<int>::is_always_lock_free, "used from a signal handler");

constexpr int Signaux[] = {SIGTERM, SIGHUP};

extern "C" void noter(int signal)
{
    const int erreur = errno;
    recu.store(signal);
    const uint64_t un = 1;
    [[maybe_unused]] const ssize_t ecrit = ::write(reveil.load(), &un, sizeof un);
    errno = erreur;
}

void installer(void (*action)(int))
{
    struct sigaction reglage = {};
    reglage.sa_handler = action;
    // Restarted: a file read or written when the signal comes goes on, and the run stops right after it.
    reglage.sa_flags = SA_RESTART;
    sigemptyset(&reglage.sa_mask);
    for (const int signal : Signaux)
        sigaction(signal, &reglage, nullptr);
}

} // namespace

SignauxFin::SignauxFin(QObject *parent) : QObject(parent)
{
    // Without it (no descriptor left) the signals keep their default action: the program ends at once, as
    // it always could.
    m_reveil = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (m_reveil < 0)
        return;
    reveil.store(m_reveil);
    m_notificateur = new QSocketNotifier(m_reveil, QSocketNotifier::Read, this);
    connect(m_notificateur, &QSocketNotifier::activated, this, &SignauxFin::lire);
    installer(noter);
}

SignauxFin::~SignauxFin()
{
    if (!m_notificateur)
        return;
    installer(SIG_DFL);
    reveil.store(-1);
    ::close(m_reveil);
}

int SignauxFin::recu()
{
    return ::recu.load();
}

void SignauxFin::terminer(int signal)
{
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal);
}

void SignauxFin::lire()
{
    // Back to zero: the next signal wakes the loop again.
    eventfd_t signaux = 0;
    ::eventfd_read(m_reveil, &signaux);
    Q_EMIT arrive(recu());
}
