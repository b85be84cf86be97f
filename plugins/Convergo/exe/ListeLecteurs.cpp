/*
 * Fills the combo box once, at construction: each valid volume's line shows its root and any name,
 * while the item data keeps the bare root that racine() returns.
 */
#include "ListeLecteurs.h"

#include <QDir>
#include <QStorageInfo>

ListeLecteurs::ListeLecteurs(QWidget *parent) : QComboBox(parent)
{
    const QString courant = QStorageInfo(QDir::currentPath()).rootPath();
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes()) {
        if (!volume.isValid())
            continue;
        const QString nom = volume.name().isEmpty()
                                ? volume.rootPath()
                                : QStringLiteral("%1 [%2]").arg(volume.rootPath(), volume.name());
        addItem(nom, volume.rootPath());
        // The line just added is the last, hence count() - 1.
        if (volume.rootPath() == courant)
            setCurrentIndex(count() - 1);
    }
}
