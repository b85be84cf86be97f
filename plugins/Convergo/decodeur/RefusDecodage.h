#pragma once

#include "ProtocoleDecodage.h"

#include <exception>
#include <string>

// Why the decoder gave a picture up, as the helper reports it; the caller words it in French.
class RefusDecodage : public std::exception
{
public:
    RefusDecodage(GenreRefus genre, std::int64_t valeur = 0, std::string detail = {})
        : m_genre(genre), m_valeur(valeur), m_detail(std::move(detail))
    {
    }

    GenreRefus genre() const noexcept { return m_genre; }
    std::int64_t valeur() const noexcept { return m_valeur; }
    const std::string &detail() const noexcept { return m_detail; }
    const char *what() const noexcept override { return m_detail.c_str(); }

private:
    GenreRefus m_genre;
    std::int64_t m_valeur;
    std::string m_detail;
};
