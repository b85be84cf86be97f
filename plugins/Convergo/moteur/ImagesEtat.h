#pragma once

#include "BudgetDecodage.h"
#include "CoutJpeg.h"

#include <QSize>
#include <QString>

#include <atomic>
#include <functional>
#include <map>
#include <memory>

// The state pictures of one run, each header read once: the sizes the run checks before it writes, and
// what decoding them will cost, checked against the bounds of BudgetDecodage before any is decoded.
class ImagesEtat
{
public:
    // arretDemande: the caller wants the run stopped; decodings under way end at their next row.
    explicit ImagesEtat(std::function<bool()> arretDemande = {});

    // The picture's natural size, from its JPEG header. Throws Erreur when that header cannot be read, or
    // when the picture, or all the run's pictures together, would cost more to decode than allowed.
    QSize taille(const QString &chemin);

    // What watches the decoding of a picture taille() has seen; `arret` stops it too.
    Surveillance surveillance(const QString &chemin, const std::atomic<bool> &arret) const;

private:
    struct Image
    {
        QSize taille;
        CoutJpeg cout;
    };
    std::function<bool()> m_arretDemande;
    std::map<QString, Image> m_images;
    qint64 m_travail = 0;
    std::shared_ptr<std::atomic<qint64>> m_tempsCalcul = std::make_shared<std::atomic<qint64>>(0);
};
