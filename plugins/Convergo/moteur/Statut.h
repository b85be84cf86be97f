#pragma once

#include <QString>

// Where the run shows what it is doing: the conversion window's status line, or a terminal.
class Statut
{
public:
    virtual ~Statut() = default;
    virtual void mess(const QString &m) = 0;
};
