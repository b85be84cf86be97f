#pragma once

#include "Export.h"

#include <QString>

class Erreur;
class QWidget;

enum class Icone
{
    Erreur,
    Question,
    Information
};
enum class Boutons
{
    Ok,
    OuiNon
};
enum class Reponse
{
    Ok,
    Oui,
    Non
};
// Systeme: the box stays above every other window until answered.
enum class Modalite
{
    Application,
    Systeme
};

struct DemandeMessage
{
    QString texte;
    QString titre;
    Icone icone = Icone::Erreur;
    Boutons boutons = Boutons::Ok;
    Reponse parDefaut = Reponse::Ok;
    Modalite modalite = Modalite::Application;
    // The window the box belongs to and stays above; under Wayland a box without one may fall behind it.
    QWidget *proprietaire = nullptr;
};

// Every message box of the system goes through here, so that tests can answer in place of a user.
class PLATEFORME_EXPORT BoiteMessage
{
public:
    virtual ~BoiteMessage();
    virtual Reponse afficher(const DemandeMessage &demande) = 0;

    // Shows the box through the installed implementation (real Qt boxes unless replaced); none once the
    // program is asked to end by a signal (signaux/SignauxFin): then Non to a question, Ok otherwise.
    static Reponse montrer(const DemandeMessage &demande);
    // Replaces the implementation; nullptr puts the real boxes back. The caller keeps ownership.
    static void installer(BoiteMessage *boite);
};

// The three shapes of an error box, each with the description as text, the error icon and OK, above
// proprietaire.
// "Erreur n°" and the number as title: every failure but the two below.
PLATEFORME_EXPORT DemandeMessage demandeErreur(const Erreur &erreur, Modalite modalite,
                                               QWidget *proprietaire = nullptr);
// "Erreur !" as title: the unpacking component refused the archive.
PLATEFORME_EXPORT DemandeMessage demandeErreurArchive(const Erreur &erreur, QWidget *proprietaire = nullptr);
// The number alone as title: a drive that cannot be read.
PLATEFORME_EXPORT DemandeMessage demandeErreurLecteur(const Erreur &erreur, QWidget *proprietaire = nullptr);
