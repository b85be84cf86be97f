#include "Menu.h"

#include "pagecode/PageCode.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

// Text is drawn with the system fonts, so callers must run a QGuiApplication (offscreen is enough).

namespace {

enum class Etat
{
    Normal,
    Survol,
    Clic
};

struct Apparence
{
    QColor haut, bas, bord, texte, contour;
};

Apparence apparence(Etat etat)
{
    switch (etat) {
    case Etat::Survol:
        return {QColor(0xFFD98A), QColor(0xF7A93B), QColor(0x8A4B0A), QColor(0x3A1E00), QColor(0xFFFFFF)};
    case Etat::Clic:
        return {QColor(0xA8560C), QColor(0xC8701C), QColor(0x4A2400), QColor(0xFFE9C8), QColor()};
    case Etat::Normal:
        break;
    }
    return {QColor(0xF6B04A), QColor(0xD9780F), QColor(0x6B3503), QColor(0x2A1500), QColor()};
}

QFont police(qreal taillePixels)
{
    QFont resultat(QStringLiteral("DejaVu Sans"));
    resultat.setStyleHint(QFont::SansSerif);
    resultat.setBold(true);
    resultat.setPixelSize(std::max(1, qRound(taillePixels)));
    return resultat;
}

// Writes the text centred in the zone, shrunk to fit its width; text too small to read is left out.
// Glyphs go through a path: the glyph cache renders a text differently once it has seen it, and the
// same description must give the same bytes.
void ecrire(QPainter &peintre, const QRectF &zone, const QString &texte, qreal taillePixels,
            const QColor &couleur)
{
    if (texte.isEmpty())
        return;
    const qreal largeur = QFontMetricsF(police(taillePixels)).horizontalAdvance(texte);
    if (largeur > zone.width())
        taillePixels *= zone.width() / largeur;
    if (taillePixels < 6)
        return;
    const QFont choisie = police(taillePixels);
    const QFontMetricsF mesures(choisie);
    QPainterPath trace;
    trace.addText(zone.center().x() - mesures.horizontalAdvance(texte) / 2,
                  zone.center().y() + (mesures.ascent() - mesures.descent()) / 2, choisie, texte);
    peintre.fillPath(trace, couleur);
}

int hauteurTitre(const QSize &taille)
{
    return taille.height() >= 120 ? taille.height() / 6 : 0;
}

int hauteurPied(const QSize &taille)
{
    return taille.height() >= 240 ? taille.height() / 14 : 0;
}

// A button fills its cell but for a gap, no wider than a third of the zone and no taller than its width
// allows for a one-line label, so that one button alone still looks like a button.
QSize tailleBouton(const QSize &cellule, int largeurZone)
{
    const int espace = std::max(1, std::min(cellule.width(), cellule.height()) / 6);
    const int largeur = std::max(1, std::min(cellule.width() - espace, largeurZone / 3));
    return {largeur, std::max(1, std::min(cellule.height() - espace, std::max(3, largeur * 2 / 5)))};
}

struct Grille
{
    int colonnes = 1;
    int lignes = 1;
    QSize bouton;
};

// The column count that gives the largest buttons, width counting only up to three times the height:
// wider than that, a button gains no room for its label.
Grille grille(int nombre, const QSize &zone)
{
    Grille meilleure;
    int aireMeilleure = -1;
    for (int colonnes = 1; colonnes <= nombre; ++colonnes) {
        const int lignes = (nombre + colonnes - 1) / colonnes;
        const QSize bouton = tailleBouton({zone.width() / colonnes, zone.height() / lignes}, zone.width());
        const int aire = std::min(bouton.width(), 3 * bouton.height()) * bouton.height();
        if (aire > aireMeilleure) {
            aireMeilleure = aire;
            meilleure = {colonnes, lignes, bouton};
        }
    }
    return meilleure;
}

// Buttons of one size in a grid, each centred in its cell, the last row centred too. Cells are laid on
// half-cell steps so that a short last row stays centred without any cell overlapping another.
QList<QRect> disposer(int nombre, const QSize &taille, int couverture)
{
    const int marge = std::max(1, std::min(taille.width(), taille.height()) / 24);
    const QRect zone(QPoint(marge, std::max(marge, hauteurTitre(taille))),
                     QPoint(taille.width() - marge - 1, taille.height() - marge - hauteurPied(taille) - 1));
    const Grille g = grille(nombre, zone.size());
    QList<QRect> rectangles;
    for (int i = 0; i < nombre; ++i) {
        const int ligne = i / g.colonnes;
        const int decalage = ligne == g.lignes - 1 ? g.colonnes * g.lignes - nombre : 0;
        const int pas = 2 * (i % g.colonnes) + decalage;
        const QRect cellule(QPoint(zone.x() + pas * zone.width() / (2 * g.colonnes),
                                   zone.y() + ligne * zone.height() / g.lignes),
                            QPoint(zone.x() + (pas + 2) * zone.width() / (2 * g.colonnes) - 1,
                                   zone.y() + (ligne + 1) * zone.height() / g.lignes - 1));
        QSize forme = g.bouton;
        // Buttons grown or shrunk about their centre until together they cover that share of the picture;
        // they may then overlap or pass the edges, as the cutter allows.
        if (couverture > 0) {
            const double echelle = std::sqrt(couverture / 100.0 * taille.width() * taille.height() /
                                             (double(nombre) * forme.width() * forme.height()));
            forme =
                QSize(std::max(1, int(forme.width() * echelle)), std::max(1, int(forme.height() * echelle)));
        }
        QRect bouton(QPoint(0, 0), forme);
        bouton.moveCenter(cellule.center());
        rectangles.append(bouton);
    }
    return rectangles;
}

QImage dessinerFond(const DescriptionMenu &description)
{
    const QSize taille = description.taille;
    QImage image(taille, QImage::Format_RGB32);
    QPainter peintre(&image);
    peintre.setRenderHint(QPainter::Antialiasing);
    QLinearGradient degrade(0, 0, taille.width(), taille.height());
    degrade.setColorAt(0, QColor(0x0E2A47));
    degrade.setColorAt(1, QColor(0x1F6A73));
    peintre.fillRect(image.rect(), degrade);

    // A soft glow behind the buttons, so that the picture has depth without competing with them.
    QRadialGradient halo(taille.width() * 0.7, taille.height() * 0.6,
                         std::max(taille.width(), taille.height()) * 0.6);
    halo.setColorAt(0, QColor(255, 255, 255, 40));
    halo.setColorAt(1, QColor(255, 255, 255, 0));
    peintre.fillRect(image.rect(), halo);

    const int titre = hauteurTitre(taille);
    if (titre > 0) {
        peintre.fillRect(QRect(0, 0, taille.width(), titre), QColor(0, 0, 0, 70));
        peintre.fillRect(QRect(0, titre - std::max(1, titre / 24), taille.width(), std::max(1, titre / 24)),
                         QColor(0xF6B04A));
        ecrire(peintre, QRectF(0, 0, taille.width(), titre).adjusted(titre / 4, 0, -titre / 4, 0),
               description.titre, titre * 0.55, Qt::white);
    }
    const int pied = hauteurPied(taille);
    if (pied > 0) {
        QStringList mentions{description.auteur, description.page};
        mentions.removeAll(QString());
        ecrire(peintre, QRectF(0, taille.height() - pied, taille.width(), pied).adjusted(pied, 0, -pied, 0),
               mentions.join(QStringLiteral("  ·  ")), pied * 0.45, QColor(0xC8DDE6));
    }
    return image;
}

// Every state is drawn inside the button's rectangle only, so that the pictures differ nowhere else.
void dessinerBouton(QPainter &peintre, const QRect &rectangle, int numero, Etat etat)
{
    const Apparence couleurs = apparence(etat);
    const QRectF aire(rectangle);
    const qreal rayon = std::min(aire.width(), aire.height()) / 5;
    const qreal bord = std::max(1.0, aire.height() / 32);
    peintre.save();
    peintre.setClipRect(rectangle);
    // Raised buttons cast a one-pixel shadow; the pressed one sits on it, a pixel lower and to the right.
    QRectF face = aire.adjusted(0, 0, -1, -1);
    if (etat == Etat::Clic)
        face.translate(1, 1);
    else {
        peintre.setPen(Qt::NoPen);
        peintre.setBrush(QColor(0, 0, 0, 110));
        peintre.drawRoundedRect(aire.adjusted(1, 1, 0, 0), rayon, rayon);
    }
    QLinearGradient degrade(face.topLeft(), face.bottomLeft());
    degrade.setColorAt(0, couleurs.haut);
    degrade.setColorAt(1, couleurs.bas);
    peintre.setBrush(degrade);
    peintre.setPen(QPen(couleurs.bord, bord));
    peintre.drawRoundedRect(face.adjusted(bord / 2, bord / 2, -bord / 2, -bord / 2), rayon, rayon);
    if (couleurs.contour.isValid()) {
        const qreal epaisseur = std::max(1.0, aire.height() / 20);
        const qreal retrait = bord + epaisseur / 2;
        peintre.setBrush(Qt::NoBrush);
        peintre.setPen(QPen(couleurs.contour, epaisseur));
        peintre.drawRoundedRect(face.adjusted(retrait, retrait, -retrait, -retrait), rayon, rayon);
    }
    ecrire(peintre, face.adjusted(aire.height() / 4, 0, -aire.height() / 4, 0),
           QStringLiteral("Bouton %1").arg(numero), aire.height() * 0.42, couleurs.texte);
    peintre.restore();
}

QImage dessinerEtat(const QImage &fond, const QList<QRect> &rectangles, Etat etat)
{
    QImage image = fond.copy();
    QPainter peintre(&image);
    peintre.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < rectangles.size(); ++i)
        dessinerBouton(peintre, rectangles[i], i + 1, etat);
    return image;
}

