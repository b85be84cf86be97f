#pragma once

#include <QSize>
#include <QString>

#include <map>

// The state pictures of one run, each header read once: the sizes the run checks before it writes.
class ImagesEtat
{
public:
    // The picture's natural size, from its JPEG header. Throws Erreur when that header cannot be read.
    QSize taille(const QString &chemin);

private:
    std::map<QString, QSize> m_tailles;
};
