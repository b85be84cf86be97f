#pragma once

class QDialog;

// Shows the window until the user closes it or the program is asked to end (SIGTERM, SIGHUP: a logout,
// a closed terminal). A conversion under way then ends as a failure, its workspace and temporary files
// removed, and the window closes. Returns the signal received, 0 when the user closed the window.
int executerJusquALaFin(QDialog &fenetre);
