/*
 * Goes from a class identity to a live object by steps: the registry gives a path, the path a
 * library, the library its DllGetClassObject, and that function the object. A step that fails
 * throws, so a null pointer is never returned.
 */
#include "Fabrique.h"

#include "Exports.h"
#include "Registre.h"
#include "erreurs/Erreur.h"

#include <QFileInfo>
#include <QHash>
#include <QLibrary>

#include <memory>

namespace {

// Loaded libraries, by path; kept for the life of the process.
QLibrary &bibliotheque(const QString &chemin)
{
    static QHash<QString, std::shared_ptr<QLibrary>> chargees;
    // A path seen for the first time gets an empty entry, filled just below. A library that failed
    // to load stays in the table, and the next request tries to load it again.
    auto &entree = chargees[chemin];
    if (!entree)
        entree = std::make_shared<QLibrary>(chemin);
    return *entree;
}

} // namespace

namespace Fabrique {

void *creerObjet(const QString &classe, const char *interface)
{
    const QString chemin = Registre::bibliothequeDe(classe);
    if (chemin.isEmpty())
        throw Erreur(Echec::ClasseNonInscrite, QStringLiteral("Classe %1.").arg(classe));
    // With a bare name, the system's loader would search its own folders for the library.
    if (!QFileInfo(chemin).isAbsolute())
        throw Erreur(Echec::BibliothequeIntrouvable,
                     QStringLiteral("Le chemin inscrit n'est pas absolu : %1").arg(chemin));
    QLibrary &bib = bibliotheque(chemin);
    if (!bib.isLoaded() && !bib.load())
        throw Erreur(Echec::BibliothequeIntrouvable, bib.errorString());
    auto obtenir = reinterpret_cast<FonctionObtenirObjet>(bib.resolve("DllGetClassObject"));
    if (!obtenir)
        throw Erreur(Echec::PointEntreeIntrouvable, QStringLiteral("DllGetClassObject : %1").arg(chemin));
    void *objet = nullptr;
    const int resultat = obtenir(classe.toUtf8().constData(), interface, &objet);
    if (resultat != 0 || !objet)
        throw Erreur(Echec::CreationRefusee,
                     QStringLiteral("Classe %1, interface %2.").arg(classe, QString::fromUtf8(interface)));
    return objet;
}

} // namespace Fabrique
