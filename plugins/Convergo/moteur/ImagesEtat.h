#pragma once

#include <QImage>
#include <QString>

#include <map>

// The state pictures of one run, each decoded once however many buttons are cut from it.
class ImagesEtat
{
public:
    // The picture at its natural size, in 32-bit RGB. Throws Erreur when it cannot be decoded.
    const QImage &image(const QString &chemin);

private:
    std::map<QString, QImage> m_images;
};
