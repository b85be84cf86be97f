#pragma once

// The body of the decoding helper passerel-decodeur, started by SessionDecodage, never by hand. Bounded by
// the kernel and walled in before it reads a byte of a picture (Budget, Confinement), it gets every
// picture and every file it writes already open, over its socket (ProtocoleDecodage), and serves the run
// until its caller closes it. Returns the exit code.
int executerAuxiliaireDecodage();

// Called once the walls are up, before any request is read: nothing in the helper itself; the test of the
// walls defines it to try, from inside the running helper, what they must refuse.
void apresMurs();
