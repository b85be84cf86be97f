// Trees removed from open folders: deeper than the system's path limit, with links that lead outside.

#include "fichiers/SuppressionArbre.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// `niveaux` folders one in the other below `racine`, each holding a file, and at the bottom links to
// `dehors`: made from open folders, as no path could name the bottom.
bool creerArbre(const QString &racine, int niveaux, const QString &dehors)
{
    int dossier = ::open(QFile::encodeName(racine).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    for (int n = 0; dossier >= 0 && n < niveaux; ++n) {
        const int fichier = ::openat(dossier, "f", O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        const bool fait = fichier >= 0 && ::close(fichier) == 0 && ::mkdirat(dossier, "dossier", 0755) == 0;
        const int dessous = fait ? ::openat(dossier, "dossier", O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
        ::close(dossier);
        dossier = dessous;
    }
    if (dossier < 0)
        return false;
    const QByteArray cible = QFile::encodeName(dehors);
    const bool liens = ::symlinkat(cible.constData(), dossier, "lien-dossier") == 0 &&
                       ::symlinkat((cible + "/temoin.txt").constData(), dossier, "lien-fichier") == 0;
    ::close(dossier);
    return liens;
}

// Removes `nom` below `dossier` from the folder open on `dossier`.
bool supprimerDans(const QString &dossier, const char *nom)
{
    const int parent = ::open(QFile::encodeName(dossier).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool fait = parent >= 0 && supprimerArbre(parent, nom);
    if (parent >= 0)
        ::close(parent);
    return fait;
}

} // namespace

class TestSuppressionArbre : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void supprimeToutEtRienDAutre_data();
    void supprimeToutEtRienDAutre();
    void absentNEstPasUnEchec();
};

void TestSuppressionArbre::supprimeToutEtRienDAutre_data()
{
    QTest::addColumn<int>("niveaux");
    QTest::newRow("un niveau") << 1;
    // Beyond the folders held open, and beyond PATH_MAX ("dossier/" is 8 bytes).
    QTest::newRow("plus profond que PATH_MAX") << PATH_MAX / 4;
}

void TestSuppressionArbre::supprimeToutEtRienDAutre()
{
    QFETCH(int, niveaux);
    QTemporaryDir bac;
    QVERIFY(bac.isValid());
    const QString dehors = bac.filePath(QStringLiteral("dehors"));
    const QString arbre = bac.filePath(QStringLiteral("arbre"));
    QVERIFY(QDir().mkpath(dehors) && QDir().mkpath(arbre));
    QFile temoin(dehors + QStringLiteral("/temoin.txt"));
    QVERIFY(temoin.open(QIODevice::WriteOnly) && temoin.write("témoin") > 0);
    temoin.close();
    QVERIFY(creerArbre(arbre, niveaux, dehors));

    QVERIFY(supprimerDans(bac.path(), "arbre"));
    QVERIFY(!QFileInfo::exists(arbre));
    QCOMPARE(QDir(dehors).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("temoin.txt")});
}

void TestSuppressionArbre::absentNEstPasUnEchec()
{
    QTemporaryDir bac;
    QVERIFY(supprimerDans(bac.path(), "absent"));
}

QTEST_GUILESS_MAIN(TestSuppressionArbre)
#include "test_suppression_arbre.moc"
