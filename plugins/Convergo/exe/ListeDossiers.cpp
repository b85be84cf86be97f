#include "ListeDossiers.h"

#include "erreurs/Catalogue.h"
#include "fichiers/NomsLocaux.h"

#include <QFileInfo>
#include <QStyledItemDelegate>

#include <algorithm>

#include <unistd.h>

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
    // By bytes: a folder whose name is not UTF-8 is listed, shown as error texts show it, and opened.
    const QString absolu = cheminAbsolu(dossier);
    if (!estDossier(absolu) || ::access(octetsDuNom(absolu).constData(), R_OK | X_OK) != 0)
        return false;
    std::vector<EntreeDossier> entrees = lireDossier(absolu);
    m_chemin = absolu;
    clear();

    auto *courant = new QListWidgetItem(visible(m_chemin), this);
    QFont gras = font();
    gras.setBold(true);
    courant->setFont(gras);
    courant->setFlags(Qt::ItemIsEnabled);
    courant->setToolTip(visible(m_chemin));
    if (m_chemin != u'/') {
        auto *parent = new QListWidgetItem(QStringLiteral(".."), this);
        parent->setData(RoleChemin, QFileInfo(m_chemin).path());
    }
    std::stable_sort(entrees.begin(), entrees.end(), [](const EntreeDossier &a, const EntreeDossier &b) {
        return a.nom.compare(b.nom, Qt::CaseInsensitive) < 0;
    });
    for (const EntreeDossier &sous : entrees) {
        if (!sous.dossier)
            continue;
        auto *element = new QListWidgetItem(visible(sous.nom), this);
        element->setData(RoleChemin, QString(m_chemin == u'/' ? QString() : m_chemin) + u'/' + sous.nom);
    }
    return true;
}

void ListeDossiers::ouvrir(QListWidgetItem *element)
{
    const QString cible = element->data(RoleChemin).toString();
    if (!cible.isEmpty())
        setChemin(cible);
}
