#pragma once

#include "ProtocoleDecodage.h"
#include "RefusDecodage.h"

#include <cstdint>
#include <exception>
#include <mutex>
#include <new>

// The helper's socket to its caller, which the main thread and every picture's thread answer through:
// one message at a time.
class CanalDecodage
{
public:
    void envoyer(const Trame &trame);

private:
    std::mutex m_verrou;
};

// Picture `image` given up, at its bitmap `bitmap`, with the detail of the refusal.
void refuser(CanalDecodage &canal, std::uint32_t image, std::uint32_t bitmap, const RefusDecodage &refus);

// Whatever a decoding throws, as a refusal of its picture. `bitmap` is read once it has thrown: the one
// under way then.
template <typename F>
void sansException(CanalDecodage &canal, std::uint32_t image, const std::uint32_t &bitmap, F &&travail)
{
    try {
        travail();
    } catch (const RefusDecodage &refus) {
        refuser(canal, image, bitmap, refus);
    } catch (const std::bad_alloc &) {
        refuser(canal, image, bitmap, RefusDecodage(GenreRefus::Memoire, 0));
    } catch (const std::exception &erreur) {
        refuser(canal, image, bitmap, RefusDecodage(GenreRefus::Interne, 0, erreur.what()));
    }
}
