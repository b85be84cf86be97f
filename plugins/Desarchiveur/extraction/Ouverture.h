#pragma once

#include <string>

// Opens for extraireSurement, as its helper's caller does: the archive, or Refus(FichierIntrouvable or
// ArchiveIllisible); the destination, or Refus(EcritureArchiveImpossible). O_NONBLOCK keeps a FIFO put in
// the archive's place from blocking; it is then refused for not being a regular file. Returns the
// descriptor, the caller's to close.
int ouvrirArchive(const std::string &chemin);
int ouvrirDestination(const std::string &dossier);
