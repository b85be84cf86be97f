/*
 * Starts qmb2kel with its limits and refusal set in the child between fork and exec, leaving the
 * test process unbound, then collects its exit state and output.
 */
#include "Lanceur.h"

#include "RefusSysteme.h"
#include "confinement/Sanitiseur.h"

#include <QFile>
#include <QProcess>

#include <csignal>

#include <sys/resource.h>
#include <unistd.h>

namespace {

constexpr rlim_t SecondesProcesseur = 60;
// The cast comes first because 3 × 2^29 = 1,610,612,736 with an int operand would leave no room
// for a larger shift.
constexpr rlim_t OctetsMemoire = rlim_t(3) << 29;

void borner(int ressource, rlim_t valeur)
{
    // Soft and hard limits are equal, so an unprivileged child cannot raise either.
    const rlimit limite{valeur, valeur};
    setrlimit(ressource, &limite);
}

} // namespace

Execution lancerQmb2kel(const QStringList &arguments, qint64 tailleMaxFichier, Refus refus,
                        int secondesProcesseur)
{
    QProcess qmb2kel;
    qmb2kel.setChildProcessModifier([tailleMaxFichier, refus, secondesProcesseur] {
        borner(RLIMIT_CPU, secondesProcesseur > 0 ? rlim_t(secondesProcesseur) : SecondesProcesseur);
        if (!SousSanitiseur)
            borner(RLIMIT_AS, OctetsMemoire);
        if (tailleMaxFichier > 0) {
            // By default this signal kills the writer; ignored, which exec preserves, it lets the
            // write fail with EFBIG instead.
            std::signal(SIGXFSZ, SIG_IGN);
            borner(RLIMIT_FSIZE, rlim_t(tailleMaxFichier));
        }
        // A refusal that cannot be installed ends the child before exec, so qmb2kel never runs
        // without it.
        if (refus != Refus::Rien && !(refus == Refus::Fils ? refuserLesFils() : refuserLesSynchronisations()))
            _exit(125);
    });
    qmb2kel.start(QStringLiteral(CHEMIN_QMB2KEL), arguments);
    qmb2kel.waitForFinished(300000);
    return {qmb2kel.exitStatus() == QProcess::NormalExit, qmb2kel.exitCode(),
            QString::fromUtf8(qmb2kel.readAllStandardOutput()),
            QString::fromUtf8(qmb2kel.readAllStandardError())};
}
