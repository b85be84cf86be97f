#pragma once

#include "ServiceConversion.h"

#include <QTemporaryDir>

#include <memory>

// A private workspace: a fresh, uniquely named folder of the temporary folder, removed with everything
// in it when the conversion ends, whether it succeeded or not.
class EspaceTemporaire : public EspaceTravail
{
public:
    QString creer() override;
    void vider(const QString &dossier) override;

private:
    std::unique_ptr<QTemporaryDir> m_dossier;
};
