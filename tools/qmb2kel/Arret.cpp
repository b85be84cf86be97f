/*
 * Turns a signal into two things the rest of the program can look at in its own time: a stored
 * number and a descriptor to wait on.
 */
#include "Arret.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <sys/eventfd.h>
#include <unistd.h>

namespace {

std::atomic<int> recu{0};
static_assert(std::atomic<int>::is_always_lock_free, "written from a signal handler");
int evenement = -1;

constexpr int Signaux[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void noter(int signal)
{
    // Stored before the write, so that whoever the descriptor wakes already finds the number.
    // errno is put back because the interrupted code may be about to read it.
    recu.store(signal);
    const int erreur = errno;
    const std::uint64_t un = 1;
    [[maybe_unused]] const ssize_t ecrit = ::write(evenement, &un, sizeof un);
    errno = erreur;
}

} // namespace

void Arret::installer()
{
    // Created before the handlers are set, since noter writes to it. Non-blocking, so that oublier
    // returns at once when no signal came.
    evenement = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    struct sigaction action = {};
    action.sa_handler = noter;
    // Restarted: a file read or written when the signal comes goes on, and the run stops right after it.
    action.sa_flags = SA_RESTART;
    sigemptyset(&action.sa_mask);
    for (const int signal : Signaux)
        sigaction(signal, &action, nullptr);
}

int Arret::signalRecu()
{
    return recu.load();
}

int Arret::descripteur()
{
    return evenement;
}

void Arret::verifier()
{
    if (const int signal = signalRecu())
        throw Interruption(signal);
}

void Arret::oublier()
{
    recu.store(0);
    std::uint64_t valeur = 0;
    // Reading resets the counter to zero, and the descriptor is no longer readable.
    [[maybe_unused]] const ssize_t lu = ::read(evenement, &valeur, sizeof valeur);
}

void Arret::terminer(int signal)
{
    std::signal(signal, SIG_DFL);
    std::raise(signal);
    std::_Exit(128 + signal);
}
