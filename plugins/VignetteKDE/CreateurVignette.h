#pragma once

#include <KIO/ThumbCreator>

// Dolphin's thumbnail of a .qmb menu: the picture qmb2kel --vignette draws, by the qmb2kel of the same
// installation, run as a process of its own. Nothing of the conversion comes into the file manager's
// thumbnail worker, which loads this plugin.
class CreateurVignette : public ThumbCreator
{
public:
    bool create(const QString &path, int width, int height, QImage &img) override;
};
