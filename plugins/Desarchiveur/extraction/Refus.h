#pragma once

#include "erreurs/Echec.h"

#include <exception>
#include <string>

// A refusal of the unpacking, as the helper reports it to its caller: the catalogue's number and its French
// description in UTF-8, the catalogue's sentence followed by the detail, as Erreur composes it.
class Refus : public std::exception
{
public:
    explicit Refus(Echec echec, const std::string &detail = {})
        : m_numero(static_cast<int>(echec)),
          m_description(detail.empty() ? std::string(texteEchec(echec))
                                       : std::string(texteEchec(echec)) + ' ' + detail)
    {
    }

    int numero() const noexcept { return m_numero; }
    const std::string &description() const noexcept { return m_description; }
    const char *what() const noexcept override { return m_description.c_str(); }

private:
    int m_numero;
    std::string m_description;
};
