// passerel-desarchiveur ARCHIVE DESTINATION FILTRE REMPLACER OCTETS ENTREES MEMOIRE SECONDES PARENT
// The helper program of extraireIsolement: expands one archive under its own memory bound and writes the
// outcome on its standard output: a first line with the failure number (0 when expanded) and the length of
// what follows, then the names expanded or the French description. Not meant to be run by hand.
// It links no Qt: it is started for every archive, and its start is the caller's wait.

#include "Confinement.h"
#include "Preparatifs.h"
#include "extraction/ExtractionSure.h"
#include "extraction/Refus.h"
#include "extraction/Sanitiseur.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <system_error>
#include <unistd.h>

namespace {

void borner(int ressource, rlim_t valeur)
{
    const rlimit limite{valeur, valeur};
    ::setrlimit(ressource, &limite);
}

long long nombre(const char *texte)
{
    return std::strtoll(texte, nullptr, 10);
}

void repondre(int numero, const std::string &texte)
{
    const std::string reponse = std::to_string(numero) + ' ' + std::to_string(texte.size()) + '\n' + texte;
    std::fwrite(reponse.data(), 1, reponse.size(), stdout);
    std::fflush(stdout);
}

void repondre(const Refus &refus)
{
    repondre(refus.numero(), refus.description());
}

std::string joindre(const std::vector<std::string> &noms)
{
    std::string liste;
    for (const std::string &nom : noms) {
        if (!liste.empty())
            liste += '\n';
        liste += nom;
    }
    return liste;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 10)
        return 2;
    // Nobody would read the answer nor take back what it wrote: it ends with its caller, even one gone
    // before this line.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != pid_t(nombre(argv[9])))
        return 3;
    Limites limites;
    limites.octets = nombre(argv[5]);
    limites.entrees = int(nombre(argv[6]));
    limites.memoire = nombre(argv[7]);
    // A crash leaves no core file behind; the sanitizer's bound comes from its options (extraireIsolement).
    borner(RLIMIT_CORE, 0);
    // Second lines behind the caller's watch: processor time (SIGXCPU), and no file past the total bound.
    const rlimit calcul{rlim_t(nombre(argv[8])), rlim_t(nombre(argv[8])) + 1};
    ::setrlimit(RLIMIT_CPU, &calcul);
    borner(RLIMIT_FSIZE, rlim_t(limites.octets));
    if (!SousSanitiseur)
        borner(RLIMIT_AS, rlim_t(limites.memoire));

    const DemandeSure demande{argv[1], argv[2], argv[3], std::string(argv[4]) == "1"};
    const Preparatifs preparatifs;
    try {
        confiner(argv[1], argv[2]);
        repondre(0, joindre(extraireSurement(demande, limites)));
    } catch (const Refus &refus) {
        repondre(refus);
    } catch (const std::bad_alloc &) {
        repondre(Refus(Echec::ExtractionHorsBudget, "La mémoire permise est épuisée."));
    } catch (const std::system_error &erreur) {
        repondre(Refus(Echec::RessourceRefusee, erreur.code().message() + '.'));
    } catch (const std::exception &erreur) {
        repondre(Refus(Echec::ErreurInterne, erreur.what()));
    } catch (...) {
        repondre(Refus(Echec::ErreurInterne));
    }
    // The answer is out and every file closed: the rest of an orderly exit would only free what the kernel
    // takes back anyway, while the caller waits. A sanitizer build keeps it, for the leak report.
    if (!SousSanitiseur)
        ::_exit(0);
    return 0;
}
