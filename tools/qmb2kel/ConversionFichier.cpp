#include "ConversionFichier.h"

#include "Arret.h"
#include "Conversion.h"
#include "CreerDesarchiveur.h"
#include "EspaceTemporaire.h"
#include "ServiceConversion.h"
#include "Textes.h"
#include "fichiers/Livraison.h"

#include <QFileInfo>
#include <QLocale>

namespace {

QString executer(const QString &fichierQmb, QString dossierSortie, SuiviConversion &suivi,
                 const Reglages &reglages,
                 const std::function<void(const QString &dossierTravail)> &finLecture,
                 Livraison *livraison = nullptr)
{
    EspaceTemporaire espace;
    const auto lancer = [&](TravailConversion travail) {
        const QString dossierTravail = travail.repTravail;
        travail.livraison = livraison;
        // Only looking: the run is to stop before its first write, and would otherwise fail in a folder
        // that does not exist, inside the workspace.
        if (finLecture)
            travail.repSortie = dossierTravail + QStringLiteral("absent/");
        QString cheminProjet;
        try {
            cheminProjet =
                Conversion(suivi, reglages.facteurs, QLocale::system().decimalPoint()).LanceConv(travail);
        } catch (const LectureFinie &) {
            finLecture(dossierTravail);
        }
        return cheminProjet;
    };
    try {
        return convertir({[] { return creerDesarchiveur(); }, espace, lancer},
                         QFileInfo(fichierQmb).absoluteFilePath(), dossierSortie);
    } catch (...) {
        // A signal may end the run through another failure first, an unpacking cut short for one.
        if (const int signal = Arret::signalRecu())
            throw Interruption(signal);
        throw;
    }
}

QString ecrire(const QString &fichierQmb, const QString &dossierSortie, const Reglages &reglages,
               const Progression &progression, const Avertissement &avertissement, Livraison &livraison)
{
    livraison.creerDossier(dossierSortie);
    SuiviConversion suivi(reglages.forcer ? SuiviConversion::Usage::EcrireParDessus
                                          : SuiviConversion::Usage::Ecrire,
                          progression, avertissement);
    return executer(fichierQmb, QFileInfo(dossierSortie).absoluteFilePath(), suivi, reglages, {}, &livraison);
}

} // namespace

QString convertirFichier(const QString &fichierQmb, const QString &dossierSortie, const Reglages &reglages,
                         const Progression &progression, const Avertissement &avertissement)
{
    Arret::verifier();
    Livraison livraison;
    const QString projet = ecrire(fichierQmb, dossierSortie, reglages, progression, avertissement, livraison);
    livraison.livrer();
    return projet;
}

QString convertirEnAttente(const QString &fichierQmb, const QString &dossierSortie, const Reglages &reglages,
                           const Progression &progression, const Avertissement &avertissement,
                           Livraison &livraison)
{
    Arret::verifier();
    return ecrire(fichierQmb, dossierSortie, reglages, progression, avertissement, livraison);
}

void examinerFichier(const QString &fichierQmb, const Reglages &reglages,
                     const std::function<void(const Menu &, const QString &)> &lu)
{
    Arret::verifier();
    SuiviConversion suivi(SuiviConversion::Usage::Examiner, {});
    executer(fichierQmb, QString(), suivi, reglages, [&](const QString &dossierTravail) {
        if (lu)
            lu(suivi.menu(), dossierTravail);
    });
}
