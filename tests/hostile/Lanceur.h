#pragma once

#include <QString>
#include <QStringList>

struct Execution
{
    bool termine = false; // exited by itself rather than killed by a signal or a bound
    int code = -1;
    QString sortie, erreurs;
    // The last line of the standard error, where qmb2kel reports a failure after any warning of Qt's.
    QString message() const { return erreurs.trimmed().section(u'\n', -1); }
};

// What the system refuses qmb2kel, if anything. Threads: every thread start fails with EAGAIN, as when a
// user has used up their processes; root included, whom RLIMIT_NPROC does not bind. Flushes: every
// fdatasync fails with EIO, as on a failing disk, once everything was written.
enum class Refus
{
    Rien,
    Fils,
    Synchronisation,
};

// qmb2kel as a user runs it, under bounds that only runaway behaviour reaches: a minute of processor
// time and, outside sanitizer builds (whose shadow memory needs terabytes of address space), 1.5 GiB of
// memory. tailleMaxFichier > 0 caps every file it writes, as a full disk would (writes fail with EFBIG).
// secondesProcesseur > 0 takes the place of the minute, for qmb2kel and for the helpers, which inherit it
// and cannot raise it: their own budget then ends sooner, as it would on a slower machine.
Execution lancerQmb2kel(const QStringList &arguments, qint64 tailleMaxFichier = 0, Refus refus = Refus::Rien,
                        int secondesProcesseur = 0);
