#include "Lot.h"

#include "Arret.h"
#include "erreurs/Catalogue.h"
#include "fichiers/Livraison.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QTextStream>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {

QString compte(qsizetype n, const QString &singulier, const QString &pluriel)
{
    return QStringLiteral("%1 %2").arg(n).arg(n <= 1 ? singulier : pluriel);
}

// Whatever a conversion throws but a signal, as the failure its menu reports.
template <typename Travail> std::optional<Erreur> echecDe(Travail &&travail)
{
    try {
        travail();
        return std::nullopt;
    } catch (const Interruption &) {
        throw;
    } catch (...) {
        return erreurEnCours();
    }
}

} // namespace

CompteRendu::CompteRendu(const QStringList &fichiers, bool terminal, QTextStream &sortie,
                         QTextStream &erreurs, int colonnes)
    : m_fichiers(fichiers), m_terminal(terminal), m_sortie(sortie), m_erreurs(erreurs),
      m_colonnes(std::max(colonnes, 20)), m_etats(static_cast<size_t>(fichiers.size()))
{
}

void CompteRendu::progression(qsizetype rang, int faits, int total)
{
    if (!m_terminal)
        return;
    const std::lock_guard verrou(m_verrou);
    Etat &etat = m_etats.at(static_cast<size_t>(rang));
    etat.commence = true;
    etat.faits = faits;
    etat.total = total;
    redessiner();
}

void CompteRendu::avertissement(qsizetype rang, const QString &texte)
{
    const std::lock_guard verrou(m_verrou);
    effacerLigne();
    m_erreurs << prefixe(rang) << QStringLiteral("Attention : ") << texte << Qt::endl;
    redessiner();
}

void CompteRendu::converti(qsizetype rang, const QString &projet)
{
    const std::lock_guard verrou(m_verrou);
    Etat &etat = m_etats.at(static_cast<size_t>(rang));
    etat.projet = projet;
    etat.faits = etat.total;
    terminer(rang);
}

void CompteRendu::echec(qsizetype rang, const Erreur &erreur)
{
    const std::lock_guard verrou(m_verrou);
    Etat &etat = m_etats.at(static_cast<size_t>(rang));
    etat.projet.reset();
    etat.erreur = erreur;
    if (rang >= m_publies) {
        terminer(rang);
        return;
    }
    // Told as converted already: the failure follows.
    effacerLigne();
    direEchec(rang);
    redessiner();
}

void CompteRendu::abandon(qsizetype rang)
{
    const std::lock_guard verrou(m_verrou);
    terminer(rang);
}

// Menus end in any order; what they tell goes out in the order of the arguments.
void CompteRendu::terminer(qsizetype rang)
{
    m_etats.at(static_cast<size_t>(rang)).fini = true;
    effacerLigne();
    for (; m_publies < m_fichiers.size() && m_etats.at(static_cast<size_t>(m_publies)).fini; ++m_publies) {
        const Etat &etat = m_etats.at(static_cast<size_t>(m_publies));
        if (etat.projet && m_terminal)
            m_erreurs << avancement(m_publies) << Qt::endl;
        else if (etat.erreur)
            direEchec(m_publies);
    }
    redessiner();
}

void CompteRendu::direEchec(qsizetype rang)
{
    m_erreurs << prefixe(rang) << m_etats.at(static_cast<size_t>(rang)).erreur->enLigne() << Qt::endl;
}

void CompteRendu::projetsSurDisque()
{
    const std::lock_guard verrou(m_verrou);
    for (const Etat &etat : m_etats)
        if (etat.projet)
            m_sortie << *etat.projet << Qt::endl;
}

void CompteRendu::bilan()
{
    const std::lock_guard verrou(m_verrou);
    if (!m_terminal || m_fichiers.size() < 2)
        return;
    effacerLigne();
    qsizetype convertis = 0, echecs = 0;
    for (const Etat &etat : m_etats) {
        convertis += etat.projet.has_value();
        echecs += etat.erreur.has_value();
    }
    m_erreurs << compte(m_fichiers.size(), QStringLiteral("menu"), QStringLiteral("menus"))
              << QStringLiteral(" : ")
              << compte(convertis, QStringLiteral("converti"), QStringLiteral("convertis"))
              << QStringLiteral(", ") << echecs << QStringLiteral(" en échec.") << Qt::endl;
}

QString CompteRendu::nom(qsizetype rang) const
{
    const QString fichier = m_fichiers.at(rang);
    if (!m_terminal || m_fichiers.size() < 2)
        return fichier;
    return QStringLiteral("[%1/%2] %3").arg(rang + 1).arg(m_fichiers.size()).arg(fichier);
}

