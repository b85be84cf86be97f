#pragma once

#include "ProtocoleDecodage.h"

#include <cstdint>

class CanalDecodage;

// A picture the caller handed over open, and what its examination found.
struct ImageOuverte
{
    int fd = -1;
    ExamenImage examen;
};

// Reads the picture's header and counts what its markers announce, then answers Examinee, or refuses it.
void examiner(CanalDecodage &canal, ImageOuverte &image, std::uint32_t rang);
