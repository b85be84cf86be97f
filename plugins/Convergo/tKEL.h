#pragma once

#include "composants/Composant.h"
#include "lib_tKEL.h"

// The library's one class. It holds no data: each call stands alone. Failures are told to the user in
// a message box here; the caller only sees an empty result.
class tKEL : public ObjetCompte<_tKEL>
{
public:
    using ObjetCompte::ObjetCompte;

    QString Convergo(QString &CheminFichierQMB, QString &CheminRepSortie) override;
    QString KELversQMB(QString &CheminFichierKEL, QString &CheminRepSortie) override;
};
