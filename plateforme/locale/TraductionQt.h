#pragma once

#include "Export.h"

// Qt's own words (the buttons of message boxes, the file dialog, command-line help and complaints) in
// French like the rest of the interface, when Qt's translations are installed; in English otherwise.
// Call once the application object exists.
PLATEFORME_EXPORT void traduireQtEnFrancais();
