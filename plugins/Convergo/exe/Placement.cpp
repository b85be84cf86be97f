/*
 * Sets what a screen reader says of a control, and makes buttons that focus alone does not turn
 * into the default.
 */
#include "Placement.h"

#include <QPushButton>

void decrire(QWidget *controle, const QString &nom, const QString &description)
{
    controle->setAccessibleName(nom);
    controle->setAccessibleDescription(description);
}

QPushButton *bouton(QWidget *parent, const QString &texte)
{
    auto *b = new QPushButton(texte, parent);
    b->setAutoDefault(false);
    return b;
}
