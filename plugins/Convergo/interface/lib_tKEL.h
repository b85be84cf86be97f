#pragma once

#include "composants/Composant.h"

#include <QString>

// Type library lib_tKEL, version 1.0: the interface _tKEL and the creatable class tKEL.

inline constexpr const char *CLSID_tKEL = "{8e1d7c0a-2b3f-4c5d-9e6f-7a8b9c0d1e2f}";

class _tKEL : public Composant
{
public:
    static constexpr const char *Identite = "{5b6c7d8e-9f0a-4b1c-8d2e-3f4a5b6c7d8e}";

    // Converts the .qmb file into a KEL project inside the output folder and returns the project
    // file's full path, or an empty text after telling the user why the conversion failed.
    // A "/" is appended to CheminRepSortie once the archive has been expanded, when it lacks one.
    virtual QString Convergo(QString &CheminFichierQMB, QString &CheminRepSortie) = 0;
    // The reverse direction is not offered: always refuses, after a message box.
    virtual QString KELversQMB(QString &CheminFichierKEL, QString &CheminRepSortie) = 0;
};
