#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

// What the tests of Passerel share: the real components registered in the private configuration
// folder, KEL's settings written by hand, a stand-in for KEL and the window's controls by name.

// Writes $XDG_CONFIG_HOME/KEL.ini with the keys given; a null text leaves its key out.
void ecrireReglagesKEL(const QString &chemin, const QString &nomExe);

// A .qmb menu of our own drawing, small enough to convert at once.
void ecrireMenu(const QString &fichierQmb);

// A shell script that stands in for KEL: it appends each argument it gets, one a line, to a journal.
class KelFactice
{
public:
    // Creates the script "kel" in the folder, made first when missing.
    explicit KelFactice(const QString &dossier);

    QString dossier() const { return m_dossier; }
    QString programme() const { return m_dossier + QStringLiteral("kel"); }

    // The arguments received so far, once at least `attendus` lines are there (or after a while). A
    // start of our own is waited for first, so that a detached start made earlier has written too.
    QStringList appels(qsizetype attendus) const;

private:
    QString m_dossier; // with a final "/"
    QString m_journal;
};

template <class Controle> Controle *controle(const QWidget &fenetre, const char *nom)
{
    return fenetre.findChild<Controle *>(QString::fromLatin1(nom));
}
