#include "Arret.h"

void Arret::verifier()
{
    if (const int signal = signalRecu())
        throw Interruption(signal);
}
