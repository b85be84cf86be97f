#pragma once

#include <QList>
#include <QString>
#include <QStringList>

struct archive;
struct archive_entry;

// One entry of the archive as the extraction will treat it.
struct ElementPrevu
{
    QStringList composants; // where it lands, below the destination
    bool dossier = false;
    bool retenu = true; // matched by the filter

    QString chemin() const { return composants.join(QLatin1Char('/')); }
};

// Every entry of the archive, in its order.
using Plan = QList<ElementPrevu>;

// Judges one header: its name, its nature and its encryption. Throws Erreur on an entry that could not be
// expanded as a plain file or folder inside the destination. `rang` counts entries from 1, to name one whose
// name cannot be read.
ElementPrevu examiner(archive *a, archive_entry *entree, qsizetype rang);
