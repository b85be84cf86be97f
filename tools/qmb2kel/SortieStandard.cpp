#include "SortieStandard.h"

#include "erreurs/CausesSysteme.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <stdio_ext.h>
#include <unistd.h>

namespace {

void fermerSortieStandard()
{
    // fclose flushes, so that an error of the last write is seen as well as an earlier one. A standard
    // output closed by the caller is no fault as long as nothing was to go to it.
    const bool enAttente = __fpending(stdout) != 0;
    const bool erreurAnterieure = std::ferror(stdout) != 0;
    errno = 0;
    const bool fermee = std::fclose(stdout) == 0;
    const int cause = errno;
    if (!erreurAnterieure && (fermee || (cause == EBADF && !enAttente)))
        return;
    const int numero = cause != 0 ? cause : EIO;
    const Erreur erreur(echecDe(numero),
                        QStringLiteral("En écrivant la sortie standard : %1.").arg(causeSysteme(numero)));
    std::fprintf(stderr, "%s\n", erreur.enLigne().toLocal8Bit().constData());
    // The exit is under way: nothing else may run, and the status must say the failure.
    ::_exit(EXIT_FAILURE);
}

} // namespace

void verifierSortieStandardALaFin()
{
    std::atexit(fermerSortieStandard);
}
