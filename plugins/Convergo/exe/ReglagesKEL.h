#pragma once

#include <QString>

// The command that starts KEL, as KEL records it in its settings ($XDG_CONFIG_HOME/KEL.ini, section
// [General]): its folder followed directly by its program name. Empty when KEL is not detected.
QString lireCheminKEL();
