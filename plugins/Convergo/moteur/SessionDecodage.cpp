// SessionDecodage: the helper, started at the first picture, spoken to and watched.

#include "SessionDecodage.h"

#include "SessionDecodageEtat.h"
#include "confinement/Sanitiseur.h"

#include <QStringList>

SessionDecodage::Etat::~Etat()
{
    if (auxiliaire)
        auxiliaire->terminer(std::chrono::milliseconds(SousSanitiseur ? 2000 : 0));
}

ProcessusAuxiliaire &SessionDecodage::Etat::processus()
{
    if (!auxiliaire) {
        auxiliaire.emplace(QStringLiteral("passerel-decodeur"), VersionDecodage,
                           std::uint16_t(GenreDecodage::Ouverture), budget, Echec::RessourceRefusee);
    }
    return *auxiliaire;
}

void SessionDecodage::Etat::envoyer(const Trame &message, int fd)
{
    // A helper gone says why when its end is read.
    processus().envoyer(message, fd >= 0 ? &fd : nullptr, fd >= 0 ? 1 : 0);
}

TrameLue SessionDecodage::Etat::recevoir(DescripteursRecus &fds, const std::vector<std::uint32_t> &enCours)
{
    TrameLue message;
    const ProcessusAuxiliaire::Issue issue =
        processus().attendre(message, fds, std::chrono::seconds(SecondesSilence), arret);
    if (issue == ProcessusAuxiliaire::Issue::Trame)
        return message;
    // A helper that closed its end is ending: its status says why, once it has.
    const int statut =
        auxiliaire->terminer(std::chrono::milliseconds(issue == ProcessusAuxiliaire::Issue::Fin ? 1000 : 0));
    auxiliaire.reset();
    throw fin(issue, statut, enCours);
}

QString SessionDecodage::Etat::nommer(const std::vector<std::uint32_t> &images) const
{
    QStringList liste;
    for (const std::uint32_t image : images)
        if (image < noms.size() && !liste.contains(noms[image]))
            liste.append(noms[image]);
    return liste.isEmpty() ? QStringLiteral("l'image") : liste.join(QStringLiteral(", "));
}

SessionDecodage::SessionDecodage(std::function<bool()> arret, const BudgetAuxiliaire &budget)
    : m_etat(std::make_unique<Etat>())
{
    m_etat->arret = std::move(arret);
    m_etat->budget = budget;
}

SessionDecodage::~SessionDecodage() = default;
