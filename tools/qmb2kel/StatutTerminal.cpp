/*
 * Prints to standard error in the locale's encoding; the terminal test runs once, at construction,
 * and gates mess alone.
 */
#include "StatutTerminal.h"

#include <cstdio>

#include <unistd.h>

StatutTerminal::StatutTerminal() : m_terminal(isatty(STDERR_FILENO) == 1) {}

void StatutTerminal::mess(const QString &m)
{
    if (m_terminal)
        std::fprintf(stderr, "%s\n", m.toLocal8Bit().constData());
}

void StatutTerminal::avertir(const QString &texte)
{
    std::fprintf(stderr, "Attention : %s\n", texte.toLocal8Bit().constData());
}
