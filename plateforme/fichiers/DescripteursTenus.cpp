/*
 * Counts kept descriptors in one atomic total, which each successful tenirDescripteur raises and
 * relacher lowers.
 */
#include "DescripteursTenus.h"

#include <algorithm>
#include <atomic>
#include <utility>

#include <sys/resource.h>
#include <unistd.h>

namespace {
std::atomic<long> descripteursTenus = 0;
}

bool tenirDescripteur()
{
    static const long permis = [] {
        rlimit limite{};
        constexpr long Reserve = 64;
        if (::getrlimit(RLIMIT_NOFILE, &limite) != 0 || limite.rlim_cur == RLIM_INFINITY)
            return Reserve;
        // Computed once, at the first call: a limit of 1024 gives (1024 - 64) / 2 = 480.
        return std::max(long(limite.rlim_cur) - Reserve, 0L) / 2;
    }();
    // Counting before comparing keeps two threads from both taking the last place.
    if (descripteursTenus.fetch_add(1) < permis)
        return true;
    --descripteursTenus;
    return false;
}

void relacher(int &fd)
{
    if (fd < 0)
        return;
    ::close(std::exchange(fd, -1));
    --descripteursTenus;
}