// What a failure or a warning is named after: its menu, unless a single one goes to a pipe.
QString CompteRendu::prefixe(qsizetype rang) const
{
    return m_terminal || m_fichiers.size() > 1 ? nom(rang) + QStringLiteral(" : ") : QString();
}

QString CompteRendu::avancement(qsizetype rang) const
{
    const Etat &etat = m_etats.at(static_cast<size_t>(rang));
    if (etat.total == 0)
        return nom(rang);
    return QStringLiteral("%1 : %2/%3 boutons").arg(nom(rang)).arg(etat.faits).arg(etat.total);
}

void CompteRendu::effacerLigne()
{
    if (!m_ligneAffichee)
        return;
    m_erreurs << QStringLiteral("\r\033[K") << Qt::flush;
    m_ligneAffichee = false;
}

// One line for the menus under way, rewritten in place, never longer than the terminal is wide.
void CompteRendu::redessiner()
{
    if (!m_terminal)
        return;
    QStringList enCours;
    for (qsizetype rang = m_publies; rang < m_fichiers.size(); ++rang)
        if (m_etats.at(static_cast<size_t>(rang)).commence)
            enCours << avancement(rang);
    if (enCours.isEmpty())
        return;
    QString ligne = enCours.join(QStringLiteral("   "));
    if (ligne.size() >= m_colonnes)
        ligne = ligne.left(m_colonnes - 2) + QStringLiteral("…");
    m_erreurs << (m_ligneAffichee ? QStringLiteral("\r\033[K") : QString()) << ligne << Qt::flush;
    m_ligneAffichee = true;
}

QString nomDossierProjet(const QString &fichierQmb)
{
    // Cleaned first, so that "..", "." or a trailing "/" never name a folder outside the parent.
    const QString nom = QFileInfo(QDir::cleanPath(QFileInfo(fichierQmb).absoluteFilePath())).fileName();
    const QString extension = QStringLiteral(".qmb");
    if (nom.size() > extension.size() && nom.endsWith(extension, Qt::CaseInsensitive))
        return nom.chopped(extension.size());
    return nom;
}

void repartir(qsizetype n, int taches, const std::function<void(qsizetype)> &travail)
{
    std::atomic<qsizetype> suivant{0};
    const auto executer = [&] {
        for (qsizetype i; !Arret::signalRecu() && (i = suivant++) < n;)
            travail(i);
    };
    std::vector<std::jthread> fils;
    for (qsizetype t = 1; t < std::min<qsizetype>(taches, n); ++t)
        fils.emplace_back(executer);
    executer();
}

bool convertirUn(const QString &fichier, const QString &dossier, const Reglages &reglages,
                 CompteRendu &compteRendu)
{
    compteRendu.progression(0, 0, 0);
    QString projet;
    try {
        if (const auto erreur = echecDe([&] {
                projet = convertirFichier(
                    fichier, dossier, reglages,
                    [&](int faits, int total) { compteRendu.progression(0, faits, total); },
                    [&](const QString &texte) { compteRendu.avertissement(0, texte); });
            })) {
            compteRendu.echec(0, *erreur);
            return false;
        }
    } catch (const Interruption &) {
        compteRendu.abandon(0);
        throw;
    }
    compteRendu.converti(0, projet);
    compteRendu.projetsSurDisque();
    return true;
}

namespace {

// Each archive's folder, or why it has none, decided in the order of the arguments before any conversion
// starts. By name, and by real path for a folder that exists: a link or a case-blind disk may give two
// names to one folder.
std::vector<std::optional<Erreur>> attribuerDossiers(const QStringList &fichiers, const QDir &parent,
                                                     QStringList &dossiers)
{
    std::vector<std::optional<Erreur>> refus(static_cast<size_t>(fichiers.size()));
    QHash<QString, QString> proprietaires;
    for (qsizetype i = 0; i < fichiers.size(); ++i) {
        const QString &fichier = fichiers.at(i);
        const QString nom = nomDossierProjet(fichier);
        const QString dossier = parent.filePath(nom);
        dossiers << dossier;
        if (nom.isEmpty() || nom == u'.' || nom == QStringLiteral("..")) {
            refus[static_cast<size_t>(i)] =
                Erreur(Echec::NomFichierIncorrect,
                       QStringLiteral("%1 donnerait le dossier de projet %2, qui n'en est pas un de "
                                      "%3 : renommez le fichier.")
                           .arg(citer(fichier), citer(nom), citer(parent.path())));
            continue;
        }
        const QString reel = QFileInfo(dossier).canonicalFilePath();
        for (const QString &cle : {nom, reel})
            if (const auto proprietaire = proprietaires.constFind(cle);
                !cle.isEmpty() && proprietaire != proprietaires.cend() && !refus[static_cast<size_t>(i)])
                refus[static_cast<size_t>(i)] =
                    Erreur(Echec::AccesChemin,
                           QStringLiteral("Le dossier %1 est déjà celui de %2 : %3 "
                                          "n'est pas converti, pour ne rien écraser.")
                               .arg(citer(dossier), citer(proprietaire.value()), citer(fichier)));
        if (refus[static_cast<size_t>(i)])
            continue;
        proprietaires.insert(nom, fichier);
        if (!reel.isEmpty())
            proprietaires.insert(reel, fichier);
    }
    return refus;
}

} // namespace

