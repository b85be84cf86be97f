#include "DossierSortie.h"

#include "FichierTemporaire.h"
#include "NomsLocaux.h"
#include "NomsProvisoires.h"
#include "Verrou.h"
#include "erreurs/CausesSysteme.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The hidden files a killed run of ours left in the folder open on `dossier`, which this run holds: no
// live run can be writing them. A mark there is a delivered provisional folder's, left by a run killed
// as it named it.
void nettoyer(int dossier)
{
    std::vector<QByteArray> restes;
    if (DIR *flux = ::fdopendir(::fcntl(dossier, F_DUPFD_CLOEXEC, 0))) {
        while (const dirent *entree = ::readdir(flux)) {
            const QByteArrayView nom(entree->d_name);
            if (estNomProvisoire(nom) || std::strcmp(entree->d_name, NomMarque) == 0)
                restes.emplace_back(entree->d_name);
        }
        ::closedir(flux);
    }
    for (const QByteArray &nom : restes) {
        struct stat etat = {};
        if (::fstatat(dossier, nom.constData(), &etat, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(etat.st_mode) &&
            etat.st_uid == ::geteuid())
            ::unlinkat(dossier, nom.constData(), 0);
    }
}

} // namespace

Erreur dossierOccupe(const QString &dossier)
{
    return Erreur(Echec::DossierOccupe,
                  QStringLiteral("Une autre conversion écrit dans %1 : rien n'y est écrit. Réessayez "
                                 "quand elle aura fini.")
                      .arg(citer(dossier)));
}

DossierSortie::~DossierSortie()
{
    lacher();
}

void DossierSortie::creer(const QString &dossier, bool provisoire, bool tenu)
{
    const QString absolu = cheminAbsolu(dossier);
    // A provisional folder that its run named meanwhile: the folder is then there.
    for (int essai = 0; essai < 3; ++essai) {
        std::vector<QString> manquants;
        for (QString chemin = absolu; !existe(chemin) && chemin != QFileInfo(chemin).path();
             chemin = QFileInfo(chemin).path())
            manquants.insert(manquants.begin(), chemin);
        if (manquants.size() == 1 && provisoire && !enAttente()) {
            // Hidden, beside the folder it will become; made as that one would be, so that only its name
            // changes.
            const QString nom = nomDepuisOctets(nomDossierProvisoire(octetsDuNom(absolu)));
            // What a run killed as it made or removed its own left beside.
            retirerAbandonnes(QFileInfo(absolu).path(), [](QByteArrayView) { return false; });
            bool pris = m_tenu.creer(nom, 0777);
            if (!pris && errno == EEXIST) {
                switch (m_tenu.reprendre(nom, Attente)) {
                case DossierTenu::Reprise::Reprise:
                    pris = true;
                    break;
                case DossierTenu::Reprise::Occupe:
                    throw dossierOccupe(dossier);
                case DossierTenu::Reprise::Disparu:
                    continue;
                case DossierTenu::Reprise::Etranger:
                    break;
                }
            }
            if (pris) {
                m_final = absolu;
                m_provisoire = nom;
                m_faits.push_back(nom);
                return;
            }
        }
        for (const QString &chemin : manquants) {
            // One level at a time, each recorded once made: a folder that another program made meanwhile
            // is not ours to remove.
            if (::mkdir(octetsDuNom(chemin).constData(), 0777) == 0)
                m_faits.push_back(chemin);
            else if (errno != EEXIST || !estDossier(chemin))
                throw erreurSysteme(errno, QStringLiteral("En créant le dossier de sortie"), chemin);
        }
        if (!estDossier(absolu))
            throw erreurSysteme(ENOTDIR, QStringLiteral("En créant le dossier de sortie"), absolu);
        if (tenu)
            tenirExistant(absolu);
        return;
    }
    throw dossierOccupe(dossier);
}

void DossierSortie::tenir(const QString &dossier)
{
    if (m_verrou < 0 && !m_tenu.tenu())
        tenirExistant(cheminAbsolu(dossier));
}

void DossierSortie::tenirExistant(const QString &dossier)
{
    const int fd = ::open(octetsDuNom(dossier).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    const int cause = verrouiller(fd, Attente);
    if (cause != 0) {
        ::close(fd);
        if (cause == EWOULDBLOCK)
            throw dossierOccupe(dossier);
        // A file system that keeps no locks: the folder is written unheld, as it always was.
        return;
    }
    m_verrou = fd;
    m_final = dossier;
    nettoyer(fd);
    // A provisional folder of this name that a killed run left beside it; one a live run holds stays.
    DossierTenu reste;
    if (reste.reprendre(nomDepuisOctets(nomDossierProvisoire(octetsDuNom(dossier))),
                        std::chrono::seconds(0)) == DossierTenu::Reprise::Reprise)
        reste.retirer();
}

QByteArray DossierSortie::ici(const QString &cible) const
{
    if (!enAttente())
        return {};
    const QFileInfo info(cible);
    if (QDir::cleanPath(info.path()) != m_final)
        return {};
    return octetsDuNom(m_provisoire + u'/' + info.fileName());
}

std::optional<Erreur> DossierSortie::nommer(bool &unParUn)
{
    unParUn = false;
    if (::fsync(m_tenu.fd()) != 0)
        return erreurEcriture(errno, m_final);
    const QByteArray final = octetsDuNom(m_final);
    if (::renameat2(AT_FDCWD, octetsDuNom(m_provisoire).constData(), AT_FDCWD, final.constData(),
                    RENAME_NOREPLACE) == 0) {
        // The lock goes with the folder; the mark leaves it, which is a project folder now.
        m_tenu.renomme(m_final);
        ::unlinkat(m_tenu.fd(), NomMarque, 0);
        std::replace(m_faits.begin(), m_faits.end(), m_provisoire, m_final);
        m_provisoire.clear();
        return std::nullopt;
    }
    if (errno != EEXIST && errno != ENOTEMPTY)
        return erreurEcriture(errno, m_final);
    // Made meanwhile by another program: its files stay, ours go into it one by one, once it is held.
    try {
        tenirExistant(m_final);
    } catch (const Erreur &erreur) {
        return erreur;
    }
    unParUn = true;
    return std::nullopt;
}

void DossierSortie::achever()
{
    // Emptied file by file into a folder another program made meanwhile.
    if (enAttente())
        m_tenu.retirer();
    m_faits.clear();
    lacher();
}

void DossierSortie::reprendre()
{
    if (enAttente())
        ::unlinkat(m_tenu.fd(), NomMarque, 0);
    // Only while empty: a file put there by another program meanwhile keeps its folder.
    for (auto dossier = m_faits.rbegin(); dossier != m_faits.rend(); ++dossier)
        if (::rmdir(octetsDuNom(*dossier).constData()) != 0)
            break;
    m_faits.clear();
    m_provisoire.clear();
    lacher();
}

void DossierSortie::lacher()
{
    m_tenu.lacher();
    if (m_verrou >= 0)
        ::close(std::exchange(m_verrou, -1));
}
