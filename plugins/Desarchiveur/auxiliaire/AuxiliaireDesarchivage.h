#pragma once

// The body of the unpacking helper passerel-desarchiveur, started by extraireIsolement for one archive,
// never by hand. Bounded by the kernel and walled in before it reads a byte of the archive (Budget,
// Confinement), it gets the archive and the destination folder already open, over its socket
// (ProtocoleDesarchivage), and writes only below that folder. Returns the exit code.
int executerAuxiliaireDesarchivage();

// Called once the walls are up, before the archive is read: nothing in the helper itself; the test of the
// walls defines it to try, from inside the running helper, what they must refuse.
void apresMurs();