bool convertirLot(const QStringList &fichiers, const QString &parent, const Reglages &reglages, int taches,
                  CompteRendu &compteRendu)
{
    const QDir dossierParent(QFileInfo(parent).absoluteFilePath());
    QStringList dossiers;
    const auto refus = attribuerDossiers(fichiers, dossierParent, dossiers);
    // The parent's own folders, made for the batch, go once the menus' are gone if nothing is left in them.
    Livraison livraisonParent;
    const auto erreurParent = echecDe([&] { livraisonParent.creerDossier(parent); });
    // What each menu converted wrote, delivered with the others at the end; a menu that failed takes its
    // own back at once.
    std::vector<std::optional<Livraison>> livraisons(static_cast<size_t>(fichiers.size()));
    // Written from the threads, each at its own index: no shared copy to detach.
    std::vector<QString> projets(static_cast<size_t>(fichiers.size()));
    repartir(fichiers.size(), taches, [&](qsizetype i) {
        std::optional<Livraison> &livraison = livraisons[static_cast<size_t>(i)];
        std::optional<Erreur> erreur =
            refus[static_cast<size_t>(i)] ? refus[static_cast<size_t>(i)] : erreurParent;
        try {
            if (!erreur)
                erreur = echecDe([&] {
                    projets[static_cast<size_t>(i)] = convertirEnAttente(
                        fichiers.at(i), dossiers.at(i), reglages,
                        [&](int faits, int total) { compteRendu.progression(i, faits, total); },
                        [&](const QString &texte) { compteRendu.avertissement(i, texte); },
                        livraison.emplace());
                });
        } catch (const Interruption &) {
            livraison.reset();
            compteRendu.abandon(i);
            return;
        }
        if (erreur) {
            livraison.reset();
            compteRendu.echec(i, *erreur);
        } else {
            compteRendu.converti(i, projets.at(static_cast<size_t>(i)));
        }
    });

    // One flush for the whole batch, a stopped one too: the menus already converted stay.
    std::vector<Livraison *> aLivrer;
    std::vector<qsizetype> rangs;
    for (qsizetype i = 0; i < fichiers.size(); ++i)
        if (std::optional<Livraison> &livraison = livraisons[static_cast<size_t>(i)]) {
            aLivrer.push_back(&*livraison);
            rangs.push_back(i);
        }
    const std::vector<std::optional<Erreur>> refuses = Livraison::livrer(aLivrer);
    for (size_t k = 0; k < refuses.size(); ++k)
        if (refuses[k])
            compteRendu.echec(rangs[k], *refuses[k]);
    const bool toutConverti = qsizetype(aLivrer.size()) == fichiers.size() &&
                              std::none_of(refuses.begin(), refuses.end(), [](const auto &r) { return r; });
    compteRendu.projetsSurDisque();
    Arret::verifier();
    compteRendu.bilan();
    return toutConverti;
}

bool verifierLot(const QStringList &fichiers, const Reglages &reglages, int taches, QTextStream &sortie)
{
    std::vector<std::optional<Erreur>> echecs(static_cast<size_t>(fichiers.size()));
    repartir(fichiers.size(), taches, [&](qsizetype i) {
        try {
            echecs[static_cast<size_t>(i)] = echecDe([&] { examinerFichier(fichiers.at(i), reglages); });
        } catch (const Interruption &) {
        }
    });
    Arret::verifier();
    qsizetype refuses = 0;
    for (qsizetype i = 0; i < fichiers.size(); ++i) {
        const auto &echec = echecs[static_cast<size_t>(i)];
        sortie << fichiers.at(i) << QStringLiteral(" : ") << (echec ? echec->enLigne() : QStringLiteral("OK"))
               << Qt::endl;
        refuses += echec.has_value();
    }
    sortie << compte(fichiers.size(), QStringLiteral("menu vérifié"), QStringLiteral("menus vérifiés"))
           << QStringLiteral(" : ") << fichiers.size() - refuses << QStringLiteral(" OK, ")
           << compte(refuses, QStringLiteral("refusé"), QStringLiteral("refusés")) << QStringLiteral(".")
           << Qt::endl;
    return refuses == 0;
}
