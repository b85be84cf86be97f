#include "ListeDossiers.h"

#include <QDir>
#include <QFileInfo>
#include <QStyledItemDelegate>

#include <algorithm>

namespace {

constexpr int RoleChemin = Qt::UserRole;

// The current folder's line is no wider than the list and cut at its start: the end of a deep path,
// where the folder's own name is, stays in view. The other lines keep their width, the list scrolling
// sideways for a long one.
class CoupureDuChemin : public QStyledItemDelegate
{
public:
    explicit CoupureDuChemin(QAbstractItemView *vue) : QStyledItemDelegate(vue), m_vue(vue) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize taille = QStyledItemDelegate::sizeHint(option, index);
        if (index.row() == 0)
            taille.setWidth(std::min(taille.width(), m_vue->viewport()->width()));
        return taille;
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.row() == 0)
            option->textElideMode = Qt::ElideLeft;
    }

private:
    const QAbstractItemView *m_vue;
};

} // namespace

ListeDossiers::ListeDossiers(QWidget *parent) : QListWidget(parent)
{
    setItemDelegate(new CoupureDuChemin(this));
    // Lines are laid out again when a scroll bar narrows the list.
    setResizeMode(QListView::Adjust);
    connect(this, &QListWidget::itemActivated, this, &ListeDossiers::ouvrir);
}

bool ListeDossiers::setChemin(const QString &dossier)
{
    const QFileInfo info(dossier);
    const QDir rep(info.absoluteFilePath());
    if (!info.isDir() || !info.isReadable())
        return false;
    m_chemin = QDir::cleanPath(rep.absolutePath());
    clear();

    auto *courant = new QListWidgetItem(m_chemin, this);
    QFont gras = font();
    gras.setBold(true);
    courant->setFont(gras);
    courant->setFlags(Qt::ItemIsEnabled);
    courant->setToolTip(m_chemin);
    if (!rep.isRoot()) {
        auto *parent = new QListWidgetItem(QStringLiteral(".."), this);
        parent->setData(RoleChemin, QFileInfo(m_chemin).path());
    }
    for (const QFileInfo &sous :
         rep.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase)) {
        auto *element = new QListWidgetItem(sous.fileName(), this);
        element->setData(RoleChemin, sous.absoluteFilePath());
    }
    return true;
}

void ListeDossiers::ouvrir(QListWidgetItem *element)
{
    const QString cible = element->data(RoleChemin).toString();
    if (!cible.isEmpty())
        setChemin(cible);
}
