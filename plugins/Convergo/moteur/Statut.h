#pragma once

#include <QString>

// Where the run shows what it is doing: the conversion window's status line, or a terminal.
class Statut
{
public:
    virtual ~Statut() = default;
    virtual void mess(const QString &m) = 0;
    // Btn.ini has been read and checked; nothing is written yet. cheminProjet: the project file the run will
    // write.
    virtual void avantEcriture(const QString &cheminProjet) { Q_UNUSED(cheminProjet) }
    // While the bitmaps are cut (or, for a check, decoded): buttons whose bitmaps are all done, of how many.
    virtual void progression(int faits, int total)
    {
        Q_UNUSED(faits)
        Q_UNUSED(total)
    }
    // Something about the menu the user should know, the conversion still made as it reads: qmb2kel prints
    // it, the window may ignore it.
    virtual void avertir(const QString &texte) { Q_UNUSED(texte) }
    // The caller wants the run stopped: the pictures being decoded end at their next row. Asked from the
    // decoding threads.
    virtual bool arretDemande() const { return false; }
};
