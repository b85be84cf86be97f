#include "Donnees.h"

#include <archive_entry.h>

#include <algorithm>

qint64 tailleAnnoncee(archive_entry *entree, const Volume &volume)
{
    const qint64 taille =
        archive_entry_size_is_set(entree) ? std::max<qint64>(archive_entry_size(entree), 0) : 0;
    volume.verifier(taille);
    return taille;
}

qint64 lireDonnees(ArchiveLue &archive, archive_entry *entree, const Volume &volume,
                   const std::function<void(const BlocDonnees &)> &recevoir)
{
    // Headers can lie both ways: the declared size is checked before anything is decompressed, the bytes
    // actually produced as they come.
    qint64 taille = tailleAnnoncee(entree, volume);
    BlocDonnees bloc;
    while (archive.lireBloc(bloc)) {
        taille = std::max(taille, bloc.position + qint64(bloc.taille));
        volume.verifier(taille);
        recevoir(bloc);
    }
    return taille;
}
