#pragma once

#include "CoupeImage.h"
#include "ProtocoleDecodage.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

class AccordMemoire;
class CanalDecodage;
struct ImageOuverte;

// One picture cut on a thread of its own: the files it asks for come through the main thread.
class DecoupeEnCours : public DestinationsBitmaps
{
public:
    DecoupeEnCours(CanalDecodage &canal, const ImageOuverte &image, const DecoupeImage &demande,
                   std::vector<ZoneDecoupe> zones);
    ~DecoupeEnCours() override;

    // On the picture's thread, once its share of `accord` is free; answers ImageLue, or refuses it.
    void executer(AccordMemoire &accord);

    // From the main thread.
    void recevoir(std::uint32_t rang, int fd);

    int ouvrir(std::size_t rang) override;
    void ecrit(std::size_t rang) override;

private:
    CanalDecodage &m_canal;
    const ImageOuverte &m_image;
    DecoupeImage m_demande;
    std::vector<ZoneDecoupe> m_zones;
    std::mutex m_verrou;
    std::condition_variable m_arrive;
    std::vector<int> m_fichiers;
    std::size_t m_demandes = 0;
    std::uint32_t m_bitmap = 0;
};
