#pragma once

#include "Export.h"

#include <QObject>

class QSocketNotifier;

// SIGTERM and SIGHUP (a logout, a closed terminal) in a program with an event loop. The handler only
// records the signal and counts it on an eventfd, Linux's self-pipe: the event loop wakes up and tells
// `arrive`, while a conversion under way sees `recu` at its next status text and ends as a failure.
class PLATEFORME_EXPORT SignauxFin : public QObject
{
    Q_OBJECT

public:
    // One at a time in a process: the handlers are its own until it goes.
    explicit SignauxFin(QObject *parent = nullptr);
    ~SignauxFin() override;
    SignauxFin(const SignauxFin &) = delete;
    SignauxFin &operator=(const SignauxFin &) = delete;

    // The signal received, 0 while none.
    static int recu();
    // The signal's own default action, so that whoever started the program sees it ended by the signal.
    [[noreturn]] static void terminer(int signal);

Q_SIGNALS:
    void arrive(int signal);

private:
    void lire();

    int m_reveil = -1;
    QSocketNotifier *m_notificateur = nullptr;
};
