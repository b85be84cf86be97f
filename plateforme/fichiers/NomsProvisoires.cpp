#include "NomsProvisoires.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

#include <algorithm>

namespace {

constexpr char Prefixe[] = ".passerel.";
constexpr char PrefixeDossier[] = ".passerel-dossier.";
constexpr qsizetype LongueurJeton = 13; // a 64-bit number in base 36, padded

// The start of the target's name, cut at a character: the name stays short, so that any name the file
// system takes as a target is also taken for it, and still tells whose it is.
QByteArray debutDuNom(const QByteArray &nom)
{
    constexpr qsizetype Garde = 16;
    qsizetype fin = std::min(nom.size(), Garde);
    // Never inside a UTF-8 sequence.
    while (fin < nom.size() && fin > 0 && (uchar(nom.at(fin)) & 0xC0) == 0x80)
        --fin;
    return nom.left(fin);
}

QByteArray enBase36(quint64 nombre)
{
    return QByteArray::number(nombre, 36).rightJustified(LongueurJeton, '0');
}

} // namespace

QByteArray nomProvisoire(const QByteArray &cible)
{
    const qsizetype dossier = cible.lastIndexOf('/') + 1;
    return cible.left(dossier) + Prefixe + enBase36(QRandomGenerator::global()->generate64()) + '.' +
           debutDuNom(cible.mid(dossier));
}

bool estNomProvisoire(QByteArrayView nom)
{
    const qsizetype debut = qsizetype(sizeof Prefixe - 1);
    if (!nom.startsWith(Prefixe) || nom.size() < debut + LongueurJeton + 1 ||
        nom.at(debut + LongueurJeton) != '.')
        return false;
    return std::all_of(nom.begin() + debut, nom.begin() + debut + LongueurJeton,
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

QByteArray nomDossierProvisoire(const QByteArray &dossier)
{
    const qsizetype parent = dossier.lastIndexOf('/') + 1;
    const QByteArray nom = dossier.mid(parent);
    const QByteArray empreinte = QCryptographicHash::hash(nom, QCryptographicHash::Sha256).toHex().left(16);
    return dossier.left(parent) + PrefixeDossier + empreinte + '.' + debutDuNom(nom);
}
