#pragma once

#include "Export.h"

#include <QObject>

class QSocketNotifier;

// The signals that ask a program to end: SIGTERM and SIGHUP (a logout, a closed terminal), and Ctrl-C
// (SIGINT) for a program of the terminal. The handler only records the signal and counts it on an
// eventfd, Linux's self-pipe; the program looks at recu() between two steps of its work, or watches the
// descriptor, and unwinds as for a failure, so that every cleanup on the way runs.
namespace SignauxFin {

enum class CtrlC
{
    Defaut, // Ctrl-C keeps its default action
    Noter,  // recorded like the others
};

// Installs the handlers, one set for the process. False when the descriptor cannot be made: the signals
// then keep their default action, and the program ends at once, as it always could.
PLATEFORME_EXPORT bool installer(CtrlC ctrlC = CtrlC::Defaut);
// The default actions back.
PLATEFORME_EXPORT void desinstaller();
// The signal received, 0 while none.
PLATEFORME_EXPORT int recu();
// A descriptor that turns readable once a signal was received and stays so until oublier(); -1 while
// nothing is installed.
PLATEFORME_EXPORT int descripteur();
// For a program that goes on after an interruption it handled: the next run starts afresh.
PLATEFORME_EXPORT void oublier();
// The signal's own default action, so that whoever started the program sees it ended by the signal
// (128 + its number for a shell: 130 for Ctrl-C, 143 for SIGTERM).
[[noreturn]] PLATEFORME_EXPORT void terminer(int signal);

} // namespace SignauxFin

// For a program with an event loop: installs the handlers (SIGTERM, SIGHUP) while it lives and tells
// `arrive` once, when the first signal comes.
class PLATEFORME_EXPORT EcouteSignauxFin : public QObject
{
    Q_OBJECT

public:
    explicit EcouteSignauxFin(QObject *parent = nullptr);
    ~EcouteSignauxFin() override;
    EcouteSignauxFin(const EcouteSignauxFin &) = delete;
    EcouteSignauxFin &operator=(const EcouteSignauxFin &) = delete;

Q_SIGNALS:
    void arrive(int signal);

private:
    QSocketNotifier *m_notificateur = nullptr;
};
