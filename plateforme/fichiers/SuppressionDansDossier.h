#pragma once

// Removes `nom`, below the folder open on `parent`, with everything it holds. The walk goes from open
// folder to open folder and never through a link (a link is removed as a name), so neither the depth of the
// tree nor the system's limit on path lengths stops it, and nothing outside the tree is touched. Returns
// false when something stayed; everything else is removed all the same. A missing `nom` is no failure.
bool supprimerArbre(int parent, const char *nom);

// Empties the folder open on `dossier` through that very descriptor, which it leaves open: a run out of
// descriptors still clears the folder it holds, as long as that holds no folder of its own. `garder`: a
// name left where it is. Returns false when something stayed.
bool viderDossier(int dossier, const char *garder = nullptr);
