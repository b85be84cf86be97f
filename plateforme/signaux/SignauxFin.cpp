/*
 * Turns the signals that end a program into a stored number and a readable eventfd, and passes
 * them on to Qt's event loop. The handler uses only lock-free atomics and write, which may run
 * inside a signal. The eventfd is made before the handlers go in, and the default actions return
 * before it is closed, so that order must stay.
 */
#include "SignauxFin.h"

#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include <sys/eventfd.h>
#include <unistd.h>

namespace {

std::atomic<int> signalRecu{0};
std::atomic<int> reveil{-1};
bool ctrlCNote = false; // Ctrl-C's own action was changed, to be given back
static_assert(std::atomic<int>::is_always_lock_free, "used from a signal handler");

constexpr int Signaux[] = {SIGTERM, SIGHUP, SIGINT};

extern "C" void noter(int signal)
{
    // write may change errno, which the interrupted code may be about to read.
    const int erreur = errno;
    // Stored before the write, so that whoever the descriptor wakes already finds the number. A
    // later signal replaces it.
    signalRecu.store(signal);
    const uint64_t un = 1;
    [[maybe_unused]] const ssize_t ecrit = ::write(reveil.load(), &un, sizeof un);
    errno = erreur;
}

void poser(void (*action)(int), bool ctrlC)
{
    struct sigaction reglage = {};
    reglage.sa_handler = action;
    // Restarted: a file read or written when the signal comes goes on, and the run stops right after it.
    reglage.sa_flags = SA_RESTART;
    sigemptyset(&reglage.sa_mask);
    for (const int signal : Signaux)
        if (signal != SIGINT || ctrlC)
            sigaction(signal, &reglage, nullptr);
}

} // namespace

namespace SignauxFin {

bool installer(CtrlC ctrlC)
{
    if (reveil.load() < 0) {
        const int fd = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
        if (fd < 0)
            return false;
        reveil.store(fd);
    }
    // Once asked for, Ctrl-C stays recorded: a later installer() with the default does not
    // withdraw it, only desinstaller does.
    ctrlCNote = ctrlCNote || ctrlC == CtrlC::Noter;
    poser(noter, ctrlCNote);
    return true;
}

void desinstaller()
{
    poser(SIG_DFL, std::exchange(ctrlCNote, false));
    if (const int fd = reveil.exchange(-1); fd >= 0)
        ::close(fd);
}

int recu()
{
    return signalRecu.load();
}

int descripteur()
{
    return reveil.load();
}

void oublier()
{
    signalRecu.store(0);
    // One read brings an eventfd's count back to zero however many signals were added; as it is
    // non-blocking, a count already at zero does not hold the caller.
    eventfd_t compte = 0;
    if (const int fd = reveil.load(); fd >= 0)
        ::eventfd_read(fd, &compte);
}

void terminer(int signal)
{
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    // Reached only if raise did not end the process, for example when the signal is blocked.
    std::_Exit(128 + signal);
}

} // namespace SignauxFin

EcouteSignauxFin::EcouteSignauxFin(QObject *parent) : QObject(parent)
{
    if (!SignauxFin::installer())
        return;
    m_notificateur = new QSocketNotifier(SignauxFin::descripteur(), QSocketNotifier::Read, this);
    connect(m_notificateur, &QSocketNotifier::activated, this, [this] {
        // Told once: the descriptor stays readable for whoever else watches it.
        m_notificateur->setEnabled(false);
        Q_EMIT arrive(SignauxFin::recu());
    });
}

EcouteSignauxFin::~EcouteSignauxFin()
{
    // No notifier means installer failed, so there is nothing to undo.
    if (m_notificateur)
        SignauxFin::desinstaller();
}
