#pragma once

#include "Export.h"

#include <QHash>
#include <QString>
#include <QStringList>

// A settings file of "[section]" and "key=value" lines in UTF-8, read exactly as written: a value is
// everything after the first "=", blanks, backslashes, commas, semicolons and quotes included.
// Lines starting with ";" or "#" are comments. Keys and sections are compared with their case.
class PLATEFORME_EXPORT FichierIni
{
public:
    // A missing or unreadable file reads as an empty one.
    static FichierIni lire(const QString &chemin);

    QString valeur(const QString &section, const QString &cle, const QString &defaut = {}) const;
    QStringList cles(const QString &section) const;

private:
    QHash<QString, QHash<QString, QString>> m_sections;
    QHash<QString, QStringList> m_ordre;
};
