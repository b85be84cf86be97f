#pragma once

#include "SessionDecodage.h"

#include <QSize>
#include <QString>

#include <functional>
#include <map>

// The state pictures of one run, each header read once by the run's decoding helper: the sizes the run
// checks before it writes, and what decoding them will cost, checked against the bounds of BudgetDecodage
// before any is decoded.
class ImagesEtat
{
public:
    // arretDemande: the caller wants the run stopped; decodings under way end at once. `budget`: the
    // decoding helper's.
    explicit ImagesEtat(std::function<bool()> arretDemande = {},
                        const BudgetAuxiliaire &budget = SessionDecodage::budgetOrdinaire());

    // The picture's natural size, from its JPEG header. Throws Erreur when that header cannot be read, or
    // when the picture, or all the run's pictures together, would cost more to decode than allowed.
    QSize taille(const QString &chemin);

    // What taille() read of the picture.
    const SessionDecodage::Examen &examen(const QString &chemin);
    SessionDecodage &session() { return m_session; }
    const std::function<bool()> &arretDemande() const { return m_arretDemande; }

private:
    std::function<bool()> m_arretDemande;
    SessionDecodage m_session;
    std::map<QString, SessionDecodage::Examen> m_images;
    qint64 m_travail = 0;
};
