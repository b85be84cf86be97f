#pragma once

#include "Export.h"
#include "confinement/Budget.h"
#include "erreurs/Echec.h"
#include "protocole/Trame.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>
#include <sys/types.h>

// One of our helper programs started for one job: found beside our libraries, started with an empty
// environment (a sanitizer build passes its options on), no terminal input, and a socket pair of packets
// on its descriptor 3, the one way to it and back (Trame). Its first message tells it its caller and its
// budget (OuvertureAuxiliaire). Destroyed, it is stopped and waited for.
class PLATEFORME_EXPORT ProcessusAuxiliaire
{
public:
    // Throws Erreur(indisponible) naming the program when it cannot be started.
    ProcessusAuxiliaire(const QString &nom, std::uint16_t version, std::uint16_t genreOuverture,
                        const BudgetAuxiliaire &budget, Echec indisponible);
    ~ProcessusAuxiliaire();
    ProcessusAuxiliaire(const ProcessusAuxiliaire &) = delete;
    ProcessusAuxiliaire &operator=(const ProcessusAuxiliaire &) = delete;

    // False when the helper is gone.
    bool envoyer(const Trame &trame, const int *fds = nullptr, int nombre = 0);

    enum class Issue
    {
        Trame,      // a message of the protocol came
        Fin,        // the helper closed its end, or sent what is not of its protocol: it is ended
        Silence,    // nothing for `silence`: it hangs
        Interrompu, // `arret` said to stop
        Calcul,     // its processor time passed `calcul`
    };
    // Waits for the next message, looking at `arret` (when given) at least every few tenths of a second
    // and at the descriptor `arretFd` (when >= 0) at once. With `calcul` above 0, the helper's own
    // processor time is watched too, finer than its kernel bound's whole seconds.
    Issue attendre(TrameLue &trame, DescripteursRecus &fds, std::chrono::milliseconds silence,
                   const std::function<bool()> &arret = {}, int arretFd = -1,
                   std::chrono::milliseconds calcul = std::chrono::milliseconds(0));

    // Closes the socket, gives the helper `delai` to end by itself, then stops it; returns its waitpid
    // status.
    int terminer(std::chrono::milliseconds delai);

private:
    QString m_programme;
    std::uint16_t m_version;
    pid_t m_pid = 0;
    int m_canal = -1;
    int m_statut = 0;
};
