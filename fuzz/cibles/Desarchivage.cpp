// The unpacking core over any bytes, in this process so that the fuzzer sees its paths (the component
// runs the same core in its helper program): all or nothing, and nothing outside its destination.

#include "Bac.h"
#include "Cibles.h"

#include "erreurs/Erreur.h"
#include "extraction/Descripteur.h"
#include "extraction/ExtractionSure.h"
#include "extraction/Ouverture.h"
#include "extraction/Refus.h"
#include "fichiers/NomsLocaux.h"

namespace {

// Low bounds keep each run small; the rules do not depend on them.
const Limites LimitesFuzz{4 * 1024 * 1024, 64};

} // namespace

void desarchivage(const QByteArray &entree)
{
    const QString bac = dossierDuBac(QString());
    const QString destination = dossierDuBac(QStringLiteral("destination"));
    const QString archive = archiveDuBac(entree);
    const QStringList avant = contenu(bac);

    try {
        const std::string nom = octetsDuNom(archive).toStdString();
        const Descripteur fichier(ouvrirArchive(nom));
        const Descripteur dossier(ouvrirDestination(octetsDuNom(destination).toStdString()));
        extraireSurement({fichier.fd(), dossier.fd(), nom, {}, false}, LimitesFuzz);
    } catch (const Refus &refus) {
        verifierErreur(Erreur(refus.numero(), QString::fromStdString(refus.description())));
        exiger(contenu(destination).isEmpty(), "une archive refusée n'écrit rien");
    }
    exiger(contenu(bac) == avant, "rien n'apparaît hors de la destination");
    vider(destination);
}
