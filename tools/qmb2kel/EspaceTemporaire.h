#pragma once

#include "ServiceConversion.h"

#include <QString>

// A private workspace: a fresh, uniquely named folder of the temporary folder, removed with everything
// in it when the conversion ends, whether it succeeded or not.
class EspaceTemporaire : public EspaceTravail
{
public:
    EspaceTemporaire() = default;
    ~EspaceTemporaire() override;
    EspaceTemporaire(const EspaceTemporaire &) = delete;
    EspaceTemporaire &operator=(const EspaceTemporaire &) = delete;

    QString creer() override;
    void vider(const QString &dossier) override;

private:
    QString m_dossier;
};
