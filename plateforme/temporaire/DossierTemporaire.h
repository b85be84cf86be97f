#pragma once

#include "Export.h"

#include <QString>

// The user's own temporary folder, as on the desktops these menus come from. $TMPDIR (/tmp when unset or
// missing) when it is private to the user: owned by them, no access for others. Otherwise (a folder others
// may use, such as the sticky, world-writable /tmp) a private folder of the user's inside it,
// "passerel-<uid>", made mode 700 when missing and taken only when it is a folder, never a link, owned by
// the user with no access for others: the habit of tmux and ssh-agent. That name taken first by another
// user, a private folder of a random name beside it, "passerel-<uid>-XXXXXX", found again by the next
// call. Asked afresh at each call: a cleaner of /tmp may have removed it since.
// The path, without a final "/". Throws Erreur, the system's cause named, when none can be had.
PLATEFORME_EXPORT QString dossierTemporaire();
