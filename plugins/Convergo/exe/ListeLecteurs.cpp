/*
 * Fills a combo box with volume roots: the text shows the root, plus its label in brackets when
 * there is one, and the item's data keeps the bare root that racine() returns. Construction and
 * each opening go through lister, which reads the volumes anew. The installed table function is
 * shared by every list, so it must be in place before a list is built to affect its first content.
 */
#include "ListeLecteurs.h"

#include <QDir>
#include <QStorageInfo>

namespace {

const QString Racine = QStringLiteral("/");

ListeLecteurs::TableDesVolumes &tableInstallee()
{
    static ListeLecteurs::TableDesVolumes table;
    return table;
}

QList<ListeLecteurs::Volume> volumesMontes()
{
    if (const ListeLecteurs::TableDesVolumes &table = tableInstallee())
        return table();
    QList<ListeLecteurs::Volume> volumes;
    for (const QStorageInfo &volume : QStorageInfo::mountedVolumes())
        if (volume.isValid())
            volumes.append({volume.rootPath(), volume.name()});
    return volumes;
}

// The deepest volume root that holds the folder.
QString volumeDe(const QString &dossier, const QList<ListeLecteurs::Volume> &volumes)
{
    QString trouve = Racine;
    for (const ListeLecteurs::Volume &volume : volumes) {
        // The added "/" stops /media/a from claiming /media/ab.
        const bool contient = dossier == volume.racine || dossier.startsWith(volume.racine + u'/');
        if (contient && volume.racine.size() > trouve.size())
            trouve = volume.racine;
    }
    return trouve;
}

} // namespace

ListeLecteurs::ListeLecteurs(QWidget *parent) : QComboBox(parent)
{
    lister({});
}

void ListeLecteurs::installerTable(TableDesVolumes table)
{
    tableInstallee() = std::move(table);
}

void ListeLecteurs::showPopup()
{
    lister(racine());
    QComboBox::showPopup();
}

void ListeLecteurs::lister(const QString &choisi)
{
    const QList<Volume> volumes = volumesMontes();
    clear();
    for (const Volume &volume : volumes)
        addItem(volume.nom.isEmpty() ? volume.racine
                                     : QStringLiteral("%1 [%2]").arg(volume.racine, volume.nom),
                volume.racine);
    if (findData(Racine) < 0)
        insertItem(0, Racine, Racine);
    const int index = findData(choisi);
    // The fallback is always found: volumeDe gives "/" or a root from this same list.
    setCurrentIndex(index >= 0 ? index : findData(volumeDe(QDir::currentPath(), volumes)));
}
