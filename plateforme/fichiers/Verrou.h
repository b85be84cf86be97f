#pragma once

#include <chrono>

// Takes the exclusive lock (flock) of the open file or folder `fd`, waiting at most `attente` for whoever
// holds it, and no longer once a signal asks the program to end (signaux/SignauxFin). 0 once held;
// otherwise the errno: EWOULDBLOCK when the wait ran out or was cut short, another when the file system
// keeps no such locks (some network file systems).
int verrouiller(int fd, std::chrono::milliseconds attente);
