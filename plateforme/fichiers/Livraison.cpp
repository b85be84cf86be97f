/*
 * Gathers the files of a run as temporaries, then delivers them or undoes them entry by entry.
 * Each write fills a FichierTemporaire, records it as an Entree and hands it over, so that the
 * entry holds its descriptor or its name. Writers share the list of entries under m_verrou. Both
 * reprendre and achever close the descriptors, empty the list and set m_livree, which keeps the
 * destructor from undoing anything again.
 */
#include "Livraison.h"

#include "DescripteursTenus.h"
#include "EcritureAtomique.h"
#include "FichierTemporaire.h"

#include <QScopeGuard>

#include <unistd.h>

Livraison::Livraison(SiEchec siEchec, DossierNeuf dossierNeuf, Attente attente)
    : m_siEchec(siEchec), m_dossierNeuf(dossierNeuf), m_attente(attente)
{
}

Livraison::~Livraison()
{
    if (!m_livree)
        reprendre();
}

void Livraison::creerDossier(const QString &dossier)
{
    const bool propre = m_dossierNeuf == DossierNeuf::Provisoire;
    m_sortie.creer(dossier, propre && m_siEchec == SiEchec::ToutReprendre, propre);
}

void Livraison::tenir(const QString &dossier)
{
    m_sortie.tenir(dossier);
}

// Callers hold m_verrou. An entry's address must stay valid while others are added, since
// avancerDurabilite keeps pointers to entries.
Livraison::Entree &Livraison::enregistrer(const FichierTemporaire &fichier, bool projet)
{
    Entree &entree = m_entrees.emplace_back();
    entree.cible = fichier.cible();
    entree.temporaire = fichier.nom();
    entree.ici = fichier.ici();
    entree.peripherique = fichier.peripherique();
    entree.inode = fichier.inode();
    entree.projet = projet;
    return entree;
}

void Livraison::remettre(Entree &entree, FichierTemporaire &fichier)
{
    entree.fd = fichier.remettre(tenirDescripteur());
    // A file without a name that could not keep its descriptor took one.
    entree.temporaire = fichier.nom();
    // Set last: if the handover throws, the entry stays incomplete and avancerDurabilite passes
    // over it.
    entree.complet = true;
}

void Livraison::fermerTous()
{
    for (Entree &entree : m_entrees)
        relacher(entree.fd);
}

void Livraison::ecrireEntier(const QString &chemin, const QByteArray &contenu, bool projet)
{
    FichierTemporaire fichier(chemin, true, 0, m_sortie.ici(chemin));
    fichier.ecrireA(0, contenu.constData(), contenu.size());
    // Locked only once the bytes are written, so that one long write does not hold up the others.
    const std::lock_guard garde(m_verrou);
    remettre(enregistrer(fichier, projet), fichier);
}

void Livraison::ecrire(const QString &chemin, const QByteArray &contenu)
{
    ecrireEntier(chemin, contenu, false);
}

void Livraison::ecrireProjet(const QString &chemin, const QByteArray &contenu)
{
    ecrireEntier(chemin, contenu, true);
}

void Livraison::copier(const QString &chemin, const QString &source)
{
    const int entree = ouvrirSource(source);
    const auto fermer = qScopeGuard([entree] { ::close(entree); });
    FichierTemporaire fichier(chemin, true, 0, m_sortie.ici(chemin));
    fichier.copier(entree);
    const std::lock_guard garde(m_verrou);
    remettre(enregistrer(fichier, false), fichier);
}

Livraison::Fichier Livraison::ouvrir(const QString &chemin, qint64 taille)
{
    auto fichier = std::make_unique<FichierTemporaire>(chemin, true, taille, m_sortie.ici(chemin));
    const std::lock_guard garde(m_verrou);
    // Recorded before its content is written, unlike in ecrireEntier and copier.
    Entree &entree = enregistrer(*fichier, false);
    return Fichier(entree, std::move(fichier));
}

void Livraison::livrer()
{
    // A single delivery takes the same path as several together; its failure comes back as a value
    // and is thrown here.
    if (const std::vector<std::optional<Erreur>> echecs = livrer({this}); echecs.front())
        throw *echecs.front();
}

void Livraison::reprendre()
{
    rejoindreAvance(); // its failures no longer matter: everything is taken back
    // Backwards, and without std::views: clang 14 cannot take libstdc++ 12's ranges, and the fuzz build
    // uses it. Before the descriptors close: a file without a name that is kept takes its name through
    // its own.
    for (auto entree = m_entrees.rbegin(); entree != m_entrees.rend(); ++entree)
        defaire(*entree);
    // Only after the join above: until then the waiting thread may be flushing through these
    // descriptors.
    fermerTous();
    m_entrees.clear();
    m_sortie.reprendre();
    m_livree = true;
}

void Livraison::achever()
{
    fermerTous();
    // The result of unlink is ignored: a leftover temporary does not make the delivery fail.
    for (const Entree &entree : m_entrees)
        if (entree.remplace)
            ::unlink(entree.temporaire.constData());
    m_entrees.clear();
    m_sortie.achever();
    m_livree = true;
}
