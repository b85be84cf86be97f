#include "SignauxFin.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdlib>

#include <fcntl.h>
#include <unistd.h>

namespace {

std::atomic<int> recu{0};
std::atomic<int> ecriture{-1};
static_assert(std::atomic<int>::is_always_lock_free, "used from a signal handler");

constexpr int Signaux[] = {SIGTERM, SIGHUP};

extern "C" void noter(int signal)
{
    const int erreur = errno;
    recu.store(signal);
    const char octet = 1;
    // A full pipe already holds a byte that wakes the event loop.
    [[maybe_unused]] const ssize_t ecrit = ::write(ecriture.load(), &octet, 1);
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
    // Without a pipe (no descriptor left) the signals keep their default action: the program ends at once,
    // as it always could.
    if (::pipe2(m_tube, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    ecriture.store(m_tube[1]);
    m_notificateur = new QSocketNotifier(m_tube[0], QSocketNotifier::Read, this);
    connect(m_notificateur, &QSocketNotifier::activated, this, &SignauxFin::lire);
    installer(noter);
}

SignauxFin::~SignauxFin()
{
    if (!m_notificateur)
        return;
    installer(SIG_DFL);
    ecriture.store(-1);
    ::close(m_tube[0]);
    ::close(m_tube[1]);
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
    char octets[16];
    while (::read(m_tube[0], octets, sizeof octets) > 0) {
    }
    Q_EMIT arrive(recu());
}
