/*
 * Finds and words the causes of an unusable Btn.ini: wrong folder, wrong encoding, wrong line
 * ends. The folder search and the two text helpers return strings for the caller's own messages,
 * while avertirCodage reports through the Statut and lets the reading go on.
 */
#include "AvisBtnIni.h"

#include "NomsConnus.h"
#include "Statut.h"
#include "erreurs/Catalogue.h"

#include <QDir>
#include <QDirIterator>

#include <algorithm>

QString dossierDeBtnIni(const QString &repTravail)
{
    QDirIterator fichiers(repTravail, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    QString plusProche;
    while (fichiers.hasNext()) {
        const QString chemin = fichiers.next();
        if (fichiers.fileName().compare(NomsConnus::BtnIni, Qt::CaseInsensitive) != 0)
            continue;
        const QString dossier = QDir(repTravail).relativeFilePath(fichiers.fileInfo().path()) + u'/';
        // Depth is the count of "/": "a/" wins over "a/b/". At equal depth the smaller text wins,
        // so the answer does not depend on the order in which the folders are walked.
        if (plusProche.isEmpty() || dossier.count(u'/') < plusProche.count(u'/') ||
            (dossier.count(u'/') == plusProche.count(u'/') && dossier < plusProche))
            plusProche = dossier;
    }
    return plusProche;
}

void avertirCodage(const QByteArray &octets, Statut &statut)
{
    // Only the leading mark is looked at: UTF-16 text without one gets no warning.
    if (octets.startsWith("\xEF\xBB\xBF"))
        statut.avertir(QStringLiteral("%1 commence par une marque d'ordre des octets UTF-8 : sa première "
                                      "ligne n'est pas lue comme %2. Enregistrez-le en ANSI (Windows-1252).")
                           .arg(citer(NomsConnus::BtnIni), citer(QStringLiteral("[Param]"))));
    else if (octets.startsWith("\xFF\xFE") || octets.startsWith("\xFE\xFF"))
        statut.avertir(QStringLiteral("%1 est enregistré en UTF-16 : aucun bouton n'y sera trouvé. "
                                      "Enregistrez-le en ANSI (Windows-1252).")
                           .arg(citer(NomsConnus::BtnIni)));
}

QString citerLigne(const QString &ligne)
{
    constexpr qsizetype Cite = 60;
    qsizetype fin = ligne.indexOf(u'\n');
    // A LF within the first 60 characters cuts the quote there; otherwise it stops at 60 or at the
    // line's end. The ellipsis appears only when something was dropped.
    if (fin < 0 || fin > Cite)
        fin = std::min(ligne.size(), Cite);
    const QString debut = ligne.left(fin);
    return citer(debut.size() < ligne.size() ? debut + QStringLiteral("…") : debut);
}

QString noteFinsDeLigne(const QString &ligne)
{
    if (!ligne.contains(u'\n'))
        return {};
    return QStringLiteral(" Les lignes de %1 finissent par LF seul : il faut CR LF, comme sous Windows.")
        .arg(citer(NomsConnus::BtnIni));
}
