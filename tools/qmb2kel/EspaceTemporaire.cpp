/*
 * Makes the private folder a conversion works in and removes it afterwards. creer first clears the
 * folders abandoned by earlier runs, then tries random names until one is free. nomAuHasard and
 * estUnNom must agree on the form of a name, or abandoned folders would no longer be recognised.
 */
#include "EspaceTemporaire.h"

#include "temporaire/DossierTemporaire.h"

#include <QRandomGenerator>

#include <cerrno>

namespace {

const QByteArray Prefixe = QByteArrayLiteral("qmb2kel-");
constexpr int LongueurAleatoire = 6;
constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";

QString nomAuHasard()
{
    QByteArray nom = Prefixe;
    // The array's final NUL is left out: 62 characters, and bounded gives 0 to 61.
    for (int i = 0; i < LongueurAleatoire; ++i)
        nom += Alphabet[QRandomGenerator::system()->bounded(int(sizeof Alphabet - 1))];
    return QString::fromLatin1(nom);
}

} // namespace

bool EspaceTemporaire::estUnNom(QByteArrayView nom)
{
    // The length is tested first, so the slice below holds exactly the random part.
    if (nom.size() != Prefixe.size() + LongueurAleatoire || !nom.startsWith(Prefixe))
        return false;
    for (const char c : nom.sliced(Prefixe.size()))
        if (!QByteArrayView(Alphabet).contains(c))
            return false;
    return true;
}

QString EspaceTemporaire::creer()
{
    const QString temporaire = dossierTemporaire();
    // Folders left by runs that were killed: nobody else would ever remove them.
    retirerAbandonnes(temporaire, estUnNom);
    QString chemin;
    int erreur = EEXIST;
    // Only a name already taken is worth another try; any other error ends the loop at once.
    for (int essai = 0; essai < 100 && erreur == EEXIST; ++essai) {
        chemin = temporaire + u'/' + nomAuHasard();
        if (m_dossier.creer(chemin))
            return chemin + u'/';
        // Read straight after the failure, before another call can change errno.
        erreur = errno;
    }
    throw refusDossierTravail(erreur, chemin);
}

void EspaceTemporaire::vider()
{
    m_dossier.retirer();
}
