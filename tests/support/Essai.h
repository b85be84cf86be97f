#pragma once

#include "BoiteMessage.h"
#include "Statut.h"
#include "ZoneBitmap.h"
#include "ecran/FacteursEcran.h"
#include "fichiers/Livraison.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <memory>

// Shared helpers of the tests: small files, pictures and stand-ins for the user.

void ecrireFichier(const QString &chemin, const QByteArray &octets);
QByteArray lireFichier(const QString &chemin);

// What lies below a folder, by path relative to it, without following links: a folder as "path/" with no
// content, a file with its bytes, a link as "-> target". Two snapshots compare equal when nothing changed.
using Arbre = QMap<QString, QByteArray>;
Arbre arbre(const QString &racine);

// A picture whose every pixel differs from its neighbours, so that an offset by one shows.
QImage imageMotif(int largeur, int hauteur);
// Lossless enough that a decoded pixel is compared, never the drawn one.
QByteArray jpeg(const QImage &image);

// Calls one of a component library's parameterless exports (DllRegisterServer...); -1 when it is missing.
int appelerExport(const char *bibliotheque, const char *fonction);

// The decoding helper's BMP writer over a file of a Livraison, as the conversion hands it over.
class BitmapEnLivraison
{
public:
    BitmapEnLivraison(Livraison &livraison, const QString &destination, const ZoneBitmap &zone,
                      const FacteursEcran &ecran);
    ~BitmapEnLivraison();
    void ecrireLignes(int ys, int nombre, const uchar *premiere, qsizetype pas);
    void terminer();

private:
    struct Etat;
    std::unique_ptr<Etat> m_etat;
};

// The file the BMP writer makes from the rows of a picture already decoded, given it so many at a time.
QByteArray encoderBmp(const QImage &source, const ZoneBitmap &zone, int lignesParEcriture);
// The bitmap the cutter writes for this rectangle, decoded back. Throws Erreur as the cutter does.
QImage bitmapEcrit(const QImage &source, int TX, int TY, int TWidth, int THeight,
                   const FacteursEcran &facteurs);

// Btn.ini lines joined with CR LF, in Windows-1252.
QByteArray btnIni(const QStringList &lignes);

class StatutMemoire : public Statut
{
public:
    void mess(const QString &m) override { textes.append(m); }
    QStringList textes;
};

// Answers every box in place of the user and keeps what it was asked.
class BoiteEnregistree : public BoiteMessage
{
public:
    BoiteEnregistree() { BoiteMessage::installer(this); }
    ~BoiteEnregistree() override { BoiteMessage::installer(nullptr); }
    Reponse afficher(const DemandeMessage &demande) override
    {
        demandes.append(demande);
        return reponse;
    }
    QList<DemandeMessage> demandes;
    Reponse reponse = Reponse::Ok;
};
