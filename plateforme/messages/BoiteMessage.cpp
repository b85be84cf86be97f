/*
 * Routes each request for a message box to the installed replacement, or else to a Qt box made for
 * that one call, and builds the requests that describe errors. The three builders differ only in
 * title and modality over one shared shape; nothing is shown until the caller hands the result to
 * montrer.
 */
#include "BoiteMessage.h"

#include "BoiteMessageQt.h"
#include "erreurs/Erreur.h"
#include "signaux/SignauxFin.h"

namespace {
// Returned by reference so that installer can assign the very pointer montrer reads. No lock
// guards it: a replacement must be in place before another thread shows a box.
BoiteMessage *&installee()
{
    static BoiteMessage *boite = nullptr;
    return boite;
}
} // namespace

BoiteMessage::~BoiteMessage() = default;

Reponse BoiteMessage::montrer(const DemandeMessage &demande)
{
    // The program is asked to end (a logout): no box holds it, and a question gets the answer that does
    // nothing more.
    if (SignauxFin::recu())
        return demande.boutons == Boutons::OuiNon ? Reponse::Non : Reponse::Ok;
    if (BoiteMessage *boite = installee())
        return boite->afficher(demande);
    BoiteMessageQt reelle;
    return reelle.afficher(demande);
}

void BoiteMessage::installer(BoiteMessage *boite)
{
    installee() = boite;
}

namespace {

DemandeMessage boiteErreur(const Erreur &erreur, const QString &titre, Modalite modalite,
                           QWidget *proprietaire)
{
    return {erreur.description(), titre, Icone::Erreur, Boutons::Ok, Reponse::Ok, modalite, proprietaire};
}

} // namespace

DemandeMessage demandeErreur(const Erreur &erreur, Modalite modalite, QWidget *proprietaire)
{
    return boiteErreur(erreur, QStringLiteral("Erreur n°%1").arg(erreur.numero()), modalite, proprietaire);
}

DemandeMessage demandeErreurArchive(const Erreur &erreur, QWidget *proprietaire)
{
    return boiteErreur(erreur, QStringLiteral("Erreur !"), Modalite::Application, proprietaire);
}

DemandeMessage demandeErreurLecteur(const Erreur &erreur, QWidget *proprietaire)
{
    return boiteErreur(erreur, QString::number(erreur.numero()), Modalite::Application, proprietaire);
}
