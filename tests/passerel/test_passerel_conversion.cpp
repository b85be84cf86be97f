// Passerel's two conversions end to end, through the real components registered in the private
// configuration folder: the folders made, the boxes shown, KEL started (a stand-in) or not.

#include "Appel.h"
#include "Banc.h"
#include "DialogueFichier.h"
#include "Essai.h"
#include "Form1.h"
#include "ListeDossiers.h"
#include "PanneauDossiers.h"
#include "ecran/FacteursEcran.h"
#include "fichiers/NomsLocaux.h"

#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// Drives the real window through its text boxes and buttons, then compares three traces: the
// folders left on disk, the boxes recorded instead of shown, and the paths the fake KEL received.
// initTestCase builds one sandbox for the run, and init puts back the registrations, the temporary
// folder and KEL before each test and data row, so a test may spoil them. A test changes KEL's
// settings first, then creates the box recorder, then opens the window. The output folder is not
// emptied between tests, so each project made there needs a name of its own.
const QString Reussite = QStringLiteral("Conversion effectuée avec succès !");

// Hidden entries count, so a forgotten dot file makes a comparison fail. A missing folder gives
// the same empty list as an empty one, so a caller that must tell them apart also checks that the
// folder exists. QDir sorts by name by default, which lets two listings be compared directly.
QStringList contenu(const QString &dossier)
{
    return QDir(dossier).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Replaces the whole text at once, without focus or key events; textChanged is still emitted,
// which textesVidesCompletes relies on.
void taper(const Passerel::Form1 &fenetre, const char *nom, const QString &texte)
{
    controle<QLineEdit>(fenetre, nom)->setText(texte);
}

// click() runs the connected slots before it returns, so results can be checked on the next line.
// On a disabled button it does nothing: a test that presses Command5 therefore needs KEL's
// settings in place.
void cliquer(const Passerel::Form1 &fenetre, const char *nom)
{
    controle<QPushButton>(fenetre, nom)->click();
}

} // namespace

// Members are destroyed in reverse order, so the fake KEL goes before m_bac, which deletes the
// sandbox that holds its folder.
class TestPasserelConversion : public QObject
{
    Q_OBJECT

    QTemporaryDir m_bac;
    // The menu to convert, the folder TMPDIR points to, and the parent folder of the projects made
    // with Command6.
    QString m_qmb, m_tmp, m_sorties;
    // Optional because it can only be built once the sandbox path is known, and is built afresh by
    // init.
    std::optional<KelFactice> m_kel;

    // Built after KEL.ini, which the window reads once at load. Active, as under a user's hand, so that
    // the library finds its caller's window.
    static std::unique_ptr<Passerel::Form1> ouvrir()
    {
        auto fenetre = std::make_unique<Passerel::Form1>();
        fenetre->show();
        // A window that stays inactive only logs a warning and the test goes on; a later mismatch
        // on a box's owner may come from there.
        if (!QTest::qWaitForWindowActive(fenetre.get()))
            qWarning("the window was not activated");
        return fenetre;
    }

