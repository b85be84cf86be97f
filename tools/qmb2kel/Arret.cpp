#include "Arret.h"

#include "signaux/SignauxFin.h"

#include <atomic>
#include <csignal>

namespace {

std::atomic<int> recu{0};
static_assert(std::atomic<int>::is_always_lock_free, "written from a signal handler");

constexpr int Signaux[] = {SIGINT, SIGTERM, SIGHUP};

extern "C" void noter(int signal)
{
    recu.store(signal);
}

} // namespace

void Arret::installer()
{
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

void Arret::verifier()
{
    if (const int signal = signalRecu())
        throw Interruption(signal);
}

void Arret::oublier()
{
    recu.store(0);
}

void Arret::terminer(int signal)
{
    SignauxFin::terminer(signal);
}
