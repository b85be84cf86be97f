#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The hidden names of a fixed form under which a run's files and folders wait beside their targets,
// where they cannot wait without a name: ".passerel." then a random token then "." and the start of the
// target's name. Another run takes back such a file only once it holds the folder (SortieTenue), which
// proves that the run that made it is gone.

// A fresh name of that form beside `cible` (a path), short enough for any name the file system takes.
QByteArray nomProvisoire(const QByteArray &cible);
// Whether the last component `nom` is of that form.
bool estNomProvisoire(QByteArrayView nom);
// The one name under which a run makes the new folder `dossier` (a path), the same for every run, so that
// two runs into one new folder meet there: ".passerel-dossier." then a digest of the name then "." and
// its start.
QByteArray nomDossierProvisoire(const QByteArray &dossier);
