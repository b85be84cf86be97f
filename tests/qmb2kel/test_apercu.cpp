// --apercu: the drawing, where it may write, the reduced preview and standard output.

#include "Apercu.h"
#include "Archive.h"
#include "Essai.h"
#include "Lancement.h"
#include "Menu.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdlib>

#include <unistd.h>

class TestApercu : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The preview: the background, each button's frame where its bitmap is cut, its number in the corner.
    void apercu()
    {
        QImage fond(100, 80, QImage::Format_RGB32);
        fond.fill(Qt::darkGray);
        Menu menu;
        menu.DernierBouton = 1;
        menu.Boutons[0] = {10, 20, 30, 20, {}, {}, {}};
        menu.Boutons[1] = {60, 40, 25, 30, {}, {}, {}};
        // Unequal factors: the frame is as tall as the bitmap, not as Btn.ini's height.
        const FacteursEcran facteurs{15.0f, 30.0f};
        const QImage image = dessinerApercu(fond, menu, facteurs);
        QCOMPARE(image.size(), fond.size());
        const QRgb trait = qRgb(255, 255, 0);
        QCOMPARE(image.pixel(39, 25), trait);            // right edge
        QCOMPARE(image.pixel(39, 29), trait);            // bottom right corner: 20 rows high
        QCOMPARE(image.pixel(25, 25), fond.pixel(0, 0)); // inside the button
        QCOMPARE(image.pixel(60, 54), trait);            // second button: 30 rows of Btn.ini make 15
        QCOMPARE(image.pixel(70, 60), fond.pixel(0, 0)); // below it
        QCOMPARE(image.pixel(61, 41), qRgb(0, 0, 0));    // the number's box

        // Through qmb2kel: only the picture is written.
        QTemporaryDir dossier;
        const QString png = dossier.filePath(QStringLiteral("apercu.png"));
        for (const QString &option : {QStringLiteral("--apercu"), QStringLiteral("--preview")}) {
            QFile::remove(png);
            const Execution e = executer({option, png, QStringLiteral(CHEMIN_EXEMPLE)});
            QCOMPARE(e.code, 0);
            QCOMPARE(QDir(dossier.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                     QStringList{QStringLiteral("apercu.png")});
            QCOMPARE(QImage(png).size(), QSize(640, 480));
            QVERIFY(espacesRetires());
        }
    }

    // --apercu never writes over the menu it reads, whatever the name it is given, nor over a file that is
    // not one of its previews unless told to with -f; a preview of its own is replaced.
    void cibleDeLApercu_data()
    {
        QTest::addColumn<QString>("cible");
        QTest::addColumn<bool>("forcer");
        QTest::addColumn<bool>("ecrit");
        QTest::newRow("le menu lui-même") << "menu" << false << false;
        QTest::newRow("le menu lui-même, -f") << "menu" << true << false;
        QTest::newRow("un lien vers le menu, -f") << "lien" << true << false;
        QTest::newRow("un second nom du menu, -f") << "second nom" << true << false;
        QTest::newRow("un autre fichier") << "autre" << false << false;
        QTest::newRow("un autre fichier, -f") << "autre" << true << true;
        QTest::newRow("un aperçu d'avant") << "apercu" << false << true;
    }

    void cibleDeLApercu()
    {
        QFETCH(QString, cible);
        QFETCH(bool, forcer);
        QFETCH(bool, ecrit);
        QTemporaryDir dossier;
        const QString qmb = dossier.filePath(QStringLiteral("m.qmb"));
        ecrireFichier(qmb, menu(QStringLiteral("Vu"), 2));
        QString png = dossier.filePath(QStringLiteral("m.png"));
        if (cible == QStringLiteral("menu"))
            png = qmb;
        else if (cible == QStringLiteral("lien"))
            QVERIFY(QFile::link(qmb, png));
        else if (cible == QStringLiteral("second nom"))
            QCOMPARE(::link(QFile::encodeName(qmb).constData(), QFile::encodeName(png).constData()), 0);
        else if (cible == QStringLiteral("autre"))
            ecrireFichier(png, "une photo de vacances");
        else
            QCOMPARE(executer({QStringLiteral("--apercu"), png, qmb}).code, 0);
        const Arbre avant = arbre(dossier.path());
        QStringList arguments{QStringLiteral("--apercu"), png, qmb};
        if (forcer)
            arguments.prepend(QStringLiteral("-f"));
        const Execution e = executer(arguments);
        QCOMPARE(e.code, ecrit ? 0 : 1);
        if (ecrit) {
            QCOMPARE(QImage(png).size(), QSize(64, 48));
        } else {
            QVERIFY2(e.erreurs.startsWith(QStringLiteral("Erreur n°75 : ")), qPrintable(e.erreurs));
            QCOMPARE(arbre(dossier.path()), avant);
        }
        QVERIFY(espacesRetires());
    }

    // Fitted within N × N, the aspect kept, never enlarged; to a file or, whole, to standard output. Past
    // half the picture's size the background is decoded reduced: it must still look like the preview
    // scaled down by Qt, colours in their place. Compared above the sample's buttons, where no frame or
    // number is drawn at a size of its own.
    void apercuReduit_data()
    {
        QTest::addColumn<int>("taille");
        QTest::addColumn<QSize>("attendue");
        QTest::newRow("256, décodée à 1/2") << 256 << QSize(256, 192);
        QTest::newRow("160, décodée à 1/4") << 160 << QSize(160, 120);
        QTest::newRow("80, décodée à 1/8") << 80 << QSize(80, 60);
        QTest::newRow("40, décodée à 1/8") << 40 << QSize(40, 30);
        QTest::newRow("500, décodée entière") << 500 << QSize(500, 375);
        QTest::newRow("1024, jamais agrandie") << 1024 << QSize(640, 480);
        QTest::newRow("1 pixel") << 1 << QSize(1, 1);
    }

    void apercuReduit()
    {
        QFETCH(int, taille);
        QFETCH(QSize, attendue);
        QTemporaryDir dossier;
        const QString entiere = dossier.filePath(QStringLiteral("entiere.png"));
        QCOMPARE(executer({QStringLiteral("--apercu"), entiere, QStringLiteral(CHEMIN_EXEMPLE)}).code, 0);
        const QString png = dossier.filePath(QStringLiteral("apercu.png"));
        const Execution e = executer({QStringLiteral("--apercu"), png, QStringLiteral("--taille"),
                                      QString::number(taille), QStringLiteral(CHEMIN_EXEMPLE)});
        QCOMPARE(e.code, 0);
        const QImage apercu(png);
        QCOMPARE(apercu.size(), attendue);

        const QImage reference = QImage(entiere)
                                     .scaled(attendue, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                     .convertToFormat(QImage::Format_RGB32);
        const QImage obtenue = apercu.convertToFormat(QImage::Format_RGB32);
        qint64 ecart = 0;
        const int lignes = (attendue.height() + 4) / 5;
        for (int y = 0; y < lignes; ++y)
            for (int x = 0; x < attendue.width(); ++x) {
                const QRgb a = obtenue.pixel(x, y), b = reference.pixel(x, y);
                ecart += std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                         std::abs(qBlue(a) - qBlue(b));
            }
        const double moyen = double(ecart) / (3.0 * attendue.width() * lignes);
        // A preview of a few pixels is all frames and numbers: only its size is judged.
        if (attendue.width() >= 16)
            QVERIFY2(moyen < 12, qPrintable(QString::number(moyen)));

        // The same bytes through standard output, and nothing written beside.
        QProcess qmb2kel;
        qmb2kel.setWorkingDirectory(dossier.path());
        qmb2kel.start(QStringLiteral(CHEMIN_QMB2KEL),
                      {QStringLiteral("--apercu"), QStringLiteral("-"), QStringLiteral("--taille"),
                       QString::number(taille), QStringLiteral(CHEMIN_EXEMPLE)});
        QVERIFY(qmb2kel.waitForFinished(60000));
        QCOMPARE(qmb2kel.exitCode(), 0);
        QFile fichier(png);
        QVERIFY(fichier.open(QIODevice::ReadOnly));
        QCOMPARE(qmb2kel.readAllStandardOutput(), fichier.readAll());
        QCOMPARE(QDir(dossier.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 (QStringList{QStringLiteral("apercu.png"), QStringLiteral("entiere.png")}));
        QVERIFY(espacesRetires());
    }

    // A background cut short is found only once its rows are decoded: standard output still gets nothing,
    // not even the start of a picture.
    void apercuSortieStandardEchec()
    {
        DescriptionMenu description;
        description.taille = QSize(640, 480);
        QList<EntreeArchive> entrees = fabriquerMenu(description).entrees;
        for (EntreeArchive &entree : entrees)
            if (entree.nom == "Main.jpg")
                entree.contenu.chop(entree.contenu.size() / 3);
        QTemporaryDir dossier;
        const QString qmb = dossier.filePath(QStringLiteral("menu.qmb"));
        QFile fichier(qmb);
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        fichier.write(fabriquerArchive(entrees));
        fichier.close();
        const Execution e = executer({QStringLiteral("--apercu"), QStringLiteral("-"),
                                      QStringLiteral("--taille"), QStringLiteral("64"), qmb});
        QCOMPARE(e.code, 1);
        QVERIFY(e.sortie.isEmpty());
        QVERIFY2(e.erreurs.contains(QStringLiteral("tronqué")), qPrintable(e.erreurs));
    }
};

QTEST_MAIN(TestApercu)
#include "test_apercu.moc"
