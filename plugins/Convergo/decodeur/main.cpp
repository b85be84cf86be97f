// passerel-decodeur: the helper that decodes one run's pictures. It links no Qt: its start is the caller's
// wait.

#include "AuxiliaireDecodage.h"

void apresMurs() {}

int main()
{
    return executerAuxiliaireDecodage();
}
