#pragma once

#include "Export.h"

#include <QHash>
#include <QString>

// The ordinary files lying directly in one folder, found by name whatever its case, as on the desktops
// that made the archives. Folders, hidden (dot) files and links do not count. When several files differ
// only by case, the one spelled exactly as asked wins, else the first in byte order.
class PLATEFORME_EXPORT FichiersConnus
{
public:
    explicit FichiersConnus(const QString &dossier);

    // The full path of the file, or an empty text when the folder holds no such file.
    QString chemin(const QString &nom) const;

private:
    QString m_dossier;
    QHash<QString, QStringList> m_parNomMinuscule;
};
