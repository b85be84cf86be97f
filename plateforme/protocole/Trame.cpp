/*
 * Builds, sends, receives and reads packets that may carry descriptors. A Trame starts with its
 * header and grows by appended bytes; recevoirTrame turns an arriving packet into a TrameLue whose
 * header is already consumed, so the caller's first lire gets the first field after it.
 */
#include "Trame.h"

#include <cerrno>
#include <sys/socket.h>
#include <unistd.h>

Trame::Trame(std::uint16_t version, std::uint16_t genre)
{
    m_octets.reserve(256);
    ajouter(EnteteTrame{MagieTrame, version, genre});
}

Trame &Trame::ajouterOctets(const void *octets, std::size_t taille)
{
    const char *debut = static_cast<const char *>(octets);
    m_octets.insert(m_octets.end(), debut, debut + taille);
    return *this;
}

// A packet shorter than the header leaves m_entete at its zeros, since lire then copies nothing,
// and valide refuses it.
TrameLue::TrameLue(std::vector<char> octets) : m_octets(std::move(octets))
{
    lire(m_entete);
}

bool TrameLue::valide(std::uint16_t version) const
{
    return m_entete.magie == MagieTrame && m_entete.version == version;
}

std::string_view TrameLue::reste() const
{
    return std::string_view(m_octets.data() + m_position, m_octets.size() - m_position);
}

DescripteursRecus::~DescripteursRecus()
{
    fermer();
}

int DescripteursRecus::prendre(std::size_t rang)
{
    if (rang >= m_fds.size())
        return -1;
    const int fd = m_fds[rang];
    // The slot is kept rather than erased, so the other ranks do not shift; fermer skips it, and
    // taking it again gives -1.
    m_fds[rang] = -1;
    return fd;
}

void DescripteursRecus::fermer()
{
    for (const int fd : m_fds)
        if (fd >= 0)
            ::close(fd);
    m_fds.clear();
}

namespace {

constexpr std::size_t PlaceControle = CMSG_SPACE(sizeof(int) * DescripteursParTrame);

} // namespace

// The kernel passes duplicates of the descriptors: the caller's own stay open and remain its to
// close.
int envoyerTrame(int socket, const Trame &trame, const int *fds, int nombre)
{
    if (trame.octets().size() > TailleTrameMax || nombre < 0 || nombre > DescripteursParTrame)
        return EMSGSIZE;
    iovec morceau{const_cast<char *>(trame.octets().data()), trame.octets().size()};
    msghdr message{};
    message.msg_iov = &morceau;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char controle[PlaceControle] = {};
    if (nombre > 0) {
        message.msg_control = controle;
        message.msg_controllen = CMSG_SPACE(sizeof(int) * size_t(nombre));
        cmsghdr *entete = CMSG_FIRSTHDR(&message);
        entete->cmsg_level = SOL_SOCKET;
        entete->cmsg_type = SCM_RIGHTS;
        entete->cmsg_len = CMSG_LEN(sizeof(int) * size_t(nombre));
        std::memcpy(CMSG_DATA(entete), fds, sizeof(int) * size_t(nombre));
    }
    // Without MSG_NOSIGNAL, a closed peer would raise SIGPIPE, which ends the process by default,
    // instead of giving EPIPE.
    while (::sendmsg(socket, &message, MSG_NOSIGNAL) < 0)
        if (errno != EINTR)
            return errno;
    return 0;
}

int recevoirTrame(int socket, TrameLue &trame, DescripteursRecus &fds)
{
    fds.fermer();
    // One byte over the limit, so that a packet just too large shows by its size; a longer one
    // sets MSG_TRUNC.
    std::vector<char> octets(TailleTrameMax + 1);
    iovec morceau{octets.data(), octets.size()};
    msghdr message{};
    message.msg_iov = &morceau;
    message.msg_iovlen = 1;
    alignas(cmsghdr) char controle[PlaceControle];
    message.msg_control = controle;
    message.msg_controllen = sizeof controle;
    ssize_t lus;
    while ((lus = ::recvmsg(socket, &message, MSG_CMSG_CLOEXEC)) < 0)
        if (errno != EINTR)
            return -1;
    // Gathered before the packet is judged: these descriptors are already open in this process,
    // and a refusal has to close them.
    for (cmsghdr *entete = CMSG_FIRSTHDR(&message); entete; entete = CMSG_NXTHDR(&message, entete))
        if (entete->cmsg_level == SOL_SOCKET && entete->cmsg_type == SCM_RIGHTS) {
            // cmsg_len counts its own header: with a 16-byte header, two descriptors give 24, and
            // (24 - 16) / 4 = 2.
            const std::size_t nombre = (entete->cmsg_len - CMSG_LEN(0)) / sizeof(int);
            const std::size_t debut = fds.liste().size();
            fds.liste().resize(debut + nombre);
            std::memcpy(fds.liste().data() + debut, CMSG_DATA(entete), nombre * sizeof(int));
        }
    // An empty packet that brought descriptors is not taken for a closed socket.
    if (lus == 0 && fds.nombre() == 0)
        return 0;
    if ((message.msg_flags & (MSG_TRUNC | MSG_CTRUNC)) != 0 || std::size_t(lus) > TailleTrameMax) {
        fds.fermer();
        errno = EMSGSIZE;
        return -1;
    }
    octets.resize(std::size_t(lus));
    trame = TrameLue(std::move(octets));
    return 1;
}
