/*
 * Holds the single list of options and gives access to it, whole or by key. The parser, the help,
 * the manual page and the bash completion all walk this list, so its order is also the order in
 * which they show the options.
 */
#include "TableOptions.h"

#include <algorithm>
#include <iterator>

namespace {

// A new entry also needs its case in appliquer and, for the manual page, an OPTION line in the
// model, without which pages-qmb2kel fails. The `valeur` field decides whether the parser consumes
// a value. A new long name can make a shortened one ambiguous: --ta already fits both --taches and
// --taille.
constexpr DefinitionOption Table[] = {
    {Cle::Sortie, 'o', "sortie", "output", "PARENT", "le dossier parent des projets, créé s'il n'existe pas",
     Suite::Dossier},
    {Cle::Recursif, 'r', "recursif", "recursive", nullptr,
     "parcourt les dossiers donnés (*.qmb, toute casse)", Suite::Arguments},
    {Cle::Forcer, 'f', "forcer", "force", nullptr,
     "écrit aussi dans un dossier qui contient le projet d'un autre menu", Suite::Arguments},
    {Cle::Taches, 'j', "taches", "jobs", "N", "convertit N menus à la fois (par défaut %1)", Suite::Nombre},
    {Cle::Silence, 'q', "silencieux", "quiet", nullptr,
     "n'affiche sur la sortie d'erreur que les erreurs et les avertissements", Suite::Arguments},
    {Cle::Nul, '0', "nul", nullptr, nullptr, "termine chaque chemin écrit par un octet nul",
     Suite::Arguments},
    {Cle::Rapport, 0, "rapport", "report", "FICHIER", "écrit une ligne CSV par menu dans FICHIER",
     Suite::FichierCsv},
    {Cle::Verifier, 0, "verifier", "check", nullptr, "fait tout sauf écrire, puis dit ce qui échouerait",
     Suite::Arguments},
    {Cle::Apercu, 0, "apercu", "preview", "FICHIER.png",
     "dessine le fond du menu et ses boutons numérotés, sur la sortie standard si FICHIER.png est -",
     Suite::ImagePng},
    {Cle::Vignette, 0, "vignette", "thumbnail", "FICHIER.png",
     "dessine le menu tel qu'il s'affiche, sans cadres, pour les gestionnaires de fichiers", Suite::ImagePng},
    {Cle::Taille, 0, "taille", "size", "N", "avec --apercu ou --vignette, tient l'image dans N × N pixels",
     Suite::Nombre},
    {Cle::Ppp, 0, "ppp", nullptr, "N", "les points par pouce de l'écran visé (par défaut 96)", Suite::Nombre},
    {Cle::Aide, 'h', "help", "aide", nullptr, "affiche cette aide et quitte", Suite::Rien},
    {Cle::Version, 'V', "version", nullptr, nullptr, "affiche la version et quitte", Suite::Rien},
};

} // namespace

// The table lives as long as the program, so the parser can keep pointers to its entries.
std::span<const DefinitionOption> tableOptions()
{
    return Table;
}

// The search result is used without a test for the end, so each Cle must have its entry in the
// table.
const DefinitionOption &definition(Cle cle)
{
    return *std::find_if(std::begin(Table), std::end(Table),
                         [cle](const DefinitionOption &option) { return option.cle == cle; });
}
