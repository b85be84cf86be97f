#pragma once

#include "AccordMemoire.h"
#include "CanalDecodage.h"
#include "DecoupeEnCours.h"
#include "ImageOuverte.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <thread>

// The caller's requests, read one at a time on the helper's main thread: a picture examined and a preview
// made there, each cutting on a thread of its own, the files a cutting asked for handed to it. Destroyed,
// it waits for the cuttings' threads and closes the pictures.
class ServiceDecodage
{
public:
    ~ServiceDecodage();

    // False once the caller has closed its end, or said what is not of this protocol.
    bool traiter();

private:
    bool decouper(TrameLue &message);

    CanalDecodage m_canal;
    AccordMemoire m_accord;
    std::map<std::uint32_t, ImageOuverte> m_images;
    std::map<std::uint32_t, std::unique_ptr<DecoupeEnCours>> m_decoupes;
    std::list<std::thread> m_fils;
};
