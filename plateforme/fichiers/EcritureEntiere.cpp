/*
 * Repeats write until all is taken: after 4 of 10 bytes, it offers 6 from offset 4.
 */
#include "EcritureEntiere.h"

#include <cerrno>

#include <poll.h>
#include <unistd.h>

int ecrireEntier(int fd, const char *octets, std::size_t taille)
{
    for (std::size_t fait = 0; fait < taille;) {
        const ssize_t n = ::write(fd, octets + fait, taille - fait);
        if (n > 0) {
            fait += std::size_t(n);
        } else if (n < 0 && errno == EAGAIN) {
            // The wait has no time limit; a failure of poll is ignored, as the loop simply writes
            // again.
            pollfd attente{fd, POLLOUT, 0};
            ::poll(&attente, 1, -1);
        } else if (n == 0) {
            return EIO;
        } else if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}
