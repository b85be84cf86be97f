#include "CompteRendu.h"

#include "erreurs/Catalogue.h"
#include "fichiers/NomsLocaux.h"

#include <QFileDevice>

#include <QTextStream>

namespace {

const QString Efface = QStringLiteral("\r\033[K");

QString compte(qsizetype n, const QString &singulier, const QString &pluriel)
{
    return QStringLiteral("%1 %2").arg(n).arg(n <= 1 ? singulier : pluriel);
}

} // namespace

CompteRendu::CompteRendu(const Reglage &reglage, QTextStream &sortie, QTextStream &erreurs)
    : m_reglage(reglage), m_sortie(sortie), m_erreurs(erreurs)
{
    m_reglage.colonnes = std::max(m_reglage.colonnes, 20);
}

void CompteRendu::progression(qsizetype rang, const QString &fichier, int faits, int total)
{
    if (!m_reglage.ligneEnPlace || m_reglage.silencieux)
        return;
    const std::lock_guard verrou(m_verrou);
    QString ligne =
        m_reglage.lot ? QStringLiteral("[%1/%2] %3").arg(rang + 1).arg(m_reglage.total).arg(visible(fichier))
                      : visible(fichier);
    if (total > 0)
        ligne += QStringLiteral(" : %1/%2 boutons").arg(faits).arg(total);
    m_ligne = ligne;
    redessiner();
}

void CompteRendu::avertissement(const QString &fichier, const QString &texte)
{
    const std::lock_guard verrou(m_verrou);
    effacerLigne();
    m_erreurs << prefixe(fichier) << QStringLiteral("Attention : ") << texte << Qt::endl;
    redessiner();
}

void CompteRendu::echec(const QString &fichier, const Erreur &erreur)
{
    // In a pipe, the summary's list says it once.
    if (!m_reglage.ligneEnPlace || !m_reglage.lot)
        return;
    const std::lock_guard verrou(m_verrou);
    effacerLigne();
    m_erreurs << prefixe(fichier) << erreur.enLigne() << Qt::endl;
    redessiner();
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
    m_sortie.flush();
    m_sortie.device()->write(liste);
    if (auto *fichier = qobject_cast<QFileDevice *>(m_sortie.device()))
        fichier->flush();
}

void CompteRendu::reponses(const std::vector<MenuLot> &menus)
{
    const std::lock_guard verrou(m_verrou);
    terminerLigne();
    for (const MenuLot &menu : menus) {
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
    qsizetype reussis = 0, echecs = 0, ignores = 0;
    for (const MenuLot &menu : menus) {
        reussis += menu.issue == MenuLot::Issue::Converti || menu.issue == MenuLot::Issue::Verifie;
        echecs += menu.issue == MenuLot::Issue::Echec;
        ignores += menu.issue == MenuLot::Issue::Ignore;
    }
    if (!m_reglage.lot) {
        for (const MenuLot &menu : menus)
            if (menu.issue == MenuLot::Issue::Echec)
                m_erreurs << menu.erreur->enLigne() << Qt::endl;
        return;
    }
    if (!m_reglage.silencieux) {
        m_erreurs << compte(qsizetype(menus.size()), QStringLiteral("menu"), QStringLiteral("menus"))
                  << (verification
                          ? (menus.size() > 1 ? QStringLiteral(" vérifiés") : QStringLiteral(" vérifié"))
                          : QString())
                  << QStringLiteral(" : ")
                  << (verification
                          ? compte(reussis, QStringLiteral("convertible"), QStringLiteral("convertibles"))
                          : compte(reussis, QStringLiteral("converti"), QStringLiteral("convertis")))
                  << QStringLiteral(", ") << echecs << QStringLiteral(" en échec");
        if (ignores > 0)
            m_erreurs << QStringLiteral(", ")
                      << compte(ignores, QStringLiteral("donné deux fois"),
                                QStringLiteral("donnés deux fois"));
        m_erreurs << QStringLiteral(".") << Qt::endl;
    }
    for (const MenuLot &menu : menus)
        if (menu.issue == MenuLot::Issue::Echec)
            m_erreurs << prefixe(menu.fichier) << menu.erreur->enLigne() << Qt::endl;
}

void CompteRendu::effacer()
{
    const std::lock_guard verrou(m_verrou);
    terminerLigne();
}

// Standard output shares the terminal with the line in place: the line goes before any result is told.
void CompteRendu::terminerLigne()
{
    effacerLigne();
    m_ligne.clear();
}

QString CompteRendu::prefixe(const QString &fichier) const
{
    return m_reglage.lot ? visible(fichier) + QStringLiteral(" : ") : QString();
}

void CompteRendu::effacerLigne()
{
    if (!m_ligneAffichee)
        return;
    m_erreurs << Efface << Qt::flush;
    m_ligneAffichee = false;
}

void CompteRendu::redessiner()
{
    if (!m_reglage.ligneEnPlace || m_reglage.silencieux || m_ligne.isEmpty())
        return;
    QString ligne = m_ligne;
    if (ligne.size() >= m_reglage.colonnes)
        ligne = ligne.left(m_reglage.colonnes - 2) + QStringLiteral("…");
    m_erreurs << (m_ligneAffichee ? Efface : QString()) << ligne << Qt::flush;
    m_ligneAffichee = true;
}
