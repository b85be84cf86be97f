#pragma once

#include "BoiteMessage.h"

// The real boxes, as QMessageBox.
class BoiteMessageQt : public BoiteMessage
{
public:
    Reponse afficher(const DemandeMessage &demande) override;
};
