#include "Donnees.h"

#include <archive_entry.h>

#include <algorithm>

std::int64_t tailleAnnoncee(archive_entry *entree, const Volume &volume)
{
    const std::int64_t taille =
        archive_entry_size_is_set(entree) ? std::max<std::int64_t>(archive_entry_size(entree), 0) : 0;
    volume.verifier(taille);
    return taille;
}

std::int64_t lireDonnees(ArchiveLue &archive, archive_entry *entree, const Volume &volume,
                         const std::function<void(const BlocDonnees &)> &recevoir)
{
    // Headers can lie both ways: the declared size is checked before anything is decompressed, the bytes
    // actually produced as they come.
    std::int64_t taille = tailleAnnoncee(entree, volume);
    BlocDonnees bloc;
    while (archive.lireBloc(bloc)) {
        taille = std::max(taille, bloc.position + std::int64_t(bloc.taille));
        volume.verifier(taille);
        recevoir(bloc);
    }
    return taille;
}
