#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

#include <future>
#include <map>

// The state pictures of one run, each decoded once however many buttons are cut from it.
class ImagesEtat
{
public:
    // Starts decoding these pictures side by side on threads of their own, while the run goes on; an
    // empty path is skipped. A failure shows only when the picture is asked for.
    void preparer(const QStringList &chemins);

    // The picture at its natural size, in 32-bit RGB. Throws Erreur when it cannot be decoded.
    const QImage &image(const QString &chemin);

private:
    std::map<QString, std::shared_future<QImage>> m_images;
};
