#pragma once

#include "Statut.h"

// Status texts on standard error, only when it is a terminal: a script reading qmb2kel's output gets
// the project path and nothing else.
class StatutTerminal : public Statut
{
public:
    StatutTerminal();
    void mess(const QString &m) override;
    // Always, terminal or not: the project is made, but perhaps not as the user expects.
    void avertir(const QString &texte) override;

private:
    bool m_terminal;
};
