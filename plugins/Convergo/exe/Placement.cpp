#include "Placement.h"

#include <QPushButton>

QPushButton *bouton(QWidget *parent, const QString &texte)
{
    auto *b = new QPushButton(texte, parent);
    b->setAutoDefault(false);
    return b;
}
