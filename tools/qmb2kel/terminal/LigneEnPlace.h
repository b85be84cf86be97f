#pragma once

#include <QString>

#include <functional>

class QTextStream;

// Standard error as a terminal shows it: one line rewritten in place, and whole lines written above it.
// The only writer of that stream, so that nothing lands in the middle of the line. The line never wraps,
// which would leave its earlier state behind: it is measured in the terminal's columns, read at each
// redraw since the terminal may be resized, and its middle part elided to fit. Where no line can be kept
// in place (a pipe, TERM=dumb, -q), only the whole lines are written, and never a control code.
class LigneEnPlace
{
public:
    LigneEnPlace(QTextStream &terminal, bool enPlace, std::function<int()> colonnes);

    // Shows debut + milieu + fin, milieu elided so that the whole fits; the counts in debut and fin are
    // what the user watches. False when that very text is shown already: nothing is written.
    bool dessiner(const QString &debut, const QString &milieu, const QString &fin);
    // The line in place, if shown, is erased.
    void effacer();
    // A line of its own, above the line in place, which is erased first and is to be drawn again.
    void ecrire(const QString &ligne);

    bool enPlace() const { return m_enPlace; }

private:
    QTextStream &m_terminal;
    bool m_enPlace;
    std::function<int()> m_colonnes;
    QString m_affichee; // empty when no line is shown
};
