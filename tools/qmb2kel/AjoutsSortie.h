#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// What one run adds to an output folder: the folder and its parents when they did not exist, and the files
// that were not there. Unless the run keeps them, all of it goes when this object does, and nothing else:
// files that were there before, replaced or not, stay.
class AjoutsSortie
{
public:
    // Creates the folder with its parents; throws Erreur when it cannot.
    explicit AjoutsSortie(const QString &dossier);
    ~AjoutsSortie();
    AjoutsSortie(const AjoutsSortie &) = delete;
    AjoutsSortie &operator=(const AjoutsSortie &) = delete;

    void garder() { m_garder = true; }

private:
    QString m_dossier;
    QStringList m_crees; // the folders this run made, the outermost first
    QSet<QString> m_avant;
    bool m_garder = false;
};
