#pragma once

#include <QString>
#include <QStringList>

class Erreur;
class QTextStream;

// What a run over several archives tells: the project paths alone on the standard output, so that a
// script reads them line by line; failures and, on a terminal only, the progress on standard error.
class CompteRendu
{
public:
    CompteRendu(bool terminal, QTextStream &sortie, QTextStream &erreurs);

    void debut(qsizetype rang, qsizetype total, const QString &fichier);
    void reussite(const QString &projet);
    void echec(const QString &fichier, const Erreur &erreur);

private:
    bool m_terminal;
    QTextStream &m_sortie;
    QTextStream &m_erreurs;
};

// The project folder of an archive: its file name without the .qmb extension, whatever its case.
QString nomDossierProjet(const QString &fichierQmb);

// Converts each archive into parent/<its folder name>/, going on after a failure. The first archive of a
// folder name claims the folder: a later one of the same name is refused, never written over it.
// Returns true when every archive was converted.
bool convertirLot(const QStringList &fichiers, const QString &parent, CompteRendu &compteRendu);
