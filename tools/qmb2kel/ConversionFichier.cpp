#include "ConversionFichier.h"

#include "Conversion.h"
#include "CreerDesarchiveur.h"
#include "EspaceTemporaire.h"
#include "ServiceConversion.h"
#include "StatutTerminal.h"
#include "ecran/FacteursEcran.h"
#include "erreurs/Erreur.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

QString convertirFichier(const QString &fichierQmb, const QString &dossierSortie)
{
    if (!QDir().mkpath(dossierSortie))
        throw Erreur(Echec::CheminIntrouvable,
                     QStringLiteral("Le dossier de sortie « %1 » ne peut pas être créé.").arg(dossierSortie));
    StatutTerminal statut;
    EspaceTemporaire espace;
    const auto executer = [&statut](const TravailConversion &travail) {
        return Conversion(statut, FacteursEcran::courants(), QLocale::system().decimalPoint())
            .LanceConv(travail);
    };
    QString sortie = QFileInfo(dossierSortie).absoluteFilePath();
    return convertir({[] { return creerDesarchiveur(); }, espace, executer},
                     QFileInfo(fichierQmb).absoluteFilePath(), sortie);
}
