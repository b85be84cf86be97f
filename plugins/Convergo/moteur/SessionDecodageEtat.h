#pragma once

// What the parts of SessionDecodage share, for its own files alone: the helper, spoken to and watched,
// and the pictures it was given, by rank, so that every failure names them.

#include "ProtocoleDecodage.h"
#include "SessionDecodage.h"
#include "auxiliaires/ProcessusAuxiliaire.h"
#include "erreurs/Erreur.h"

#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

struct SessionDecodage::Etat
{
    // A helper done with its work ends when its socket closes; a sanitizer build lets it report first.
    ~Etat();

    std::function<bool()> arret;
    BudgetAuxiliaire budget;
    std::optional<ProcessusAuxiliaire> auxiliaire;
    std::vector<QString> noms; // by rank, quoted
    std::vector<QString> chemins;

    // The helper, started at the first message.
    ProcessusAuxiliaire &processus();
    void envoyer(const Trame &message, int fd = -1);
    // The next message; throws Erreur when the helper ended, hung or was stopped, naming the pictures
    // `enCours`, whose decoding was under way.
    TrameLue recevoir(DescripteursRecus &fds, const std::vector<std::uint32_t> &enCours);

    QString nommer(const std::vector<std::uint32_t> &images) const;
    // An answer about `images` that is not what the protocol says there.
    Erreur reponseIllisible(const std::vector<std::uint32_t> &images) const;
    // Why the helper ended without an answer.
    Erreur fin(ProcessusAuxiliaire::Issue issue, int statut, const std::vector<std::uint32_t> &enCours) const;
    // The helper's refusal, in French; `bitmaps`, when given, name the file a write failed on.
    Erreur refus(TrameLue &message, const std::vector<const Bitmap *> *bitmaps) const;
};
