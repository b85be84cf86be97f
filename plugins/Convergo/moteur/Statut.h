#pragma once

#include <QString>

// Where the run shows what it is doing: the conversion window's status line, or a terminal.
class Statut
{
public:
    virtual ~Statut() = default;
    virtual void mess(const QString &m) = 0;
    // Something about the menu the user should know, the conversion still made as it reads: qmb2kel prints
    // it, the window may ignore it.
    virtual void avertir(const QString &texte) { Q_UNUSED(texte) }
};