QByteArray enregistrer(const QImage &image, const char *format, int qualite = -1)
{
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    QImageWriter ecrivain(&tampon, format);
    ecrivain.setQuality(qualite);
    if (!ecrivain.write(image))
        qFatal("fabrique: %s not written: %s", format, qPrintable(ecrivain.errorString()));
    return octets;
}

QByteArray btnIni(const DescriptionMenu &description, const QList<QRect> &rectangles)
{
    QStringList lignes{QStringLiteral("[Param]"), QStringLiteral("Title=") + description.titre,
                       QStringLiteral("Author=") + description.auteur,
                       QStringLiteral("Mail=") + description.mail,
                       QStringLiteral("Page=") + description.page};
    for (int i = 0; i < rectangles.size(); ++i) {
        const QRect &r = rectangles[i];
        lignes << QStringLiteral("[Bouton%1]").arg(i + 1) << QStringLiteral("PosX=%1").arg(r.x())
               << QStringLiteral("PosY=%1").arg(r.y()) << QStringLiteral("Width=%1").arg(r.width())
               << QStringLiteral("Height=%1").arg(r.height());
    }
    return PageCode::encoder(lignes.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

// A small menu sign: three buttons stacked on a rounded tile.
QImage dessinerIcone()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter peintre(&image);
    peintre.setRenderHint(QPainter::Antialiasing);
    QLinearGradient degrade(0, 0, 32, 32);
    degrade.setColorAt(0, QColor(0x0E2A47));
    degrade.setColorAt(1, QColor(0x1F6A73));
    peintre.setPen(QPen(QColor(0x08182A), 1));
    peintre.setBrush(degrade);
    peintre.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 6, 6);
    peintre.setPen(Qt::NoPen);
    peintre.setBrush(QColor(0xF6B04A));
    for (int i = 0; i < 3; ++i)
        peintre.drawRoundedRect(QRectF(7, 7 + i * 7, 18, 4), 2, 2);
    return image;
}

