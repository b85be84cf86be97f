#pragma once

#include <string>

// Which entries a wildcard pattern retains, matched against each entry's whole path in UTF-8. The legacy
// desktop matched names without regard to case; '*' and '?' stop at '/', "[...]" and "[!...]" are sets, a
// backslash is a plain character. An empty pattern retains every entry.
class Filtre
{
public:
    // Throws Refus(ValeurIncorrecte) on a set left open, "[a".
    explicit Filtre(std::string motif);

    bool retient(const std::string &chemin) const;

private:
    std::string m_motif;
};
