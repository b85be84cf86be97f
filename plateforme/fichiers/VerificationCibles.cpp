// Livraison::verifier: every target looked at before the first write.

#include "FichierTemporaire.h"
#include "Livraison.h"
#include "NomsLocaux.h"
#include "erreurs/Catalogue.h"

#include <QFileInfo>

#include <map>

#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

void Livraison::verifier(const std::vector<Cible> &cibles) const
{
    struct Besoin
    {
        QString dossier;
        unsigned long blocs = 0;
        unsigned long libres = 0;
        unsigned long taille = 0;
    };
    std::map<dev_t, Besoin> besoins;
    // Each folder is looked at once, however many files go into it.
    std::map<QString, dev_t> dossiers;
    for (const Cible &cible : cibles) {
        // A target in the folder under a provisional name: nothing stands there yet, and its room is that
        // folder's, on the same file system.
        const QByteArray place = m_sortie.ici(cible.chemin);
        const bool provisoire = !place.isEmpty();
        const QString dossier = provisoire ? m_sortie.provisoire() : QFileInfo(cible.chemin).path();
        auto vu = dossiers.find(dossier);
        if (vu == dossiers.end()) {
            if (!estDossier(dossier))
                dossierIntrouvable(cible.chemin);
            const QByteArray local = octetsDuNom(dossier);
            struct stat etat;
            struct statvfs systeme;
            if (::access(local.constData(), W_OK | X_OK) != 0 || ::stat(local.constData(), &etat) != 0 ||
                ::statvfs(local.constData(), &systeme) != 0)
                echouerEcriture(errno, cible.chemin, place);
            vu = dossiers.emplace(dossier, etat.st_dev).first;
            Besoin &besoin = besoins[etat.st_dev];
            besoin.dossier = QFileInfo(cible.chemin).path();
            besoin.libres = systeme.f_bavail;
            besoin.taille = std::max<unsigned long>(systeme.f_frsize, 1);
        }
        if (!provisoire)
            verifierCible(cible.chemin, true);
        Besoin &besoin = besoins[vu->second];
        // A block more for each: the file system's own records of it.
        besoin.blocs +=
            static_cast<unsigned long>((cible.octets + qint64(besoin.taille) - 1) / qint64(besoin.taille)) +
            1;
    }
    for (const auto &[peripherique, besoin] : besoins)
        if (besoin.blocs > besoin.libres)
            throw Erreur(
                Echec::DisquePlein,
                QStringLiteral("Le projet demande %1 octets dans %2, qui n'en a plus que %3 de libres.")
                    .arg(qint64(besoin.blocs) * qint64(besoin.taille))
                    .arg(citer(besoin.dossier))
                    .arg(qint64(besoin.libres) * qint64(besoin.taille)));
}
