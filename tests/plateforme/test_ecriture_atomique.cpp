/*
 * Drives one data table through two ways of putting bytes at a path, ecrireAtomiquement and a
 * Livraison that copies then delivers, and expects the same outcome from both. Each row prepares
 * the target in a fresh temporary folder, runs the operation, and turns a thrown Erreur into its
 * number, with 0 for no exception. The checks then look at the target's bytes and at the folder's
 * full listing, so a stray file fails a row even when the number is right. A separate test covers
 * a copy whose source does not exist.
 */
#include "erreurs/Catalogue.h"
#include "erreurs/Erreur.h"
#include "fichiers/EcritureAtomique.h"
#include "fichiers/Livraison.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

namespace {

enum class Cible
{
    Absente,
    Existante,
    LectureSeule,
    Dossier,
    DansDossierAbsent,
    Relative, // a bare name, in the current folder, as a user types it
};

const QByteArray Ancien = "ancien contenu\n";

// More than one copy block, every byte value included.
QByteArray nouveauContenu()
{
    QByteArray contenu;
    // 5 << 19 is 2,621,440, and the extra 7 bytes leave a short last block for any power-of-two
    // block size. The period of 251 shares no factor with such sizes, so neighbouring blocks
    // differ and a repeated or swapped one shows in the comparison.
    for (int i = 0; i < (5 << 19) + 7; ++i)
        contenu.append(static_cast<char>(i % 251));
    return contenu;
}

// A file that cannot be opened reads as empty, so a check through this function proves something
// only when the expected bytes are not empty, as they are here.
QByteArray lire(const QString &chemin)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::ReadOnly) ? fichier.readAll() : QByteArray();
}

bool ecrire(const QString &chemin, const QByteArray &contenu)
{
    QFile fichier(chemin);
    return fichier.open(QIODevice::WriteOnly) && fichier.write(contenu) == contenu.size();
}

// Hidden and system entries are listed too, otherwise a leftover whose name starts with a dot
// would go unnoticed.
QStringList elements(const QString &dossier)
{
    return QDir(dossier).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

} // namespace

class TestEcritureAtomique : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ecritureEtCopie_data()
    {
        QTest::addColumn<bool>("copie");
        QTest::addColumn<Cible>("cible");
        QTest::addColumn<int>("numero");
        // Six targets for each of the two operations give twelve rows; numero 0 stands for
        // success.
        for (const bool copie : {false, true}) {
            const char *operation = copie ? "copie" : "écriture";
            QTest::addRow("%s, nouveau fichier", operation) << copie << Cible::Absente << 0;
            QTest::addRow("%s, remplace l'existant", operation) << copie << Cible::Existante << 0;
            QTest::addRow("%s, existant en lecture seule", operation)
                << copie << Cible::LectureSeule << static_cast<int>(Echec::PermissionRefusee);
            QTest::addRow("%s, la cible est un dossier", operation)
                << copie << Cible::Dossier << static_cast<int>(Echec::PermissionRefusee);
            QTest::addRow("%s, dossier absent", operation)
                << copie << Cible::DansDossierAbsent << static_cast<int>(Echec::CheminIntrouvable);
            QTest::addRow("%s, nom seul dans le dossier courant", operation) << copie << Cible::Relative << 0;
        }
    }

    void ecritureEtCopie()
    {
        QFETCH(bool, copie);
        QFETCH(Cible, cible);
        QFETCH(int, numero);
        QTemporaryDir sources;
        QTemporaryDir dossier;
        const QByteArray nouveau = nouveauContenu();
        const QString source = sources.filePath(QStringLiteral("source.kel"));
        QVERIFY(ecrire(source, nouveau));
        QString chemin = dossier.filePath(QStringLiteral("menu.kel"));
        switch (cible) {
        case Cible::Absente:
            break;
        case Cible::Existante:
            QVERIFY(ecrire(chemin, Ancien));
            break;
        case Cible::LectureSeule:
            QVERIFY(ecrire(chemin, Ancien));
            // On POSIX systems a rename over a file needs write access to its folder, not to the
            // file, so this row checks that the file's own protection is respected.
            QVERIFY(QFile::setPermissions(chemin, QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther));
            break;
        case Cible::Dossier:
            QVERIFY(QDir(dossier.path()).mkdir(QStringLiteral("menu.kel")));
            break;
        case Cible::DansDossierAbsent:
            chemin = dossier.filePath(QStringLiteral("absent/menu.kel"));
            break;
        case Cible::Relative:
            chemin = QStringLiteral("menu.kel");
            break;
        }
        const QString courant = QDir::currentPath();
        // Declared after dossier, so it runs first on leaving, including the early return of a
        // failed QVERIFY: the process is out of the temporary folder before that folder is
        // removed.
        const auto revenir = qScopeGuard([&] { QDir::setCurrent(courant); });
        if (cible == Cible::Relative)
            QVERIFY(QDir::setCurrent(dossier.path()));

        int obtenu = 0;
        try {
            if (copie) {
                // A run's copy, whole or not at all as well.
                Livraison livraison;
                livraison.copier(chemin, source);
                livraison.livrer();
            } else {
                ecrireAtomiquement(chemin, nouveau);
            }
        } catch (const Erreur &erreur) {
            obtenu = erreur.numero();
        }
        QCOMPARE(obtenu, numero);

        // In the Relative row, chemin is still a bare name and resolves because the guard has not
        // yet restored the current folder.
        if (numero == 0)
            QVERIFY(lire(chemin) == nouveau);
        else if (cible == Cible::Existante || cible == Cible::LectureSeule)
            QCOMPARE(lire(chemin), Ancien);
        // Nothing but the target itself: no temporary file left behind, no folder made.
        QCOMPARE(elements(dossier.path()),
                 cible == Cible::DansDossierAbsent ? QStringList() : QStringList{QStringLiteral("menu.kel")});
    }

    void copieDUneSourceAbsente()
    {
        QTemporaryDir dossier;
        const QString chemin = dossier.filePath(QStringLiteral("menu.kel"));
        QVERIFY(ecrire(chemin, Ancien));
        const QString absente = dossier.filePath(QStringLiteral("absente.kel"));
        try {
            // The temporary Livraison is destroyed while the exception unwinds, before the handler
            // runs, so the checks below see the folder after its cleanup.
            Livraison().copier(chemin, absente);
            QFAIL("La copie d'une source absente a réussi.");
        } catch (const Erreur &erreur) {
            QCOMPARE(erreur.numero(), static_cast<int>(Echec::FichierIntrouvable));
            // What was being done, and the name quoted.
            QVERIFY2(erreur.description().contains(QStringLiteral("En lisant %1 : ").arg(citer(absente))),
                     qPrintable(erreur.description()));
        }
        QCOMPARE(lire(chemin), Ancien);
        QCOMPARE(elements(dossier.path()), QStringList{QStringLiteral("menu.kel")});
    }
};

QTEST_GUILESS_MAIN(TestEcritureAtomique)
#include "test_ecriture_atomique.moc"
