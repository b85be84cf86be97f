#include "Verrou.h"

#include "signaux/SignauxFin.h"

#include <algorithm>
#include <cerrno>

#include <poll.h>
#include <sys/file.h>

int verrouiller(int fd, std::chrono::milliseconds attente)
{
    using namespace std::chrono;
    const auto fin = steady_clock::now() + attente;
    // Short steps first: most holders are a run about to end; then longer ones, so that a long wait costs
    // nothing. The signals' descriptor turns readable when the program is asked to end.
    milliseconds pas{5};
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            return 0;
        if (errno != EWOULDBLOCK && errno != EINTR)
            return errno;
        const auto reste = duration_cast<milliseconds>(fin - steady_clock::now());
        if (reste <= milliseconds::zero() || SignauxFin::recu())
            return EWOULDBLOCK;
        pollfd reveil{SignauxFin::descripteur(), POLLIN, 0};
        ::poll(&reveil, 1, int(std::min(pas, reste).count()));
        pas = std::min(pas * 2, milliseconds(200));
    }
}
