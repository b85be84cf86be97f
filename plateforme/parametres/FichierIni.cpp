/*
 * Reads the whole file once into two hashes, one for values and one for the order of keys in each
 * section; lookups then work on memory alone.
 */
#include "FichierIni.h"

#include <QFile>

FichierIni FichierIni::lire(const QString &chemin)
{
    FichierIni ini;
    QFile fichier(chemin);
    if (!fichier.open(QIODevice::ReadOnly))
        return ini;
    // Keys found before the first section header are stored under the empty section name.
    QString section;
    QByteArray contenu = fichier.readAll();
    // Desktop editors often open a UTF-8 file with a byte order mark, which would hide its first section.
    if (contenu.startsWith("\xEF\xBB\xBF"))
        contenu.remove(0, 3);
    const QList<QByteArray> lignes = contenu.split('\n');
    for (QByteArray ligne : lignes) {
        // Splitting on '\n' leaves the '\r' of CRLF files, which would end up in values and hide
        // the "]" of headers.
        if (ligne.endsWith('\r'))
            ligne.chop(1);
        if (ligne.startsWith(';') || ligne.startsWith('#'))
            continue;
        if (ligne.startsWith('[') && ligne.endsWith(']')) {
            section = QString::fromUtf8(ligne.mid(1, ligne.size() - 2));
            continue;
        }
        const qsizetype egal = ligne.indexOf('=');
        // Skips lines without "=" and those with an empty key.
        if (egal <= 0)
            continue;
        const QString cle = QString::fromUtf8(ligne.left(egal));
        // A repeated key keeps its first place but takes its last value: a=1, b=2, a=3 lists a, b
        // and reads a as 3.
        if (!ini.m_sections[section].contains(cle))
            ini.m_ordre[section].append(cle);
        ini.m_sections[section].insert(cle, QString::fromUtf8(ligne.mid(egal + 1)));
    }
    return ini;
}

QString FichierIni::valeur(const QString &section, const QString &cle, const QString &defaut) const
{
    const auto s = m_sections.constFind(section);
    if (s == m_sections.cend())
        return defaut;
    return s->value(cle, defaut);
}

QStringList FichierIni::cles(const QString &section) const
{
    return m_ordre.value(section);
}
