#include "SortieStandard.h"

#include "erreurs/CausesSysteme.h"
#include "fichiers/EcritureEntiere.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <stdio_ext.h>
#include <unistd.h>

namespace {

// The error number of the first write that failed, 0 while none did.
std::atomic<int> premiereErreur{0};
// Standard output was closed by the caller: its descriptor holds /dev/null instead, so that no file the
// program opens takes its number and receives the paths, and every write there fails as on a closed one.
bool fermeeParLAppelant = false;

void retenir(int cause)
{
    int aucune = 0;
    premiereErreur.compare_exchange_strong(aucune, cause);
}

void fermerSortieStandard()
{
    int cause = premiereErreur.load();
    if (cause == 0) {
        // Whatever went through the C library's stream: fclose flushes, and errno is read at once. A
        // standard output closed by the caller is no fault as long as nothing was to go to it.
        const bool enAttente = __fpending(stdout) != 0;
        const bool erreurAnterieure = std::ferror(stdout) != 0;
        errno = 0;
        const bool fermee = std::fclose(stdout) == 0;
        cause = errno;
        if (!erreurAnterieure && (fermee || (cause == EBADF && !enAttente)))
            return;
        if (cause == 0)
            cause = EIO;
    }
    const Erreur erreur(echecDe(cause),
                        QStringLiteral("En écrivant la sortie standard : %1.").arg(causeSysteme(cause)));
    std::fprintf(stderr, "%s\n", erreur.enLigne().toLocal8Bit().constData());
    // The exit is under way: nothing else may run, and the status must say the failure.
    ::_exit(EXIT_FAILURE);
}

} // namespace

SortieStandard::SortieStandard()
{
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 SortieStandard::writeData(const char *octets, qint64 taille)
{
    if (fermeeParLAppelant) {
        retenir(EBADF);
        return -1;
    }
    if (const int cause = ecrireEntier(STDOUT_FILENO, octets, size_t(taille))) {
        retenir(cause);
        return -1;
    }
    return taille;
}

void verifierSortieStandardALaFin()
{
    // Closed by the caller, standard output and error get /dev/null, opened now, before anything else
    // can take their numbers.
    for (const int flux : {STDOUT_FILENO, STDERR_FILENO})
        if (::fcntl(flux, F_GETFD) < 0 && errno == EBADF) {
            const int nul = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
            if (nul >= 0 && nul != flux) {
                ::dup2(nul, flux);
                ::close(nul);
            }
            fermeeParLAppelant = fermeeParLAppelant || flux == STDOUT_FILENO;
        }
    std::atexit(fermerSortieStandard);
}
