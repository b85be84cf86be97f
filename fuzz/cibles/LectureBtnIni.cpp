// Btn.ini as given, over a workspace of fixed small pictures, up to the project written.

#include "Bac.h"
#include "Cibles.h"

#include "Conversion.h"
#include "erreurs/Erreur.h"

#include <QBuffer>
#include <QDir>
#include <QImage>

namespace {

// Drops the progress messages, which a Conversion must be able to send somewhere.
class SansStatut : public Statut
{
public:
    void mess(const QString &) override {}
};

// The state pictures, the same for every input: only Btn.ini varies.
QString espaceDeTravail()
{
    // Built on the first input and kept for the process, so the pictures are encoded only once.
    static const QString espace = [] {
        const QString dossier = dossierDuBac(QStringLiteral("travail"));
        QImage image(32, 24, QImage::Format_RGB32);
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                image.setPixel(x, y, qRgb(x * 8, y * 10, (x + y) * 4));
        QByteArray octets;
        QBuffer tampon(&octets);
        tampon.open(QIODevice::WriteOnly);
        exiger(image.save(&tampon, "JPG"), "les images d'état s'encodent");
        for (const char *nom : {"Main.jpg", "Hover.jpg", "Clic.jpg"})
            ecrire(QDir(dossier).filePath(QLatin1String(nom)), octets);
        return dossier;
    }();
    return espace;
}

} // namespace

void lectureBtnIni(const QByteArray &entree)
{
    const QString espace = espaceDeTravail();
    const QString sortie = dossierDuBac(QStringLiteral("sortie"));
    const QString btnIni = QDir(espace).filePath(QStringLiteral("Btn.ini"));
    // Replaces the previous input's file; the pictures beside it stay.
    ecrire(btnIni, entree);

    SansStatut statut;
    bool reussie = false;
    try {
        // Factors and separator are constants, so only Btn.ini changes from one run to the next.
        // Both folders are passed with a final slash, which their paths lack.
        Conversion(statut, FacteursEcran{15.0f, 12.0f}, QStringLiteral(","))
            .LanceConv({espace + u'/', sortie + u'/'});
        reussie = true;
    } catch (const Erreur &erreur) {
        verifierErreur(erreur);
    }
    verifierSortie(sortie, reussie);
    // The three pictures and Btn.ini; a file added or removed changes the count, a rewritten one
    // does not.
    exiger(contenu(espace).size() == 4, "la conversion ne touche pas à l'espace de travail");
    vider(sortie);
}
