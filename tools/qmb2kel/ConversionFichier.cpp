#include "ConversionFichier.h"

#include "AjoutsSortie.h"
#include "Arret.h"
#include "Conversion.h"
#include "CreerDesarchiveur.h"
#include "EspaceTemporaire.h"
#include "ServiceConversion.h"
#include "Textes.h"

#include <QFileInfo>
#include <QLocale>

namespace {

QString executer(const QString &fichierQmb, QString dossierSortie, SuiviConversion &suivi,
                 const Reglages &reglages,
                 const std::function<void(const QString &dossierTravail)> &finLecture,
                 ProjetsEnAttente *enAttente = nullptr)
{
    EspaceTemporaire espace;
    const auto lancer = [&](TravailConversion travail) {
        const QString dossierTravail = travail.repTravail;
        travail.projetsEnAttente = enAttente;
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
        Limites limites;
        limites.arret = Arret::descripteur();
        return convertir({[limites] { return creerDesarchiveur(limites); }, espace, lancer},
                         QFileInfo(fichierQmb).absoluteFilePath(), dossierSortie);
    } catch (...) {
        // A signal may end the run through another failure first, an unpacking cut short for one.
        if (const int signal = Arret::signalRecu())
            throw Interruption(signal);
        throw;
    }
}

QString ecrire(const QString &fichierQmb, const QString &dossierSortie, const Reglages &reglages,
               const Progression &progression, const Avertissement &avertissement,
               ProjetsEnAttente *enAttente)
{
    SuiviConversion suivi(reglages.forcer ? SuiviConversion::Usage::EcrireParDessus
                                          : SuiviConversion::Usage::Ecrire,
                          progression, avertissement);
    return executer(fichierQmb, QFileInfo(dossierSortie).absoluteFilePath(), suivi, reglages, {}, enAttente);
}

} // namespace

QString convertirFichier(const QString &fichierQmb, const QString &dossierSortie, const Reglages &reglages,
                         const Progression &progression, const Avertissement &avertissement)
{
    Arret::verifier();
    AjoutsSortie ajouts(dossierSortie);
    const QString projet = ecrire(fichierQmb, dossierSortie, reglages, progression, avertissement, nullptr);
    ajouts.garder();
    return projet;
}

QString convertirEnAttente(const QString &fichierQmb, const QString &dossierSortie, const Reglages &reglages,
                           const Progression &progression, const Avertissement &avertissement,
                           ProjetsEnAttente &enAttente)
{
    Arret::verifier();
    return ecrire(fichierQmb, dossierSortie, reglages, progression, avertissement, &enAttente);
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
