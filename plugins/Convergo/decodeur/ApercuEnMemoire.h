#pragma once

#include "ProtocoleDecodage.h"

class CanalDecodage;
struct ImageOuverte;

// The rows of the whole picture, reduced as `demande` says, into the memory file `memoire` (left open),
// as many at a time as fit in 256 KiB; answers ApercuEcrit, or refuses it.
void apercu(CanalDecodage &canal, const ImageOuverte &image, const ApercuDemande &demande, int memoire);
