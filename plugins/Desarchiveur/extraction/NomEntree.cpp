#include "NomEntree.h"

#include "Refus.h"
#include "erreurs/Citation.h"
#include "octets/Utf8.h"
#include "pagecode/Cp1252.h"

#include <algorithm>
#include <climits>

namespace {

// In UTF-8 every byte of a longer sequence is above 0x7F: a control character is a byte of its own.
bool contientUnControle(const std::string &composant)
{
    return std::any_of(composant.cbegin(), composant.cend(), [](char c) {
        const auto octet = static_cast<unsigned char>(c);
        return octet < 0x20 || octet == 0x7f;
    });
}

} // namespace

std::optional<std::string> texteDuNom(const char *octets)
{
    if (!octets)
        return std::nullopt;
    const std::string_view brut(octets);
    return estUtf8(brut) ? std::string(brut) : utf8DepuisCp1252(brut);
}

std::vector<std::string> composantsSurs(const std::string &nom)
{
    if (nom.empty())
        throw Refus(Echec::EntreeHorsDestination, "Un élément n'a pas de nom.");
    // Archives made on Windows may separate folders with backslashes: here a backslash never belongs to a
    // name, so it separates too, and "..\\" is caught like "../".
    const auto separateur = [](char c) { return c == '/' || c == '\\'; };
    if (separateur(nom.front()))
        throw Refus(Echec::EntreeHorsDestination, citerEnOctets(nom) + " est un chemin absolu.");
    std::vector<std::string> composants;
    for (auto debut = nom.cbegin(); debut != nom.cend();) {
        const auto fin = std::find_if(debut, nom.cend(), separateur);
        const std::string composant(debut, fin);
        debut = fin == nom.cend() ? fin : fin + 1;
        if (composant.empty() || composant == ".")
            continue;
        if (composant == "..")
            throw Refus(Echec::EntreeHorsDestination,
                        citerEnOctets(nom) + " remonte au-dessus du dossier de destination.");
        if (contientUnControle(composant))
            throw Refus(Echec::EcritureArchiveImpossible,
                        citerEnOctets(nom) + " contient un caractère de contrôle.");
        if (composant.size() > NAME_MAX)
            throw Refus(Echec::EcritureArchiveImpossible, citerEnOctets(nom) + " a un nom trop long.");
        composants.push_back(composant);
    }
    return composants;
}
