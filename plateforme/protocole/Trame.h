#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <type_traits>
#include <vector>

// One message between a program and its helper, over a socket pair of packets (SOCK_SEQPACKET), open
// descriptors riding along: a header that names the protocol's version and the message's kind, then fixed
// fields and, last, bytes. Both sides are built together, so fields travel as they lie in memory; the one
// who reads trusts no length: every field is checked against what arrived.

// A helper's descriptor of its socket to its caller: the only one it may send or receive through.
inline constexpr int CanalAuxiliaire = 3;

inline constexpr std::uint32_t MagieTrame = 0x50534C31; // "PSL1"
// A packet holds at most this, descriptors at most DescripteursParTrame: longer answers come in pieces.
inline constexpr std::size_t TailleTrameMax = 60 * 1024;
inline constexpr int DescripteursParTrame = 250;

struct EnteteTrame
{
    std::uint32_t magie = MagieTrame;
    std::uint16_t version = 0;
    std::uint16_t genre = 0;
};

class Trame
{
public:
    Trame(std::uint16_t version, std::uint16_t genre);

    template <typename T> Trame &ajouter(const T &champ)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        return ajouterOctets(&champ, sizeof champ);
    }
    Trame &ajouterOctets(const void *octets, std::size_t taille);
    // Room left in the packet.
    std::size_t place() const { return TailleTrameMax - m_octets.size(); }

    const std::vector<char> &octets() const { return m_octets; }

private:
    std::vector<char> m_octets;
};

class TrameLue
{
public:
    TrameLue() = default;
    explicit TrameLue(std::vector<char> octets);

    // False when the packet is not one of this protocol at `version`.
    bool valide(std::uint16_t version) const;
    std::uint16_t genre() const { return m_entete.genre; }

    // False when the packet holds fewer bytes than the field.
    template <typename T> bool lire(T &champ)
    {
        static_assert(std::is_trivially_copyable_v<T>);
        if (m_octets.size() - m_position < sizeof champ)
            return false;
        std::memcpy(&champ, m_octets.data() + m_position, sizeof champ);
        m_position += sizeof champ;
        return true;
    }
    // What is left of the packet.
    std::string_view reste() const;

private:
    std::vector<char> m_octets;
    EnteteTrame m_entete{0, 0, 0};
    std::size_t m_position = 0;
};

// Owns descriptors received with a packet until they are taken.
class DescripteursRecus
{
public:
    DescripteursRecus() = default;
    ~DescripteursRecus();
    DescripteursRecus(const DescripteursRecus &) = delete;
    DescripteursRecus &operator=(const DescripteursRecus &) = delete;

    std::size_t nombre() const { return m_fds.size(); }
    // The descriptor, now the caller's; -1 when there is none at that rank.
    int prendre(std::size_t rang);
    void fermer();
    std::vector<int> &liste() { return m_fds; }

private:
    std::vector<int> m_fds;
};

// 0, or the errno of the failure (EPIPE: the other side is gone). Retries on EINTR.
int envoyerTrame(int socket, const Trame &trame, const int *fds = nullptr, int nombre = 0);
// 1 for a packet, 0 when the other side has closed, -1 with errno set (EMSGSIZE: a packet too large or
// carrying too many descriptors, which are closed). Retries on EINTR.
int recevoirTrame(int socket, TrameLue &trame, DescripteursRecus &fds);
