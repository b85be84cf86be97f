/*
 * Reports a run's progress, warnings, failures and results, with one mutex guarding the texts and
 * the drawing. Progress, warnings and failures go through montrer, which draws the line's state at
 * once if Intervalle has passed since the last draw and otherwise leaves it to a watcher thread.
 * The methods that tell results first call terminerLigne, which draws the last state, erases the
 * line and forgets its text. The watcher runs only when there is a line in place, from the
 * constructor to the destructor.
 */
#include "CompteRendu.h"

#include "erreurs/Catalogue.h"
#include "fichiers/NomsLocaux.h"

#include <QIODevice>
#include <QTextStream>

#include <system_error>

namespace {

QString compte(qsizetype n, const QString &singulier, const QString &pluriel)
{
    // French keeps the singular for zero as well as one: 0 gives "0 menu", 2 gives "2 menus".
    return QStringLiteral("%1 %2").arg(n).arg(n <= 1 ? singulier : pluriel);
}

} // namespace

CompteRendu::CompteRendu(const Reglage &reglage, QTextStream &sortie, QTextStream &erreurs)
    : m_reglage(reglage), m_sortie(sortie),
      m_ligne(erreurs, reglage.ligneEnPlace && !reglage.silencieux, reglage.colonnes)
{
    // With no line in place no state is ever left waiting, so there is nothing for a watcher to
    // draw.
    if (!m_ligne.enPlace())
        return;
    try {
        // Started in the body, once the members it uses are built.
        m_veilleur = std::thread([this] { veiller(); });
    } catch (const std::system_error &) {
        // Without it, a state left waiting is drawn with the next one.
    }
}

CompteRendu::~CompteRendu()
{
    {
        // The flag is set under the mutex: the watcher holds it from its test of m_arret until it
        // waits, so the wake-up below cannot fall between the two and be lost.
        const std::lock_guard verrou(m_verrou);
        m_arret = true;
    }
    m_reveil.notify_one();
    // Not joinable when there was no line in place or the thread could not start.
    if (m_veilleur.joinable())
        m_veilleur.join();
}

void CompteRendu::progression(qsizetype rang, const QString &fichier, int faits, int total)
{
    if (!m_ligne.enPlace())
        return;
    const std::lock_guard verrou(m_verrou);
    // rang counts from 0 and is shown from 1: rank 36 of 300 gives "[37/300] ".
    m_debut = m_reglage.lot ? QStringLiteral("[%1/%2] ").arg(rang + 1).arg(m_reglage.total) : QString();
    m_nom = visible(fichier);
    // A total of 0 means the number of buttons is not known yet: the name stands alone.
    m_fin = total > 0 ? QStringLiteral(" : %1/%2 boutons").arg(faits).arg(total) : QString();
    montrer();
}

void CompteRendu::avertissement(const QString &fichier, const QString &texte)
{
    const std::lock_guard verrou(m_verrou);
    m_ligne.ecrire(prefixe(fichier) + QStringLiteral("Attention : ") + texte);
    // Puts the line back below the message just written.
    montrer();
}

// Outside a batch nothing is written here, since bilan writes the failure.
void CompteRendu::echec(const QString &fichier, const Erreur &erreur)
{
    // In a pipe, the summary's list says it once.
    if (!m_reglage.ligneEnPlace || !m_reglage.lot)
        return;
    const std::lock_guard verrou(m_verrou);
    m_ligne.ecrire(prefixe(fichier) + erreur.enLigne());
    montrer();
}

void CompteRendu::projets(const std::vector<MenuLot> &menus, bool nul)
{
    const std::lock_guard verrou(m_verrou);
    terminerLigne();
    // As the system names them: a path that is not UTF-8 keeps its bytes. A terminal would take a name's
    // control characters (ESC, the C1 controls of a title's undefined bytes) as commands.
    const bool echapper = m_reglage.sortieLue && !nul;
    QByteArray liste;
    for (const MenuLot &menu : menus)
        if (menu.issue == MenuLot::Issue::Converti)
            liste +=
                (echapper ? visible(menu.projet).toUtf8() : octetsDuNom(menu.projet)) + (nul ? '\0' : '\n');
    // The paths bypass the stream's buffer, so what it still holds must go out first. The stream
    // has to be on a device, not on a string, for device() to be usable.
    m_sortie.flush();
    m_sortie.device()->write(liste);
}

void CompteRendu::reponses(const std::vector<MenuLot> &menus)
{
    const std::lock_guard verrou(m_verrou);
    terminerLigne();
    for (const MenuLot &menu : menus) {
        // A menu not reached has no answer, and a duplicate is answered by its first mention.
        if (menu.issue == MenuLot::Issue::EnAttente || menu.issue == MenuLot::Issue::Ignore)
            continue;
        m_sortie << visible(menu.fichier) << QStringLiteral(" : ")
                 << (menu.erreur ? menu.erreur->enLigne() : QStringLiteral("OK")) << u'\n';
    }
    m_sortie.flush();
}

