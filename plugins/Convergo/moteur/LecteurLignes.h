#pragma once

#include <QString>

// Lines of Btn.ini: a line ends at CR or CR LF, which is not part of it; a LF that does not follow a
// CR stays in the line as an ordinary character; the last line needs no end.
class LecteurLignes
{
public:
    explicit LecteurLignes(QString contenu) : m_contenu(std::move(contenu)) {}

    bool fin() const { return m_position >= m_contenu.size(); }
    // The next line; call only when fin() is false.
    QString lire();
    // The number, from 1, of the line read last.
    int numero() const { return m_numero; }
    // Its number as a text editor shows it, where a LF alone ends a line too.
    int numeroAffiche() const { return m_numero + m_lfAvant; }

private:
    QString m_contenu;
    qsizetype m_position = 0;
    // The LFs inside the lines before the last one read, and inside that one.
    int m_lfAvant = 0;
    int m_lfDerniere = 0;
    int m_numero = 0;
};
