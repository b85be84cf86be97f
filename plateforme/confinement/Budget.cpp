#include "Budget.h"

#include "Sanitiseur.h"
#include "protocole/Trame.h"

#include <csignal>
#include <malloc.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

void borner(int ressource, rlim_t doux, rlim_t dur)
{
    const rlimit limite{doux, dur};
    ::setrlimit(ressource, &limite);
}

} // namespace

bool lierAuParent(pid_t parent)
{
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    return ::getppid() == parent;
}

void appliquerBudget(const BudgetAuxiliaire &budget)
{
    borner(RLIMIT_CPU, budget.secondes, budget.secondes + 1);
    borner(RLIMIT_CORE, 0, 0);
    borner(RLIMIT_FSIZE, rlim_t(budget.tailleFichier), rlim_t(budget.tailleFichier));
    if (!SousSanitiseur)
        borner(RLIMIT_AS, rlim_t(budget.memoire), rlim_t(budget.memoire));
    // One arena for every thread, large blocks given back as soon as freed: what the process holds is what
    // it uses, and the bound above counts no arena reserved per thread.
    ::mallopt(M_ARENA_MAX, 1);
    ::mallopt(M_MMAP_THRESHOLD, 1 << 20);
}

int commencerAuxiliaire(std::uint16_t version, std::uint16_t genre)
{
    TrameLue message;
    DescripteursRecus fds;
    OuvertureAuxiliaire ouverture;
    if (recevoirTrame(CanalAuxiliaire, message, fds) <= 0 || !message.valide(version) ||
        message.genre() != genre || !message.lire(ouverture))
        return 2;
    if (!lierAuParent(ouverture.parent))
        return 3;
    appliquerBudget(ouverture.budget);
    return 0;
}
