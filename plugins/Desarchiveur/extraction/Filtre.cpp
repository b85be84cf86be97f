#include "Filtre.h"

#include "Refus.h"
#include "erreurs/Citation.h"

#include <fnmatch.h>

namespace {

// A set is closed by a "]" after its first character, which may itself be "]", past a leading "!".
bool setsFermes(const std::string &motif)
{
    for (size_t i = 0; i < motif.size(); ++i) {
        if (motif[i] != '[')
            continue;
        size_t j = i + 1;
        if (j < motif.size() && motif[j] == '!')
            ++j;
        if (j < motif.size() && motif[j] == ']')
            ++j;
        i = motif.find(']', j);
        if (i == std::string::npos)
            return false;
    }
    return true;
}

} // namespace

Filtre::Filtre(std::string motif) : m_motif(std::move(motif))
{
    if (!setsFermes(m_motif))
        throw Refus(Echec::ValeurIncorrecte,
                    "Le filtre " + citerEnOctets(m_motif) + " n'est pas un motif valable.");
}

// Under the thread's UTF-8 locale, fnmatch compares characters, not bytes, and folds their case.
bool Filtre::retient(const std::string &chemin) const
{
    return m_motif.empty() ||
           ::fnmatch(m_motif.c_str(), chemin.c_str(), FNM_PATHNAME | FNM_NOESCAPE | FNM_CASEFOLD) == 0;
}
