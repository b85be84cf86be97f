// passerel-desarchiveur: the helper that expands one archive. It links no Qt: its start is the caller's
// wait.

#include "AuxiliaireDesarchivage.h"

void apresMurs() {}

int main()
{
    return executerAuxiliaireDesarchivage();
}
