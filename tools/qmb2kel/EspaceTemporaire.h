#pragma once

#include "ServiceConversion.h"
#include "fichiers/DossierTenu.h"

#include <QByteArrayView>
#include <QString>

// A private workspace: a fresh, uniquely named folder of the user's temporary folder, removed with
// everything in it when the conversion ends, whether it succeeded or not. Held and marked while the
// conversion runs; one left by a killed run is taken back by the next one, and a folder of the user's
// that bears such a name is never touched.
class EspaceTemporaire : public EspaceTravail
{
public:
    EspaceTemporaire() = default;
    EspaceTemporaire(const EspaceTemporaire &) = delete;
    EspaceTemporaire &operator=(const EspaceTemporaire &) = delete;

    QString creer() override;
    void vider() override;

    // Whether `nom` is one of these folders' names in the temporary folder: "qmb2kel-" and six letters or
    // digits.
    static bool estUnNom(QByteArrayView nom);

private:
    DossierTenu m_dossier;
};
