#include "BoiteMessage.h"

#include "BoiteMessageQt.h"
#include "erreurs/Erreur.h"

namespace {
BoiteMessage *&installee()
{
    static BoiteMessage *boite = nullptr;
    return boite;
}
} // namespace

BoiteMessage::~BoiteMessage() = default;

Reponse BoiteMessage::montrer(const DemandeMessage &demande)
{
    if (BoiteMessage *boite = installee())
        return boite->afficher(demande);
    BoiteMessageQt reelle;
    return reelle.afficher(demande);
}

void BoiteMessage::installer(BoiteMessage *boite)
{
    installee() = boite;
}

DemandeMessage demandeErreur(const Erreur &erreur, Modalite modalite)
{
    return {erreur.description(), QStringLiteral("Erreur n°%1").arg(erreur.numero()),
            Icone::Erreur,        Boutons::Ok,
            Reponse::Ok,          modalite};
}
