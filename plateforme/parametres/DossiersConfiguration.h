#pragma once

#include "Export.h"

#include <QString>
#include <QStringList>

// The configuration folders of the XDG rule, where a relative path is invalid and ignored: taken from the
// current folder, it would let whoever owns that folder choose the settings and the libraries loaded.
namespace DossiersConfiguration {

// The user's: $XDG_CONFIG_HOME when it is an absolute path, else ~/.config.
PLATEFORME_EXPORT QString utilisateur();

// Where a configuration file is read: the user's folder first, then each absolute folder of
// $XDG_CONFIG_DIRS in order, or /etc/xdg when it names none.
PLATEFORME_EXPORT QStringList lecture();

} // namespace DossiersConfiguration
