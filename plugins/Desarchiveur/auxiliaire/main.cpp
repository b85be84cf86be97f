// passerel-desarchiveur ARCHIVE DESTINATION FILTRE REMPLACER OCTETS ENTREES MEMOIRE SECONDES PARENT
// The helper program of extraireIsolement: expands one archive under its own memory bound and writes the
// outcome on its standard output: a first line with the failure number (0 when expanded) and the length of
// what follows, then the names expanded or the French description. Not meant to be run by hand.

#include "Confinement.h"
#include "Preparatifs.h"
#include "erreurs/Erreur.h"
#include "extraction/ExtractionSure.h"
#include "extraction/Sanitiseur.h"
#include "fichiers/NomsLocaux.h"

#include <csignal>
#include <cstdio>
#include <new>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

void borner(int ressource, rlim_t valeur)
{
    const rlimit limite{valeur, valeur};
    ::setrlimit(ressource, &limite);
}

void repondre(int numero, const QString &texte)
{
    const QByteArray octets = texte.toUtf8();
    const QByteArray reponse =
        QByteArray::number(numero) + ' ' + QByteArray::number(octets.size()) + '\n' + octets;
    std::fwrite(reponse.constData(), 1, size_t(reponse.size()), stdout);
    std::fflush(stdout);
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 10)
        return 2;
    // Nobody would read the answer nor take back what it wrote: it ends with its caller, even one gone
    // before this line.
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (::getppid() != pid_t(QByteArray(argv[9]).toLongLong()))
        return 3;
    Limites limites;
    limites.octets = QByteArray(argv[5]).toLongLong();
    limites.entrees = QByteArray(argv[6]).toInt();
    limites.memoire = QByteArray(argv[7]).toLongLong();
    // A crash leaves no core file behind; the sanitizer's bound comes from its options (extraireIsolement).
    borner(RLIMIT_CORE, 0);
    // Second lines behind the caller's watch: processor time (SIGXCPU), and no file past the total bound.
    const rlimit calcul{rlim_t(QByteArray(argv[8]).toLongLong()),
                        rlim_t(QByteArray(argv[8]).toLongLong()) + 1};
    ::setrlimit(RLIMIT_CPU, &calcul);
    borner(RLIMIT_FSIZE, rlim_t(limites.octets));
    if (!SousSanitiseur)
        borner(RLIMIT_AS, rlim_t(limites.memoire));

    const DemandeExtraction demande{nomDepuisOctets(argv[1]), nomDepuisOctets(argv[2]),
                                    QString::fromUtf8(argv[3]), QByteArray(argv[4]) == "1"};
    const Preparatifs preparatifs;
    try {
        confiner(argv[1], argv[2]);
        repondre(0, extraireSurement(demande, limites).join(QLatin1Char('\n')));
    } catch (const Erreur &erreur) {
        repondre(erreur.numero(), erreur.description());
    } catch (const std::bad_alloc &) {
        const Erreur erreur(Echec::ExtractionHorsBudget, QStringLiteral("La mémoire permise est épuisée."));
        repondre(erreur.numero(), erreur.description());
    } catch (...) {
        const Erreur erreur = erreurEnCours();
        repondre(erreur.numero(), erreur.description());
    }
    return 0;
}
