// Any bytes as the archive of qmb2kel's conversion, end to end.

#include "Bac.h"
#include "Cibles.h"

#include "ConversionFichier.h"
#include "erreurs/Erreur.h"
#include "temporaire/DossierTemporaire.h"

#include <QDir>

void conversionArchive(const QByteArray &entree)
{
    const QString bac = dossierDuBac(QString());
    const QString sortie = dossierDuBac(QStringLiteral("projet"));
    const QString archive = archiveDuBac(entree);
    // Listed once the output folder and the archive exist, since both are entries of the sandbox
    // and would otherwise look like strays afterwards.
    const QStringList avant = contenu(bac);
    const QStringList tempAvant = contenu(dossierTemporaire());

    bool reussie = false;
    try {
        const QString projet = convertirFichier(archive, sortie, Reglages{});
        exiger(QFileInfo(projet).absolutePath() == QFileInfo(sortie).absoluteFilePath(),
               "le projet est dans le dossier de sortie");
        // Reached only when the conversion returned and its path was checked; an Erreur leaves it
        // false.
        reussie = true;
    } catch (const Erreur &erreur) {
        verifierErreur(erreur);
    }
    verifierSortie(sortie, reussie);
    exiger(contenu(bac) == avant, "rien n'apparaît dans le bac hors de la sortie");
    exiger(contenu(dossierTemporaire()) == tempAvant, "l'espace de travail privé disparaît");
    // The next input reuses this folder: a leftover .kel would be counted with its own, giving 2
    // instead of 1.
    vider(sortie);
}
