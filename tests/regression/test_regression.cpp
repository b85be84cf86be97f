// The regression corpus: fuzz/regression/TARGET/ holds each input a fuzz target once found at fault.
// A target aborts on a broken rule, so a fault that comes back fails this test.

#include "Cibles.h"

#include <QDir>
#include <QFile>
#include <QTest>

class TestRegression : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void corpus_data()
    {
        QTest::addColumn<QString>("cible");
        QTest::addColumn<QString>("chemin");
        const QDir racine(QStringLiteral(CORPUS_REGRESSION));
        for (const Cible &cible : cibles()) {
            const QDir dossier(racine.filePath(QLatin1String(cible.nom)));
            for (const QString &nom : dossier.entryList(QDir::Files, QDir::Name))
                QTest::addRow("%s/%s", cible.nom, qPrintable(nom))
                    << QString::fromLatin1(cible.nom) << dossier.filePath(nom);
        }
    }
    void corpus()
    {
        QFETCH(QString, cible);
        QFETCH(QString, chemin);
        QFile fichier(chemin);
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        // Twice, as libFuzzer runs an input again to look for leaks: a run leaves its sandbox as it found
        // it, so the second answers as the first.
        const QByteArray entree = fichier.readAll();
        trouverCible(cible)->executer(entree);
        trouverCible(cible)->executer(entree);
    }
};

QTEST_MAIN(TestRegression)
#include "test_regression.moc"
