#pragma once

#include "Catalogue.h"
#include "Export.h"

#include <exception>

// A failure on its way to an error box: its number and a French description that names the cause.
class PLATEFORME_EXPORT Erreur : public std::exception
{
public:
    // The description is the catalogue's sentence, followed by the detail when there is one.
    explicit Erreur(Echec echec, const QString &detail = {});
    Erreur(int numero, const QString &description);

    int numero() const noexcept { return m_numero; }
    const QString &description() const noexcept { return m_description; }
    // "Erreur n°N : description", as the command-line programs print a failure.
    QString enLigne() const;
    const char *what() const noexcept override;

private:
    int m_numero;
    QString m_description;
    QByteArray m_what;
};

// Inside a catch block: the exception being handled as a failure with its number, whatever its type, for
// the edges that nothing may cross as an exception (component entry points, a program's main).
PLATEFORME_EXPORT Erreur erreurEnCours();
