/*
 * Compares prefixes and cuts paths as plain text, without touching the disk.
 */
#include "Textes.h"

bool gauche(const QString &tot, const QString &av)
{
    if (av.size() >= tot.size())
        return false;
    return tot.left(av.size()).toUpper() == av.toUpper();
}

QString DChe(const QString &Che_Fich)
{
    // Without a slash, -1 + 1 keeps zero characters.
    return Che_Fich.left(Che_Fich.lastIndexOf(u'/') + 1);
}

QString DChe2(const QString &Che_Fich)
{
    return Che_Fich.mid(Che_Fich.lastIndexOf(u'/') + 1);
}
