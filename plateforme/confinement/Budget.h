#pragma once

#include <cstdint>
#include <sys/types.h>

// What the kernel lets one helper process take, set by the helper on itself before it reads anything
// untrusted, so that no input can go past it: processor time (SIGXCPU, then SIGKILL a second later),
// address space (allocations fail past it; sanitizer builds, whose shadow memory needs terabytes of it,
// bound the resident memory through the sanitizer instead), the size of any file it writes (SIGXFSZ), and
// no core file.
struct BudgetAuxiliaire
{
    std::uint32_t secondes = 4;
    std::uint64_t memoire = std::uint64_t(400) << 20;
    std::uint64_t tailleFichier = std::uint64_t(1) << 30;
};

// The first message of every helper's protocol: who its caller is, and its budget.
struct OuvertureAuxiliaire
{
    pid_t parent = 0;
    BudgetAuxiliaire budget;
};

// The helper ends with its caller, even one gone before this call: false then. Call first thing.
bool lierAuParent(pid_t parent);
void appliquerBudget(const BudgetAuxiliaire &budget);

// A helper's first step: its opening read on its socket (a message `genre` of the protocol at `version`),
// then it ends with its caller and takes its budget. 0, or the status to exit with: 2 for a message not of
// its protocol, 3 for a caller already gone (nobody would read its answer nor take back what it wrote).
int commencerAuxiliaire(std::uint16_t version, std::uint16_t genre);
