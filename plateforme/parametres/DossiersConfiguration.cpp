#include "DossiersConfiguration.h"

#include <QDir>
#include <QStandardPaths>

namespace DossiersConfiguration {

QString utilisateur()
{
    // Qt gives $XDG_CONFIG_HOME as it is, or its own absolute folder in test mode.
    const QString dossier = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir::isAbsolutePath(dossier) ? dossier : QDir::homePath() + QStringLiteral("/.config");
}

QStringList lecture()
{
    QStringList dossiers{utilisateur()};
    const qsizetype avantSysteme = dossiers.size();
    for (const QString &dossier : qEnvironmentVariable("XDG_CONFIG_DIRS").split(u':', Qt::SkipEmptyParts))
        if (QDir::isAbsolutePath(dossier))
            dossiers.append(dossier);
    if (dossiers.size() == avantSysteme)
        dossiers.append(QStringLiteral("/etc/xdg"));
    return dossiers;
}

} // namespace DossiersConfiguration