// Cleared byte by byte, as the BMP writer copies whole rows, padding included, and fill() skips it.
QImage dessinerFiltre(const QSize &taille, const QList<QRect> &rectangles)
{
    QImage image(taille, QImage::Format_Mono);
    image.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    std::fill_n(image.bits(), image.sizeInBytes(), 0);
    for (const QRect &r : rectangles)
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                image.setPixel(x, y, 1);
    return image;
}

// A fixed xorshift sequence: bytes that do not compress, like real audio, and the same on every run.
QByteArray musique(qint64 taille)
{
    QByteArray octets(taille, Qt::Uninitialized);
    quint32 etat = 0x2545F491;
    for (char &octet : octets) {
        etat ^= etat << 13;
        etat ^= etat >> 17;
        etat ^= etat << 5;
        octet = char(etat & 0xFF);
    }
    return octets;
}

EntreeArchive entree(const char *nom, const QByteArray &contenu)
{
    EntreeArchive resultat;
    resultat.nom = nom;
    resultat.contenu = contenu;
    return resultat;
}

} // namespace

MenuFabrique fabriquerMenu(const DescriptionMenu &description)
{
    MenuFabrique menu;
    menu.rectangles = disposer(description.boutons, description.taille, description.couverture);
    const QImage fond = dessinerFond(description);
    menu.normal = dessinerEtat(fond, menu.rectangles, Etat::Normal);
    menu.survol = dessinerEtat(fond, menu.rectangles, Etat::Survol);
    menu.clic = dessinerEtat(fond, menu.rectangles, Etat::Clic);

    constexpr int QualiteJpeg = 90;
    menu.entrees << entree("Btn.ini", btnIni(description, menu.rectangles))
                 << entree("Main.jpg", enregistrer(menu.normal, "jpeg", QualiteJpeg))
                 << entree("Hover.jpg", enregistrer(menu.survol, "jpeg", QualiteJpeg))
                 << entree("Clic.jpg", enregistrer(menu.clic, "jpeg", QualiteJpeg));
    if (description.icone)
        menu.entrees << entree("Icon.ico", enregistrer(dessinerIcone(), "ico"));
    if (description.tailleMusique > 0)
        menu.entrees << entree("Music.mp3", musique(description.tailleMusique));
    if (description.filtre)
        menu.entrees << entree("Filter.bmp",
                               enregistrer(dessinerFiltre(description.taille, menu.rectangles), "bmp"));
    return menu;
}