    // The folders the "Open with KEL" button made in the temporary folder.
    QStringList dossiersTmpexe() const
    {
        // Matches on the ending alone, so it also returns the folders that
        // deuxClicsDansLaMemeSeconde makes itself.
        return QDir(m_tmp).entryList({QStringLiteral("*tmpexe")}, QDir::Dirs | QDir::NoDotAndDotDot);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // 15 twips per pixel is the ratio at 96 dpi (1440 / 96), imposed before any window exists
        // so that the layout does not depend on the screen running the test.
        FacteursEcran::imposer(FacteursEcran{15, 15});
        // The folder panel slides open with a pause after each step; an empty pause lets
        // nomsNonUtf8 open it without waiting.
        Passerel::PanneauDossiers::installerPause([](std::chrono::milliseconds) {});
        // The path holds blanks, an accent and an apostrophe, so each conversion of this menu also
        // checks that such a path gets through whole.
        m_qmb = m_bac.filePath(QStringLiteral("menus à convertir/Menu d'accueil.qmb"));
        QVERIFY(QDir().mkpath(QFileInfo(m_qmb).path()));
        ecrireMenu(m_qmb);
        m_sorties = m_bac.filePath(QStringLiteral("mes projets"));
        QVERIFY(QDir().mkpath(m_sorties));
        // Blanks everywhere a path is passed on: the temporary folder and KEL's folder.
        m_tmp = m_bac.filePath(QStringLiteral("dossier temporaire"));
    }
    void init()
    {
        // Repeated before each test because the row "bibliothèque non inscrite" of echecs
        // unregisters this component; without it the tests that follow would fail too.
        QCOMPARE(appelerExport(CHEMIN_CONVERGO, "DllRegisterServer"), 0);
        QCOMPARE(appelerExport(CHEMIN_DESARCHIVEUR, "DllRegisterServer"), 0);
        // removeRecursively also returns true when the folder does not exist, which is the case
        // the first time.
        QVERIFY(QDir(m_tmp).removeRecursively() && QDir().mkpath(m_tmp));
        // The user's alone: used as it is.
        QVERIFY(QFile::setPermissions(m_tmp, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        qputenv("TMPDIR", QFile::encodeName(m_tmp));
        const QString dossierKel = m_bac.filePath(QStringLiteral("Mes programmes/KEL II"));
        QVERIFY(QDir(dossierKel).removeRecursively());
        // emplace destroys the previous test's fake before building the new one. Its folder was
        // deleted just above, journal included, so the starts are counted from zero in each test.
        m_kel.emplace(dossierKel);
        ecrireReglagesKEL(m_kel->dossier(), QStringLiteral("kel"));
    }

    void ouvrirAvecKEL()
    {
        BoiteEnregistree boite;
        const auto fenetre = ouvrir();
        taper(*fenetre, "Text1", m_qmb);
        cliquer(*fenetre, "Command5");
        // Success is silent on this path: KEL opens at once, whereas Command6 reports in a box and
        // asks first.
        QVERIFY(boite.demandes.isEmpty());
        const QStringList dossiers = dossiersTmpexe();
        QCOMPARE(dossiers.size(), 1);
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+tmpexe$")).match(dossiers[0]).hasMatch());
        // The user's alone, like the library's workspace.
        const QFile::Permissions autres = QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        // The mask keeps the six group and other bits, and the result must be zero: 0700 passes,
        // 0750 fails. The owner's own bits are not compared.
        QCOMPARE(QFileInfo(m_tmp + u'/' + dossiers[0]).permissions() & autres, QFile::Permissions());
        QCOMPARE(contenu(m_tmp), dossiers); // the library's workspace is gone
        const QString projet = m_tmp + u'/' + dossiers[0] + QStringLiteral("/Menu.kel");
        QVERIFY(QFile::exists(projet));
        // A list of exactly one element: the path, blanks included, reached KEL as a single
        // argument.
        QCOMPARE(m_kel->appels(1), QStringList{projet});
    }

    // The library tells why itself, in a box of the window; Passerel adds nothing and starts nothing. The
    // folder it made stays, empty: the window never removes a folder.
    void texte1Vide()
    {
        BoiteEnregistree boite;
        const auto fenetre = ouvrir();
        cliquer(*fenetre, "Command5");
        QCOMPARE(boite.demandes.size(), 1);
        QCOMPARE(boite.demandes[0].titre, QStringLiteral("Erreur !"));
        QCOMPARE(boite.demandes[0].proprietaire, fenetre.get());
        const QStringList dossiers = dossiersTmpexe();
        QCOMPARE(dossiers.size(), 1);
        // The folder is listed as well as counted, which shows that the refused conversion left
        // nothing inside, not even a hidden file.
        QCOMPARE(contenu(m_tmp + u'/' + dossiers[0]), QStringList());
        QCOMPARE(m_kel->appels(0), QStringList());
    }

    void deuxClicsDansLaMemeSeconde()
    {
        BoiteEnregistree boite;
        const auto fenetre = ouvrir();
        taper(*fenetre, "Text1", m_qmb);
        cliquer(*fenetre, "Command5");
        QCOMPARE(dossiersTmpexe().size(), 1);
        const QString premier = dossiersTmpexe()[0];
        // Kept so that the end of the test can show the second click left the first project's
        // files as they were.
        const QStringList projetPremier = contenu(m_tmp + u'/' + premier);

        // Whichever second the next click lands in, its folder is already there, as after a click in
        // the same second.
        const int maintenant = QTime::currentTime().msecsSinceStartOfDay() / 1000;
        // Folder names are the second of the day followed by "tmpexe": 01:02:03 gives 3723tmpexe.
        // Three seconds are covered, so the second click must come within them. The modulo handles
        // midnight: from 86399 the names use 86399, 0 and 1. mkdir's result is ignored, since the
        // first click's folder may already bear one of these names.
        for (int s = maintenant; s < maintenant + 3; ++s)
            QDir(m_tmp).mkdir(QString::number(s % 86400) + QStringLiteral("tmpexe"));
        // Taken after the loop, so that the later comparison shows the second click neither added
        // nor removed a folder.
        const QStringList avant = dossiersTmpexe();
        cliquer(*fenetre, "Command5");

        QCOMPARE(boite.demandes.size(), 1);
        QCOMPARE(boite.demandes[0].titre, QStringLiteral("Erreur n°75"));
        QCOMPARE(boite.demandes[0].icone, Icone::Erreur);
        QCOMPARE(dossiersTmpexe(), avant);
        // The folders made by the loop must still be empty: a click that meets an existing folder
        // must not convert into it.
        for (const QString &dossier : avant)
            QCOMPARE(contenu(m_tmp + u'/' + dossier), dossier == premier ? projetPremier : QStringList());
        // One start in all, for the first project: the refused click did not launch KEL again.
        QCOMPARE(m_kel->appels(1), QStringList{m_tmp + u'/' + premier + QStringLiteral("/Menu.kel")});
    }

    void convertirDansUnDossier_data()
    {
        QTest::addColumn<bool>("kelDetecte");
        QTest::addColumn<Reponse>("reponse");
        QTest::addColumn<bool>("lance");
        QTest::newRow("oui") << true << Reponse::Oui << true;
        QTest::newRow("non") << true << Reponse::Non << false;
        QTest::newRow("sans KEL") << false << Reponse::Ok << false;
    }
    void convertirDansUnDossier()
    {
        QFETCH(bool, kelDetecte);
        QFETCH(Reponse, reponse);
        QFETCH(bool, lance);
        // With both settings empty KEL counts as not detected. This has to come before ouvrir,
        // because the window will not read the file again.
        if (!kelDetecte)
            ecrireReglagesKEL({}, {});
        BoiteEnregistree boite;
        boite.reponse = reponse;
        const auto fenetre = ouvrir();
        // What a shell would take apart stays in the one argument KEL gets.
        const QString nom =
            QStringLiteral("Projet l'été $HOME; & ") + QString::fromUtf8(QTest::currentDataTag());
        // The name ends with the row's tag, so the three rows make three different folders in the
        // shared output folder; with one name, the second row would meet the "existe déjà" error.
        taper(*fenetre, "Text2", m_qmb);
        taper(*fenetre, "Text3", m_sorties);
        taper(*fenetre, "Text4", nom);
        cliquer(*fenetre, "Command6");

        // The window completes the box itself: the path was typed without a final slash and now
        // shows one.
        QCOMPARE(controle<QLineEdit>(*fenetre, "Text3")->text(), m_sorties + u'/');
        const QString projet = m_sorties + u'/' + nom + QStringLiteral("/Menu.kel");
        QVERIFY(QFile::exists(projet));
        QCOMPARE(boite.demandes.size(), 1);
        const DemandeMessage &demande = boite.demandes[0];
        QCOMPARE(demande.titre, Passerel::Form1::Titre);
        // The conversion window has closed and nothing is active: the box is given its window.
        QCOMPARE(demande.proprietaire, fenetre.get());
        // One box carries both the news and the question. When KEL is absent there is nothing to
        // offer, so the text stops after the success and OK is the only button.
        if (kelDetecte) {
            QCOMPARE(demande.texte, Reussite + QStringLiteral("\n\nOuvrir le projet ?"));
            QCOMPARE(demande.icone, Icone::Question);
            QCOMPARE(demande.boutons, Boutons::OuiNon);
            QCOMPARE(demande.parDefaut, Reponse::Oui);
        } else {
            QCOMPARE(demande.texte, Reussite);
            QCOMPARE(demande.icone, Icone::Information);
            QCOMPARE(demande.boutons, Boutons::Ok);
        }
        // Only the row "oui" expects a start; "non" shows that a detected KEL is left alone when
        // the user declines.
        QCOMPARE(m_kel->appels(lance ? 1 : 0), lance ? QStringList{projet} : QStringList());
    }

    // Each row gives the state to prepare, then the box and the folder expected. An empty project
    // name is replaced in echecs by "Échec " and the row's tag.
    void echecs_data()
    {
        QTest::addColumn<QString>("texte3");
        QTest::addColumn<QString>("nom");
        QTest::addColumn<bool>("existant");
        QTest::addColumn<bool>("inscrit");
        QTest::addColumn<QString>("qmb"); // empty: the menu of the test
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QString>("cause"); // a part of the message
        QTest::addColumn<bool>("resteLa");  // the project folder afterwards
        QTest::addColumn<QStringList>("contenuFinal");
        const QString absent = m_bac.filePath(QStringLiteral("absent"));
        const QString protege = m_bac.filePath(QStringLiteral("protégé"));
        // The expected message contains "Échec dossier existant", which echecs builds from this
        // row's tag: renaming the row means changing the message too. The file "temoin" must still
        // be there afterwards, alone.
        QTest::newRow("dossier existant")
            << m_sorties << QString() << true << true << QString() << QStringLiteral("Erreur n°75")
            << QStringLiteral(
                   "Le dossier du projet « %1/Échec dossier existant » existe déjà : c'est peut-être "
                   "celui d'une conversion qui a échoué. Choisissez un autre nom de projet, ou "
                   "supprimez ce dossier avant de valider à nouveau.")
                   .arg(m_sorties)
            << true << QStringList{QStringLiteral("temoin")};
        QTest::newRow("parent absent")
            << absent << QString() << false << true << QString() << QStringLiteral("Erreur n°76")
            << QStringLiteral("En créant un dossier dans « %1 » : il est introuvable.").arg(absent) << false
            << QStringList();
        QTest::newRow("parent protégé")
            << protege << QString() << false << true << QString() << QStringLiteral("Erreur n°70")
            << QStringLiteral("En créant un dossier dans « %1 » : permission refusée.").arg(protege) << false
            << QStringList();
        // The slash would make "deux" a subfolder of "un"; the name is refused before anything is
        // created, so no folder is expected.
        QTest::newRow("nom avec barre")
            << m_sorties << QStringLiteral("un/deux") << false << true << QString()
            << QStringLiteral("Erreur n°52") << QStringLiteral("« un/deux » ne peut pas contenir « / »")
            << false << QStringList();
        // The folder made for the project stays, empty: the window never removes a folder.
        QTest::newRow("bibliothèque non inscrite")
            << m_sorties << QString() << false << false << QString() << QStringLiteral("Erreur n°429")
            << QStringLiteral("inscrite") << true << QStringList();
        // The project folder is created before the library reads the menu, so a refused menu
        // leaves it behind, empty.
        QTest::newRow("menu refusé") << m_sorties << QString() << false << true
                                     << m_bac.filePath(QStringLiteral("pas un menu.qmb"))
                                     << QStringLiteral("Erreur !") << QStringLiteral("archive") << true
                                     << QStringList();
    }
    void echecs()
    {
        QFETCH(QString, texte3);
        QFETCH(QString, nom);
        QFETCH(bool, existant);
        QFETCH(bool, inscrit);
        QFETCH(QString, qmb);
        QFETCH(QString, titre);
        QFETCH(QString, cause);
        QFETCH(bool, resteLa);
        QFETCH(QStringList, contenuFinal);
        if (nom.isEmpty())
            nom = QStringLiteral("Échec ") + QString::fromUtf8(QTest::currentDataTag());
        const QString dossier = texte3 + u'/' + nom;
        if (existant) {
            QVERIFY(QDir().mkdir(dossier));
            ecrireFichier(dossier + QStringLiteral("/temoin"), "x");
        }
        // Recognised by the end of the path, so the folder name given in echecs_data and this text
        // must change together.
        if (texte3.endsWith(QStringLiteral("protégé"))) {
            if (geteuid() == 0)
                QSKIP("root may write in any folder");
            QVERIFY(QDir().mkpath(texte3));
            // Read and execute without write: the folder can be entered and listed, but nothing
            // can be created in it. It stays empty, so the sandbox can still be deleted at the
            // end.
            QVERIFY(QFile::setPermissions(texte3, QFile::ReadOwner | QFile::ExeOwner));
        }
        if (qmb.isEmpty())
            qmb = m_qmb;
        else
            ecrireFichier(qmb, "pas une archive");
        if (!inscrit)
            QCOMPARE(appelerExport(CHEMIN_CONVERGO, "DllUnregisterServer"), 0);
        BoiteEnregistree boite;
        const auto fenetre = ouvrir();
        taper(*fenetre, "Text2", qmb);
        taper(*fenetre, "Text3", texte3);
        taper(*fenetre, "Text4", nom);
        cliquer(*fenetre, "Command6");

        QCOMPARE(boite.demandes.size(), 1);
        QCOMPARE(boite.demandes[0].titre, titre);
        QCOMPARE(boite.demandes[0].icone, Icone::Erreur);
        QCOMPARE(boite.demandes[0].proprietaire, fenetre.get());
        QVERIFY2(boite.demandes[0].texte.contains(cause), qPrintable(boite.demandes[0].texte));
        // Checked apart from the content, because contenu gives an empty list for a missing folder
        // too.
        QCOMPARE(QFileInfo(dossier).isDir(), resteLa);
        QCOMPARE(contenu(dossier), contenuFinal);
        QCOMPARE(m_kel->appels(0), QStringList());
    }

    // Empty boxes become "/" and "Sans nom". The folder "/Sans nom/" must never be made, even by root:
    // the moment the output box turns "/", the test points it into the sandbox, so the creation that
    // follows lands there.
    void textesVidesCompletes()
    {
        const QString secours = m_bac.filePath(QStringLiteral("secours/"));
        QVERIFY(QDir().mkpath(secours));
        // The machine may already have such a folder; comparing before and after shows only what
        // this test changed.
        const bool racinePrise = QFileInfo::exists(QStringLiteral("/Sans nom"));
        BoiteEnregistree boite;
        boite.reponse = Reponse::Non;
        const auto fenetre = ouvrir();
        auto *text3 = controle<QLineEdit>(*fenetre, "Text3");
        QStringList vus;
        // setText inside the slot emits textChanged again before the first call returns, so the
        // redirection is complete before the window goes on to create the folder. The slot runs
        // twice: once for "/", once for the sandbox path, which does not match and ends the chain.
        connect(text3, &QLineEdit::textChanged, this, [&](const QString &texte) {
            vus.append(texte);
            if (texte == QStringLiteral("/"))
                text3->setText(secours);
        });
        taper(*fenetre, "Text2", m_qmb);
        taper(*fenetre, "Text4", QString());
        cliquer(*fenetre, "Command6");

        // Exactly two values: the sandbox path already ends with a slash, so the window had
        // nothing more to add.
        QCOMPARE(vus, (QStringList{QStringLiteral("/"), secours}));
        QCOMPARE(controle<QLineEdit>(*fenetre, "Text4")->text(), QStringLiteral("Sans nom"));
        QCOMPARE(QFileInfo::exists(QStringLiteral("/Sans nom")), racinePrise);
        QVERIFY(QFile::exists(secours + QStringLiteral("Sans nom/Menu.kel")));
    }

    // KEL's program gone since it was detected: a second box says so, after the success.
    void kelIntrouvable()
    {
        // The folder is real but holds no program called "parti". Detection relies on the settings
        // alone, so the window still offers to open the project.
        ecrireReglagesKEL(m_kel->dossier(), QStringLiteral("parti"));
        BoiteEnregistree boite;
        boite.reponse = Reponse::Oui;
        const auto fenetre = ouvrir();
        taper(*fenetre, "Text2", m_qmb);
        taper(*fenetre, "Text3", m_sorties);
        taper(*fenetre, "Text4", QStringLiteral("KEL parti"));
        cliquer(*fenetre, "Command6");
        QCOMPARE(boite.demandes.size(), 2);
        QCOMPARE(boite.demandes[1].icone, Icone::Erreur);
        QVERIFY2(boite.demandes[1].texte.contains(QStringLiteral("En lançant KEL")) &&
                     boite.demandes[1].texte.contains(QStringLiteral("il est introuvable")),
                 qPrintable(boite.demandes[1].texte));
    }

    // The project made through the window and the one made by the command line are the same bytes.
    void memesOctetsQueQmb2kel()
    {
        // Without KEL the only box is the plain success, so no question has to be answered and
        // nothing is started.
        ecrireReglagesKEL({}, {});
        BoiteEnregistree boite;
        const auto fenetre = ouvrir();
        taper(*fenetre, "Text2", m_qmb);
        taper(*fenetre, "Text3", m_sorties);
        taper(*fenetre, "Text4", QStringLiteral("Par Passerel"));
        cliquer(*fenetre, "Command6");
        QCOMPARE(boite.demandes.size(), 1);
        QCOMPARE(boite.demandes[0].icone, Icone::Information);

        const QString parPasserel = m_sorties + QStringLiteral("/Par Passerel");
        const QString parQmb2kel = m_sorties + QStringLiteral("/Par qmb2kel");
        QProcess qmb2kel;
        qmb2kel.start(QString::fromUtf8(CHEMIN_QMB2KEL), {m_qmb, parQmb2kel});
        // Also false when the program could not be started at all, so a wrong path fails here
        // rather than at the exit code.
        QVERIFY(qmb2kel.waitForFinished(60000));
        QCOMPARE(qmb2kel.exitCode(), 0);

        const QStringList fichiers = contenu(parPasserel);
        // These two names guard the comparison that follows: two empty folders would also be
        // equal.
        QVERIFY(fichiers.contains(QStringLiteral("Menu.kel")));
        QVERIFY(fichiers.contains(QStringLiteral("Bouton0_normal.bmp")));
        QCOMPARE(contenu(parQmb2kel), fichiers);
        for (const QString &fichier : fichiers)
            QVERIFY2(lireFichier(parPasserel + u'/' + fichier) == lireFichier(parQmb2kel + u'/' + fichier),
                     qPrintable(fichier));
    }
    // "passerel caf\xE9.qmb" from a file manager, or the same file picked in Qt's dialog: the name shows
    // escaped in its box, the folder panel lists and opens a folder named by such bytes, and the project
    // lands under exactly those bytes.
    void nomsNonUtf8()
    {
        BoiteEnregistree boite;
        boite.reponse = Reponse::Oui;
        // Paths are kept as bytes from here on. The lone byte E9 is not valid UTF-8, and a trip
        // through QString would replace it.
        const QByteArray racine = QFile::encodeName(m_bac.filePath(QStringLiteral("octets")));
        QVERIFY(QDir().mkpath(QFile::decodeName(racine)));
        // Qt's removal would not find such names again.
        const auto nettoyage = qScopeGuard([&] { std::filesystem::remove_all(racine.toStdString()); });
        ecrireMenu(QFile::decodeName(racine + "/menu.qmb"));
        // The menu is first written under a plain name, then renamed with the C function, which
        // takes the bytes as they are. In these literals a hex escape swallows any hex digit that
        // follows it, so E9 must be followed by a character such as a dot or a slash, or end the
        // literal.
        QCOMPARE(std::rename((racine + "/menu.qmb").constData(), (racine + "/caf\xE9.qmb").constData()), 0);
        QCOMPARE(::mkdir((racine + "/d\xE9").constData(), 0700), 0);
        QByteArray programme("passerel"), argument(racine + "/caf\xE9.qmb");
        // argv points into the two byte arrays, which must outlive it. The count passed below is
        // 2: the closing null is not an argument.
        char *argv[] = {programme.data(), argument.data(), nullptr};
        const Appel appel = lireAppel(2, argv);
        QCOMPARE(appel.quoi, Appel::Quoi::Fenetre);

        const auto fenetre = ouvrir();
        fenetre->proposerFichier(appel.fichier);
        // The box shows four plain characters, a backslash, x, E and 9, in place of the single
        // byte.
        QCOMPARE(controle<QLineEdit>(*fenetre, "Text2")->text(),
                 QFile::decodeName(racine) + QStringLiteral("/caf\\xE9.qmb"));
        // Picked again in Qt's dialog, which reads the byte as U+FFFD: the conversion below starts from it.
        controle<QLineEdit>(*fenetre, "Text2")->clear();
        DialogueFichier::installer([&](QWidget *, const QString &, const QString &, const QString &) {
            return QString::fromUtf8(racine + "/caf\xE9.qmb");
        });
        // Declared as a guard because a failed QCOMPARE returns from the test at once; the
        // installed function refers to the local racine and must not remain after it.
        const auto sansDialogue = qScopeGuard([] { DialogueFichier::installer({}); });
        QTest::mouseClick(controle<QPushButton>(*fenetre, "Command2"), Qt::LeftButton);
        QCOMPARE(controle<QLineEdit>(*fenetre, "Text2")->text(),
                 QFile::decodeName(racine) + QStringLiteral("/caf\\xE9.qmb"));
        QTest::mouseClick(controle<QPushButton>(*fenetre, "Command3"), Qt::LeftButton);
        auto *dossiers = controle<ListeDossiers>(*fenetre, "Dir1");
        QVERIFY(dossiers->setChemin(QFile::decodeName(racine)));
        const QList<QListWidgetItem *> lignes =
            dossiers->findItems(QStringLiteral("d\\xE9"), Qt::MatchExactly);
        QCOMPARE(lignes.size(), 1);
        // Item views receive the mouse on their viewport, and visualItemRect uses its coordinates.
        // The click selects the line; the Return key that follows opens the folder.
        QTest::mouseClick(dossiers->viewport(), Qt::LeftButton, {},
                          dossiers->visualItemRect(lignes[0]).center());
        QTest::keyClick(dossiers, Qt::Key_Return);
        // The path held by the list turns back into the original bytes, so the escaped form is
        // only what is displayed.
        QCOMPARE(octetsDuNom(dossiers->chemin()), racine + "/d\xE9");
        QTest::mouseClick(controle<QPushButton>(*fenetre, "Command7"), Qt::LeftButton);
        QCOMPARE(controle<QLineEdit>(*fenetre, "Text3")->text(),
                 QFile::decodeName(racine) + QStringLiteral("/d\\xE9"));
        auto *nom = controle<QLineEdit>(*fenetre, "Text4");
        QTest::mouseClick(nom, Qt::LeftButton);
        // Selects whatever the name box holds, so that the typed name replaces it instead of being
        // added to it.
        QTest::keyClick(nom, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(nom, QStringLiteral("Projet"));
        QTest::mouseClick(controle<QPushButton>(*fenetre, "Command6"), Qt::LeftButton);

        QCOMPARE(boite.demandes.size(), 1);
        QVERIFY2(boite.demandes[0].texte.startsWith(Reussite), qPrintable(boite.demandes[0].texte));
        // Checked with access on raw bytes, since QFile would need a QString that cannot carry E9
        // directly.
        const QByteArray projet = racine + "/d\xE9/Projet/Menu.kel";
        QVERIFY(::access(projet.constData(), R_OK) == 0);
        // KEL got the same bytes, which its journal holds as they came.
        QCOMPARE(m_kel->appels(1).size(), 1);
        // The whole journal is compared: one path and one newline, so one start with one argument.
        QCOMPARE(lireFichier(m_kel->dossier() + QStringLiteral("journal")), projet + '\n');
        QCOMPARE(controle<QLineEdit>(*fenetre, "Text3")->text(),
                 QFile::decodeName(racine) + QStringLiteral("/d\\xE9/"));
    }
};

// The class is declared in this source file, so its generated meta-object code has to be included
// after it, as the next line does.
QTEST_MAIN(TestPasserelConversion)
#include "test_passerel_conversion.moc"
