/*
 * Lists a folder once, at construction, and answers lookups from that index, so files added later
 * are not found.
 */
#include "FichiersConnus.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Only ASCII letters fold, so that no other character can pass for a letter of a known name.
QString minusculesAscii(QString nom)
{
    for (QChar &c : nom)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    return nom;
}

} // namespace

FichiersConnus::FichiersConnus(const QString &dossier) : m_dossier(dossier)
{
    const QDir rep(dossier);
    const QStringList noms = rep.entryList(QDir::Files | QDir::System, QDir::Name);
    for (const QString &nom : noms) {
        const QFileInfo info(rep.filePath(nom));
        // QDir::System also lets through special files and broken links, which are dropped here.
        if (nom.startsWith(u'.') || info.isSymLink() || !info.isFile())
            continue;
        m_parNomMinuscule[minusculesAscii(nom)].append(nom);
    }
}

QString FichiersConnus::chemin(const QString &nom) const
{
    const QStringList candidats = m_parNomMinuscule.value(minusculesAscii(nom));
    if (candidats.isEmpty())
        return {};
    // With "Menu.bmp" and "menu.bmp" present, asking for "menu.bmp" gives that file, while
    // "MENU.BMP" gives "Menu.bmp", first in the sorted listing.
    const QString choisi = candidats.contains(nom) ? nom : candidats.first();
    return QDir(m_dossier).filePath(choisi);
}
