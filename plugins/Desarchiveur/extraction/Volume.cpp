#include "Volume.h"

#include "erreurs/Erreur.h"

#include <QLocale>

void Volume::verifier(qint64 taille) const
{
    if (taille > m_plafond - m_total)
        throw Erreur(Echec::ArchiveTropVolumineuse,
                     QStringLiteral("Une fois décompressée, elle dépasserait %1 octets.")
                         .arg(QLocale(QLocale::French).toString(m_plafond)));
}
