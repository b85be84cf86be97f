// Several menus in one call: the batch's plan, its trees, its summary and its check.

#include "Archive.h"
#include "Essai.h"
#include "Lancement.h"
#include "Menu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

// Runs the converter on batches of generated menus in temporary folders, and compares the exit
// code, both outputs and the files on disk with what is expected. Two tests are table driven: a
// _data slot fills the rows and Qt Test runs the slot of the same name once per row, so the column
// names and types must agree on both sides. The expectations of plusieurs come from the converter
// itself, which first converts the accepted archives one by one into a reference folder. The tree
// test runs the check before the conversion, on the same files, and expects the same failures from
// both.
class TestLot : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each archive given with -o lands where the single form would put it, byte for byte; a refused one
    // leaves the others and the folder of its namesake untouched.
    void plusieurs_data()
    {
        // The archives of a row must be exactly those converted plus those refused: plusieurs
        // walks archives and dossiers side by side and skips the refused names, so a missing or
        // extra folder would shift the pairs.
        QTest::addColumn<QStringList>("archives");
        QTest::addColumn<QByteArrayList>("contenus");
        QTest::addColumn<QStringList>("dossiers"); // of the archives converted, in order
        QTest::addColumn<QString>("refusee");
        QTest::addColumn<int>("numero");
        const QByteArray exemple = lireFichier(QStringLiteral(CHEMIN_EXEMPLE));
        // Three ways to get a folder name: Accueil.qmb gives Accueil, b.tar.qmb loses only its
        // last suffix and gives b.tar, and C, which has no suffix, is kept whole.
        QTest::newRow("tous convertis")
            << QStringList{QStringLiteral("Accueil.qmb"), QStringLiteral("b.tar.qmb"), QStringLiteral("C")}
            << QByteArrayList{exemple, menu(QStringLiteral("Deux"), 2), menu(QStringLiteral("Trois"), 1)}
            << QStringList{QStringLiteral("Accueil"), QStringLiteral("b.tar"), QStringLiteral("C")}
            << QString() << 0;
        // The broken archive sits between two good ones, so a batch that stopped at the first
        // failure would lose c.
        QTest::newRow("un mauvais au milieu")
            << QStringList{QStringLiteral("a.qmb"), QStringLiteral("b.qmb"), QStringLiteral("c.qmb")}
            << QByteArrayList{menu(QStringLiteral("Un"), 1), "pas une archive",
                              menu(QStringLiteral("Trois"), 2)}
            << QStringList{QStringLiteral("a"), QStringLiteral("c")} << QStringLiteral("b.qmb") << 1001;
        // Both x archives would land in a folder x, as the case of the suffix does not matter, so
        // both are refused with 75 and only y is converted. The comma separates the refused names
        // for plusieurs, which splits them again; an archive name holding a comma would break the
        // row.
        QTest::newRow("deux fois le même nom, l'un des deux bon")
            << QStringList{QStringLiteral("un/x.qmb"), QStringLiteral("deux/x.QMB"), QStringLiteral("y.qmb")}
            << QByteArrayList{menu(QStringLiteral("Premier"), 2), menu(QStringLiteral("Second"), 3),
                              menu(QStringLiteral("Trois"), 1)}
            << QStringList{QStringLiteral("y")} << QStringLiteral("un/x.qmb,deux/x.QMB") << 75;
    }

    void plusieurs()
    {
        QFETCH(QStringList, archives);
        QFETCH(QByteArrayList, contenus);
        QFETCH(QStringList, dossiers);
        QFETCH(QString, refusee);
        QFETCH(int, numero);
        QTemporaryDir dossier;
        QStringList chemins;
        for (qsizetype i = 0; i < archives.size(); ++i) {
            chemins << dossier.filePath(archives.at(i));
            // Names such as un/x.qmb need their subfolder before the file can be written.
            QDir().mkpath(QFileInfo(chemins.last()).path());
            ecrireFichier(chemins.last(), contenus.at(i));
        }
        // The single form, archive by archive, into a reference folder.
        const QString reference = dossier.filePath(QStringLiteral("reference"));
        QStringList attendus;
        // An empty refusee must give an empty list and not one empty name, because the size of
        // this list is the number of failures expected below.
        const QStringList refusees = refusee.split(u',', Qt::SkipEmptyParts);
        // i walks the archives and j the folders, and j moves on only after a conversion. With a,
        // b, c and b refused, i=0 pairs a with folder a, i=1 is skipped and i=2 pairs c with j=1.
        for (qsizetype i = 0, j = 0; j < dossiers.size(); ++i) {
            if (refusees.contains(archives.at(i)))
                continue;
            const Execution seul = executer({chemins.at(i), reference + QLatin1Char('/') + dossiers.at(j)});
            QCOMPARE(seul.code, 0);
            // The single form prints the path of its project. Cutting off the reference folder
            // leaves a tail that starts with a slash, ready to be put behind the parent of either
            // batch run.
            attendus << seul.sortie.trimmed().mid(reference.size());
            ++j;
        }

        // One at a time and several at a time: the same bytes, the same lines in the same order.
        for (const QString &taches : {QStringLiteral("1"), QStringLiteral("3")}) {
            // Each job count gets a parent of its own, so the second run does not meet the folders
            // made by the first.
            const QString parent = dossier.filePath(QStringLiteral("parent-j") + taches);
            const Execution e =
                executer(QStringList{QStringLiteral("-j"), taches, QStringLiteral("-o"), parent} + chemins);
            QCOMPARE(e.code, refusee.isEmpty() ? 0 : 1);
            QStringList projets;
            for (const QString &projet : attendus)
                projets << parent + projet;
            QCOMPARE(e.sortie, projets.isEmpty() ? QString() : projets.join(u'\n') + u'\n');
            // The reference holds the accepted archives only, so a file left behind by a refused
            // one would show up as a difference.
            QCOMPARE(arbre(parent), arbre(reference));
            // In a pipe: the summary, then each failed menu, in the order of the arguments.
            QStringList lignes = e.erreurs.split(u'\n', Qt::SkipEmptyParts);
            // takeFirst reads the summary and also removes it, which leaves only the failure lines
            // for the checks below; the emptiness test has to come first, as takeFirst needs an
            // element. arg fills the lowest marker left, so the values follow the numbers and not
            // their place in the text: 3 archives, 2 folders and 1 refusal give "3 menus : 2
            // convertis, 1 en échec."
            QVERIFY2(!lignes.isEmpty() &&
                         lignes.takeFirst().startsWith(
                             QStringLiteral("%1 menus : %2 converti%4, %3 en échec.")
                                 .arg(archives.size())
                                 .arg(dossiers.size())
                                 .arg(refusees.size())
                                 .arg(dossiers.size() > 1 ? QStringLiteral("s") : QString())),
                     qPrintable(e.erreurs));
            QCOMPARE(lignes.size(), refusees.size());
            for (qsizetype i = 0; i < refusees.size(); ++i)
                QVERIFY2(lignes.at(i).startsWith(QStringLiteral("%1 : Erreur n°%2 : ")
                                                     .arg(dossier.filePath(refusees.at(i)))
                                                     .arg(numero)),
                         qPrintable(e.erreurs));
        }
        QVERIFY(espacesRetires());
    }

    // Everything but writing: one line per menu and a summary, exit 1 when one would fail, nothing written
    // anywhere, the workspaces removed.
    void verification_data()
    {
        // verification writes the archives of a row as m0.qmb, m1.qmb and so on, and lignes must
        // follow that order. Each entry is only the start of the expected line, which is why the
        // failures stop after their number.
        QTest::addColumn<QByteArrayList>("contenus");
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<int>("code");
        QTest::newRow("tous bons") << QByteArrayList{menu(QStringLiteral("Un"), 2),
                                                     menu(QStringLiteral("Deux"), 3)}
                                   << QStringList{QStringLiteral("m0.qmb : OK"),
                                                  QStringLiteral("m1.qmb : OK")}
                                   << 0;
        QTest::newRow("pas une archive")
            << QByteArrayList{menu(QStringLiteral("Un"), 2), "pas une archive"}
            << QStringList{QStringLiteral("m0.qmb : OK"), QStringLiteral("m1.qmb : Erreur n°1001 : ")} << 1;
        // PosX=x cannot be read as a number, so the check has to parse the buttons and not merely
        // open the archive.
        QTest::newRow("nombre illisible")
            << QByteArrayList{menu(
                   QStringLiteral("Un"), 1,
                   btnIni({QStringLiteral("[Bouton1]"), QStringLiteral("PosX=x"), QStringLiteral("PosY=1"),
                           QStringLiteral("Width=8"), QStringLiteral("Height=8")}))}
            << QStringList{QStringLiteral("m0.qmb : Erreur n°13 : ")} << 1;
        QTest::newRow("Btn.ini manquant")
            << QByteArrayList{fabriquerArchive({EntreeArchive{"Main.jpg", jpeg(imageMotif(8, 8))}})}
            << QStringList{QStringLiteral("m0.qmb : Erreur n°53 : ")} << 1;
        // Decoded as the conversion decodes it: a picture cut short is refused here too.
        QList<EntreeArchive> coupe = fabriquerMenu(DescriptionMenu{}).entrees;
        // chop removes half of the bytes from the end: a picture of 1001 bytes would keep its
        // first 501. The archive is rebuilt around the shortened entry, and the expected 481, not
        // 1001, shows that the failure comes from the picture and not from the archive.
        for (EntreeArchive &entree : coupe)
            if (entree.nom == "Clic.jpg")
                entree.contenu.chop(entree.contenu.size() / 2);
        QTest::newRow("Clic.jpg tronqué") << QByteArrayList{fabriquerArchive(coupe)}
                                          << QStringList{QStringLiteral("m0.qmb : Erreur n°481 : ")} << 1;
    }

    void verification()
    {
        QFETCH(QByteArrayList, contenus);
        QFETCH(QStringList, lignes);
        QFETCH(int, code);
        QTemporaryDir dossier;
        QStringList archives;
        for (qsizetype i = 0; i < contenus.size(); ++i) {
            archives << dossier.filePath(QStringLiteral("m%1.qmb").arg(i));
            ecrireFichier(archives.last(), contenus.at(i));
        }
        // Taken after the archives are written, so that they belong to the snapshot and a change
        // to them is noticed too.
        const Arbre avant = arbre(dossier.path());
        for (const QString &option : {QStringLiteral("--verifier"), QStringLiteral("--check")}) {
            const Execution e = executer(QStringList{option} + archives);
            QCOMPARE(e.code, code);
            const QStringList lues = e.sortie.split(u'\n', Qt::SkipEmptyParts);
            QCOMPARE(lues.size(), lignes.size());
            // The path of the temporary folder differs from run to run, so it is cut out before
            // comparing. replace works in place and lues is const, hence the QString copy.
            for (qsizetype i = 0; i < lignes.size(); ++i)
                QVERIFY2(
                    QString(lues.at(i)).replace(dossier.path() + u'/', QString()).startsWith(lignes.at(i)),
                    qPrintable(lues.at(i)));
            // The prefix stops at "menu" so that it fits both "1 menu" and "2 menus".
            QVERIFY2(e.erreurs.startsWith(QStringLiteral("%1 menu").arg(lignes.size())),
                     qPrintable(e.erreurs));
            QCOMPARE(arbre(dossier.path()), avant);
            QVERIFY(espacesRetires());
        }
    }

    // A tree in one command: each menu lands at the same place below the parent as below its argument;
    // clashing names, broken menus and a folder that holds another project are named, in order, and the
    // check, on the same tree, names the same menus with the same exit code and writes nothing.
    void arbreEtVerification()
    {
        QTemporaryDir dossier;
        const QString racine = dossier.filePath(QStringLiteral("menus"));
        // Writes one file below racine and makes its folders first. The relative paths given here
        // are the ones that echecsDe gets back from the error lines.
        const auto poser = [&](const QString &chemin, const QByteArray &contenu) {
            QDir().mkpath(QFileInfo(racine + u'/' + chemin).path());
            ecrireFichier(racine + u'/' + chemin, contenu);
        };
        QList<EntreeArchive> coupe = fabriquerMenu(DescriptionMenu{}).entrees;
        for (EntreeArchive &entree : coupe)
            if (entree.nom == "Clic.jpg")
                entree.contenu.chop(entree.contenu.size() / 3);
        // Nine menus are laid out: a, two in c1, three in c2, two in c3 and one in c4. Four
        // convert and five fail, so a menu added here changes both summaries, the failure list or
        // the printed projects, and the line count of the report.
        poser(QStringLiteral("a.qmb"), menu(QStringLiteral("Racine"), 1));
        poser(QStringLiteral("c1/accueil.qmb"), menu(QStringLiteral("Un"), 2));
        poser(QStringLiteral("c1/sous/fin.QMB"), menu(QStringLiteral("Fin"), 1));
        poser(QStringLiteral("c2/accueil.qmb"), menu(QStringLiteral("Deux"), 2));
        poser(QStringLiteral("c2/casse.qmb"), "pas une archive");
        poser(QStringLiteral("c2/coupe.qmb"), fabriquerArchive(coupe));
        // These two names differ by case only and are both expected to fail. The test needs a file
        // system that keeps them apart; elsewhere the second file would replace the first and the
        // count would drop to eight.
        poser(QStringLiteral("c3/x.qmb"), menu(QStringLiteral("X"), 1));
        poser(QStringLiteral("c3/X.QMB"), menu(QStringLiteral("Xbis"), 1));
        poser(QStringLiteral("c4/pris.qmb"), menu(QStringLiteral("Pris"), 1));
        poser(QStringLiteral("c4/notes.txt"), "pas un menu");
        // Following this link would find the two menus of c1 again and raise the count from nine
        // to eleven.
        QVERIFY(QFile::link(racine + QStringLiteral("/c1"), racine + QStringLiteral("/lien")));
        const QString parent = dossier.filePath(QStringLiteral("parent"));
        QDir().mkpath(parent + QStringLiteral("/c4/pris"));
        // The folder meant for c4/pris.qmb already holds a project under another name, so that
        // menu must be refused and Autre.kel left in place.
        ecrireFichier(parent + QStringLiteral("/c4/pris/Autre.kel"), "un autre projet");
        const QString rapport = dossier.filePath(QStringLiteral("rapport.csv"));
        // The order is that of the paths, with capitals ahead of small letters, hence X.QMB before
        // x.qmb.
        const QStringList echecs = {
            QStringLiteral("c2/casse.qmb : Erreur n°1001 : "),
            QStringLiteral("c2/coupe.qmb : Erreur n°481 : "), QStringLiteral("c3/X.QMB : Erreur n°75 : "),
            QStringLiteral("c3/x.qmb : Erreur n°75 : "), QStringLiteral("c4/pris.qmb : Erreur n°75 : ")};
        // Drops the summary, then cuts each line just after its error number. The search starts at
        // numero + 3 to step over the " : " in front of "Erreur", so "c3/x.qmb : Erreur n°75 : "
        // is what remains of that menu's line once racine is removed. The error output must hold
        // at least one line, as removeFirst needs one.
        const auto echecsDe = [&](const Execution &e) {
            QStringList lignes = e.erreurs.split(u'\n', Qt::SkipEmptyParts);
            lignes.removeFirst();
            QStringList debuts;
            for (const QString &ligne : lignes) {
                const qsizetype numero = ligne.indexOf(QStringLiteral(" : Erreur n°"));
                debuts
                    << ligne.left(ligne.indexOf(QStringLiteral(" : "), numero + 3) + 3).remove(racine + u'/');
            }
            return debuts;
        };

        const Arbre avant = arbre(dossier.path());
        // The check goes first because the conversion fills the parent. It gets the same -o, since
        // the clash in c4/pris depends on what the parent already holds.
        const Execution verification =
            executer({QStringLiteral("--verifier"), QStringLiteral("-r"), QStringLiteral("-j2"),
                      QStringLiteral("-o"), parent, racine});
        QCOMPARE(verification.code, 1);
        QCOMPARE(echecsDe(verification), echecs);
        QVERIFY2(
            verification.erreurs.startsWith(QStringLiteral("9 menus vérifiés : 4 convertibles, 5 en échec.")),
            qPrintable(verification.erreurs));
        QCOMPARE(arbre(dossier.path()), avant);

        const Execution e =
            executer({QStringLiteral("-r"), QStringLiteral("--jobs=2"), QStringLiteral("--rapport"), rapport,
                      QStringLiteral("-o"), parent, racine});
        QCOMPARE(e.code, verification.code);
        QCOMPARE(echecsDe(e), echecs);
        QVERIFY2(e.erreurs.startsWith(QStringLiteral("9 menus : 4 convertis, 5 en échec.")),
                 qPrintable(e.erreurs));
        QCOMPARE(e.sortie, QStringList({parent + QStringLiteral("/a/Racine.kel"),
                                        parent + QStringLiteral("/c1/accueil/Un.kel"),
                                        parent + QStringLiteral("/c1/sous/fin/Fin.kel"),
                                        parent + QStringLiteral("/c2/accueil/Deux.kel")})
                                   .join(u'\n') +
                               u'\n');
        // Both menus of c3 are refused, so not even their common folder may appear.
        QVERIFY(!QFileInfo::exists(parent + QStringLiteral("/c3")));
        QVERIFY(!QFileInfo::exists(parent + QStringLiteral("/lien")));
        QCOMPARE(QDir(parent + QStringLiteral("/c4/pris")).entryList(QDir::Files),
                 QStringList{QStringLiteral("Autre.kel")});
        const QList<QByteArray> lignes = lireFichier(rapport).split('\n');
        // One heading, nine menus, and the empty piece that split gives after the last newline.
        QCOMPARE(lignes.size(), 1 + 9 + 1);
        // Index 0 is the heading and 1 is a.qmb, which puts c1/accueil.qmb at 2.
        QVERIFY(lignes.at(2).startsWith(racine.toUtf8() + "/c1/accueil.qmb,converti,"));
        QVERIFY(espacesRetires());
    }

    // Batch hygiene: a parent that cannot be made is said once, for the run and for its check; the same
    // file twice is a warning and one conversion.
    void hygieneDuLot()
    {
        QTemporaryDir dossier;
        const QString qmb = dossier.filePath(QStringLiteral("m.qmb"));
        ecrireFichier(qmb, menu(QStringLiteral("M"), 1));
        const QString autre = dossier.filePath(QStringLiteral("n.qmb"));
        ecrireFichier(autre, menu(QStringLiteral("N"), 1));
        ecrireFichier(dossier.filePath(QStringLiteral("fichier")), "pas un dossier");
        // fichier is a plain file, so no folder can be made below it.
        const QString impossible = dossier.filePath(QStringLiteral("fichier/parent"));
        for (const QStringList &mode : {QStringList(), QStringList{QStringLiteral("--verifier")}}) {
            const Execution e = executer(mode + QStringList{QStringLiteral("-o"), impossible, qmb, autre});
            QCOMPARE(e.code, 1);
            // Two menus are given and still a single line is allowed: the failure of the parent is
            // not repeated for each menu, and no summary follows it.
            QCOMPARE(e.erreurs.count(u'\n'), 1);
            QVERIFY2(e.erreurs.startsWith(QStringLiteral("Erreur n°76 : ")) &&
                         e.erreurs.contains(QStringLiteral("n'est pas un dossier")),
                     qPrintable(e.erreurs));
        }

        const QString parent = dossier.filePath(QStringLiteral("parent"));
        // The second path reaches the same file through /./, so comparing the arguments as typed
        // would miss the repeat. A repeat is counted apart and leaves the exit code at 0, whereas
        // two different files that claim one folder are both refused in plusieurs.
        const Execution e =
            executer({QStringLiteral("-o"), parent, qmb, dossier.path() + QStringLiteral("/./m.qmb")});
        QCOMPARE(e.code, 0);
        QCOMPARE(e.sortie, parent + QStringLiteral("/m/M.kel\n"));
        QVERIFY2(e.erreurs.contains(QStringLiteral("Attention : ")) &&
                     e.erreurs.contains(QStringLiteral("1 converti, 0 en échec, 1 donné deux fois")),
                 qPrintable(e.erreurs));
    }
};

// Supplies the main function that runs the slots. As the class is declared in a .cpp file, the
// code that moc generates for it is included below, after the declaration it needs.
QTEST_MAIN(TestLot)
#include "test_lot.moc"
