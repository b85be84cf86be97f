#include "ConversionFichier.h"

#include "Arret.h"
#include "Conversion.h"
#include "CreerDesarchiveur.h"
#include "EspaceTemporaire.h"
#include "ServiceConversion.h"
#include "Textes.h"
#include "fichiers/Livraison.h"
#include "fichiers/NomsLocaux.h"

#include <QLocale>

namespace {

struct Execution
{
    Portee portee = Portee::Ecrire;
    Livraison *livraison = nullptr;
    // With Portee::Lire: the menu read, while its workspace is still there.
    std::function<void(const Menu &, const QString &dossierTravail)> lu;
    QString entrees = {}; // what to unpack: the unpacking component's pattern, empty for everything
};

// Btn.ini and the background, whatever their case, and little else: the unpacking component takes one
// wildcard pattern, and the two names differ in length. Any other name it lets through is unpacked for
// nothing; those of the other pictures, the icon, the filter and the music fail by their second letter.
const QString BtnIniEtFond = QStringLiteral("[bm][ta][ni][.n][i.][nj][ip]*");

QString executer(const QString &fichierQmb, QString dossierSortie, Statut &suivi, const Reglages &reglages,
                 const Execution &execution)
{
    EspaceTemporaire espace;
    const auto lancer = [&](TravailConversion travail) {
        travail.livraison = execution.livraison;
        travail.portee = execution.portee;
        Conversion conversion(suivi, reglages.facteurs, QLocale::system().decimalPoint());
        const QString cheminProjet = conversion.LanceConv(travail);
        if (execution.lu)
            execution.lu(conversion.menu(), travail.repTravail);
        return cheminProjet;
    };
    try {
        Limites limites;
        limites.arret = Arret::descripteur();
        return convertir(
            {[limites] { return creerDesarchiveur(limites); }, espace, lancer, execution.entrees},
            cheminAbsolu(fichierQmb), dossierSortie);
    } catch (...) {
        // A signal may end the run through another failure first, an unpacking cut short for one.
        if (const int signal = Arret::signalRecu())
            throw Interruption(signal);
        throw;
    }
}

// `dossier` tells whether an output folder was given: true when writing, false when only reading,
// and either for a check.
SuiviConversion::Regles regles(const Reglages &reglages, bool dossier)
{
    return {dossier, reglages.forcer, reglages.nul};
}

QString ecrire(const QString &fichierQmb, const QString &dossierSortie, const Reglages &reglages,
               const Progression &progression, const Avertissement &avertissement, Livraison &livraison)
{
    livraison.creerDossier(dossierSortie);
    SuiviConversion suivi(regles(reglages, true), progression, avertissement);
    return executer(fichierQmb, cheminAbsolu(dossierSortie), suivi, reglages,
                    {Portee::Ecrire, &livraison, {}});
}

} // namespace

QString convertirFichier(const QString &fichierQmb, const QString &dossierSortie, const Reglages &reglages,
                         const Progression &progression, const Avertissement &avertissement)
{
    Arret::verifier();
    // Local to this call: if ecrire throws, livrer() is not reached and the object is destroyed
    // undelivered. The path is returned only after delivery.
    Livraison livraison(Livraison::SiEchec::ToutReprendre, Livraison::DossierNeuf::Provisoire,
                        Livraison::Attente::Avancee);
    const QString projet = ecrire(fichierQmb, dossierSortie, reglages, progression, avertissement, livraison);
    livraison.livrer();
    return projet;
}

// Same work as convertirFichier, but livrer() is left to the caller, who owns `livraison`: the
// path returned is that of a project not yet delivered.
QString convertirEnAttente(const QString &fichierQmb, const QString &dossierSortie, const Reglages &reglages,
                           const Progression &progression, const Avertissement &avertissement,
                           Livraison &livraison)
{
    Arret::verifier();
    return ecrire(fichierQmb, dossierSortie, reglages, progression, avertissement, livraison);
}

void verifierFichier(const QString &fichierQmb, const QString &dossierSortie, const Reglages &reglages,
                     const Progression &progression, const Avertissement &avertissement)
{
    Arret::verifier();
    // An empty folder name is a valid request here: the menu is then checked without regard to an
    // output folder.
    const bool dossier = !dossierSortie.isEmpty();
    SuiviConversion suivi(regles(reglages, dossier), progression, avertissement);
    executer(fichierQmb, dossier ? cheminAbsolu(dossierSortie) : QString(), suivi, reglages,
             {Portee::Verifier, nullptr, {}});
}

void examinerFichier(const QString &fichierQmb, const Reglages &reglages,
                     const std::function<void(const Menu &, const QString &)> &lu)
{
    Arret::verifier();
    SuiviConversion suivi(regles(reglages, false), {});
    // Only what a picture of the menu needs: a large music costs it nothing.
    executer(fichierQmb, QString(), suivi, reglages, {Portee::Lire, nullptr, lu, BtnIniEtFond});
}
