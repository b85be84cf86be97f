#pragma once

#include "signaux/SignauxFin.h"

#include <exception>

// Ctrl-C, SIGTERM and SIGHUP, through the programs' one signal unit: the handler only records the
// signal; the run notices it at its next status text, or between two rows of a picture, and unwinds, so
// that every cleanup on the way runs as for a failure. The unpacking helper is stopped at once, through
// descripteur().
namespace Arret {

// When the descriptor cannot be made, the signals keep their default action.
inline void installer()
{
    SignauxFin::installer(SignauxFin::CtrlC::Noter);
}
// The signal received, 0 while none.
inline int signalRecu()
{
    return SignauxFin::recu();
}
// A descriptor that turns readable once a signal was received; -1 before installer().
inline int descripteur()
{
    return SignauxFin::descripteur();
}
// Throws Interruption once a signal was received.
void verifier();
// For a program that goes on after an interruption it handled: the next run starts afresh.
inline void oublier()
{
    SignauxFin::oublier();
}
// The signal's own default action, so that the calling shell sees 128 + its number (130 for Ctrl-C).
[[noreturn]] inline void terminer(int signal)
{
    SignauxFin::terminer(signal);
}

} // namespace Arret

class Interruption : public std::exception
{
public:
    explicit Interruption(int signal) : m_signal(signal) {}
    int signal() const noexcept { return m_signal; }
    const char *what() const noexcept override { return "interruption"; }

private:
    int m_signal;
};