void CompteRendu::bilan(const std::vector<MenuLot> &menus, bool verification)
{
    const std::lock_guard verrou(m_verrou);
    terminerLigne();
    // Menus still EnAttente enter none of the three counts. Five menus with three converted, one
    // failed and one duplicate give "5 menus : 3 convertis, 1 en échec, 1 donné deux fois."
    qsizetype reussis = 0, echecs = 0, ignores = 0;
    for (const MenuLot &menu : menus) {
        reussis += menu.issue == MenuLot::Issue::Converti || menu.issue == MenuLot::Issue::Verifie;
        echecs += menu.issue == MenuLot::Issue::Echec;
        ignores += menu.issue == MenuLot::Issue::Ignore;
    }
    // A single conversion gets no summary, only its error. A menu marked Echec must carry its
    // erreur, here and below, as it is read without a test.
    if (!m_reglage.lot) {
        for (const MenuLot &menu : menus)
            if (menu.issue == MenuLot::Issue::Echec)
                m_ligne.ecrire(menu.erreur->enLigne());
        return;
    }
    // Quiet mode drops the summary alone; the failures below are still written.
    if (!m_reglage.silencieux) {
        QString resume =
            compte(qsizetype(menus.size()), QStringLiteral("menu"), QStringLiteral("menus")) +
            (verification ? (menus.size() > 1 ? QStringLiteral(" vérifiés") : QStringLiteral(" vérifié"))
                          : QString()) +
            QStringLiteral(" : ") +
            (verification ? compte(reussis, QStringLiteral("convertible"), QStringLiteral("convertibles"))
                          : compte(reussis, QStringLiteral("converti"), QStringLiteral("convertis"))) +
            QStringLiteral(", %1 en échec").arg(echecs);
        if (ignores > 0)
            resume += QStringLiteral(", ") +
                      compte(ignores, QStringLiteral("donné deux fois"), QStringLiteral("donnés deux fois"));
        m_ligne.ecrire(resume + u'.');
    }
    for (const MenuLot &menu : menus)
        if (menu.issue == MenuLot::Issue::Echec)
            m_ligne.ecrire(prefixe(menu.fichier) + menu.erreur->enLigne());
}

void CompteRendu::effacer()
{
    const std::lock_guard verrou(m_verrou);
    terminerLigne();
}

// Standard output shares the terminal with the line in place: the line goes before any result is told,
// once its latest state was seen.
void CompteRendu::terminerLigne()
{
    dessinerEnAttente(true);
    m_ligne.effacer();
    m_debut.clear();
    // With the name empty, a later warning does not bring the line back.
    m_nom.clear();
    m_fin.clear();
}

QString CompteRendu::prefixe(const QString &fichier) const
{
    return m_reglage.lot ? visible(fichier) + QStringLiteral(" : ") : QString();
}

void CompteRendu::montrer()
{
    // The name is empty before the first progress, after terminerLigne and when there is no line
    // in place: nothing is to be drawn then.
    m_enAttente = !m_nom.isEmpty();
    dessinerEnAttente(false);
    if (m_enAttente)
        m_reveil.notify_one();
}

void CompteRendu::dessinerEnAttente(bool force)
{
    if (!m_enAttente)
        return;
    const auto maintenant = m_reglage.horloge();
    // The first draw never waits. After a draw at 0 ms, a state that comes at 40 ms stays waiting,
    // and the watcher draws it at about 100 ms.
    if (!force && m_dernierDessin && maintenant - *m_dernierDessin < Intervalle)
        return;
    m_enAttente = false;
    // The same text again costs nothing, and leaves the next redraw free.
    if (m_ligne.dessiner(m_debut, m_nom, m_fin))
        m_dernierDessin = maintenant;
}

void CompteRendu::veiller()
{
    std::unique_lock verrou(m_verrou);
    while (!m_arret) {
        // Each wait gives up the mutex and the loop tests everything afresh afterwards, so a
        // wake-up without cause, or a state drawn meanwhile by another thread, does no harm.
        if (!m_enAttente) {
            m_reveil.wait(verrou);
            continue;
        }
        const auto reste = m_dernierDessin ? *m_dernierDessin + Intervalle - m_reglage.horloge()
                                           : std::chrono::steady_clock::duration::zero();
        if (reste > std::chrono::steady_clock::duration::zero())
            m_reveil.wait_for(verrou, reste);
        else
            dessinerEnAttente(false);
    }
}
