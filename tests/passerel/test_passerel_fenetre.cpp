// Passerel's window as a user meets it: layout, KEL detection, focus and default button, the names a
// screen reader says, browsing, the folder panel, files dropped on it and the ways out. No conversion
// succeeds here: the components are not registered.

#include "Banc.h"
#include "DialogueFichier.h"
#include "Essai.h"
#include "Form1.h"
#include "ListeDossiers.h"
#include "ListeLecteurs.h"
#include "PanneauDossiers.h"
#include "ecran/FacteursEcran.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>

#include <memory>

namespace {

// The data table of quitter() carries these values as int, and the test casts them back before its
// switch.
enum class Sortie
{
    Quitter,
    Echap,
    Fermeture
};

// Keeps the widths a widget takes, one per resize.
class Largeurs : public QObject
{
public:
    // Oldest first, repeats included, so a test can compare the whole sequence and not just the
    // final width.
    QList<int> valeurs;

protected:
    // It must be installed on widgets, since the cast on a resize is unchecked. The base class
    // result is passed on, so the watched widget still gets its event.
    bool eventFilter(QObject *objet, QEvent *evenement) override
    {
        // Qt sends the resize event once the geometry has changed, so width() already gives the
        // new value.
        if (evenement->type() == QEvent::Resize)
            valeurs.append(static_cast<QWidget *>(objet)->width());
        return QObject::eventFilter(objet, evenement);
    }
};

// The name a screen reader says: a drop-down list's is its label's, since under Linux its own is its
// current item; the others' are their own.
QString nomDit(QAccessibleInterface *accessible)
{
    if (accessible->role() != QAccessible::ComboBox)
        return accessible->text(QAccessible::Name);
    QStringList etiquettes;
    for (const auto &[etiquette, relation] : accessible->relations(QAccessible::Label))
        etiquettes.append(etiquette->text(QAccessible::Name));
    return etiquettes.join(u' ');
}

} // namespace

class TestPasserelFenetre : public QObject
{
    Q_OBJECT

    QTemporaryDir m_bac;
    std::unique_ptr<BoiteEnregistree> m_boite;
    // The pauses the slides asked for, made at once.
    QList<std::chrono::milliseconds> m_pauses;

    // The settings must be written before this call when a test needs its own, as detection()
    // does. The caller owns the window, which is destroyed on leaving the test, even when a failed
    // check returns early.
    std::unique_ptr<Passerel::Form1> ouvrir()
    {
        auto fenetre = std::make_unique<Passerel::Form1>();
        fenetre->show();
        // Focus tests depend on an active window, because QApplication::focusWidget() and the
        // focus events follow activation. A failure here is a warning and not an error, so tests
        // that don't need focus can still pass.
        if (!QTest::qWaitForWindowActive(fenetre.get()))
            qWarning("the window was not activated");
        return fenetre;
    }

private Q_SLOTS:
    void initTestCase()
    {
        FacteursEcran::imposer(FacteursEcran{15, 15});
        QVERIFY(QDir(m_bac.path()).mkpath(QStringLiteral("sous dossier")));
    }
    // KEL counts as detected, but is never started: no conversion gets that far here.
    void init()
    {
        ecrireReglagesKEL(m_bac.filePath(QStringLiteral("absent/")), QStringLiteral("kel"));
        m_boite = std::make_unique<BoiteEnregistree>();
        m_pauses.clear();
        Passerel::PanneauDossiers::installerPause(
            [this](std::chrono::milliseconds duree) { m_pauses.append(duree); });
    }
    void cleanup()
    {
        m_boite.reset();
        DialogueFichier::installer({});
        ListeLecteurs::installerTable({});
        Passerel::PanneauDossiers::installerPause({});
    }

    void disposition()
    {
        const auto fenetre = ouvrir();
        QCOMPARE(fenetre->windowTitle(), QStringLiteral("Prise en charge du format QMB pour KEL II"));
        // Pixels, valid for the factors forced in initTestCase().
        QCOMPARE(fenetre->size(), QSize(412, 411));
        QCOMPARE(controle<QWidget>(*fenetre, "Picture1")->pos(), QPoint(122, 16));
        for (const char *nom :
             {"Picture1", "Image1",   "Image2",   "Label1",   "Label2",   "Label3",   "Label4",   "Label5",
              "Frame1",   "Frame2",   "Text1",    "Text2",    "Text3",    "Text4",    "Command1", "Command2",
              "Command3", "Command4", "Command5", "Command6", "Command7", "Picture2", "Drive1",   "Dir1"})
            QVERIFY2(controle<QWidget>(*fenetre, nom), nom);
        // The panel exists from the start but stays hidden until Command3 opens it.
        QVERIFY(!controle<QWidget>(*fenetre, "Picture2")->isVisible());
    }

    // Null and empty strings are different cases here: a null value leaves its key out of the
    // settings, an empty one writes the key with nothing in it. Both count as not detected when
    // the two values are like that.
    void detection_data()
    {
        QTest::addColumn<QString>("chemin"); // null: the key is left out
        QTest::addColumn<QString>("nomExe");
        QTest::addColumn<QString>("commande");
        QTest::newRow("sans fichier") << QString() << QString() << QString();
        QTest::newRow("valeurs vides") << QStringLiteral("") << QStringLiteral("") << QString();
        // One value is enough for detection, and the command is then that value alone.
        QTest::newRow("chemin seul") << QStringLiteral("/opt/KEL/") << QString()
                                     << QStringLiteral("/opt/KEL/");
        QTest::newRow("nom seul") << QString() << QStringLiteral("kel") << QStringLiteral("kel");
        // The command is the plain joining of both values: "/opt/K E L" and " kel" give "/opt/K E
        // L kel". No separator is added and the leading space is not trimmed.
        QTest::newRow("les deux, tels quels")
            << QStringLiteral("/opt/K E L") << QStringLiteral(" kel") << QStringLiteral("/opt/K E L kel");
    }
    void detection()
    {
        QFETCH(QString, chemin);
        QFETCH(QString, nomExe);
        QFETCH(QString, commande);
        // init() has already written a KEL.ini that counts as detected, so the case without a file
        // has to delete it. The check on remove() also proves that the file was where the test
        // looks for it.
        if (chemin.isNull() && nomExe.isNull())
            QVERIFY(QFile::remove(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
                                  QStringLiteral("/KEL.ini")));
        else
            ecrireReglagesKEL(chemin, nomExe);

        const auto fenetre = ouvrir();
        // The expected state follows from the expected command: an empty one means not detected.
        const bool detecte = !commande.isEmpty();
        QCOMPARE(fenetre->CheminKEL(), commande);
        const auto *cadre = controle<QGroupBox>(*fenetre, "Frame1");
        QCOMPARE(cadre->title(), detecte ? QStringLiteral("Ouvrir avec KEL")
                                         : QStringLiteral("Ouvrir avec KEL -- KEL non détecté !"));
        // The frame itself stays enabled in both cases. Disabling it would disable its children
        // too, so the controls are switched one by one.
        QVERIFY(cadre->isEnabled());
        for (const char *nom : {"Label2", "Text1", "Command1", "Command5"})
            QVERIFY2(controle<QWidget>(*fenetre, nom)->isEnabled() == detecte, nom);
        // These do not depend on KEL: they stay usable whether or not it was detected.
        for (const char *nom : {"Text2", "Command2", "Text3", "Command3", "Text4", "Command6", "Command4"})
            QVERIFY2(controle<QWidget>(*fenetre, nom)->isEnabled(), nom);
    }

    // What the accessibility layer gives a screen reader: every button, text box and list has a name of
    // its own that says what it is for, and a description; the banner's pictures are named too.
    void nomsAccessibles()
    {
        const auto fenetre = ouvrir();
        QStringList noms;
        for (QWidget *element : fenetre->findChildren<QWidget *>()) {
            const bool controle = qobject_cast<QAbstractButton *>(element) ||
                                  qobject_cast<QLineEdit *>(element) || qobject_cast<QComboBox *>(element) ||
                                  qobject_cast<QAbstractItemView *>(element);
            if (!controle && !element->objectName().startsWith(u"Image"_qs))
                continue;
            QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(element);
            QVERIFY(accessible);
            const QString nom = nomDit(accessible);
            const QString quoi = element->objectName() + u" : "_qs + nom;
            QVERIFY2(nom.size() > 3 && nom != u"..."_qs, qPrintable(quoi));
            QVERIFY2(!noms.contains(nom), qPrintable(quoi));
            if (controle)
                QVERIFY2(!accessible->text(QAccessible::Description).isEmpty(), qPrintable(quoi));
            noms.append(nom);
        }
        // 7 buttons, 4 text boxes, the drive list and its popup, the folder list, 2 pictures.
        QCOMPARE(noms.size(), 16);
        QVERIFY(noms.contains(u"Chemin du fichier QMB à ouvrir avec KEL"_qs));
        QVERIFY(noms.contains(u"Choisir le répertoire de sortie…"_qs));
        QVERIFY(noms.contains(u"Lecteurs"_qs));
        QVERIFY(noms.contains(u"Dossiers"_qs));
    }

    void tabulationSansEffet_data()
    {
        QTest::addColumn<QByteArray>("texte");
        for (const char *nom : {"Text1", "Text2", "Text3", "Text4"})
            QTest::newRow(nom) << QByteArray(nom);
    }
    // The keys go straight to the text box, and the focus is checked after each one, so a move
    // undone by a later key would still be caught.
    void tabulationSansEffet()
    {
        QFETCH(QByteArray, texte);
        const auto fenetre = ouvrir();
        auto *depart = controle<QLineEdit>(*fenetre, texte.constData());
        depart->setFocus();
        for (const Qt::Key touche : {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Tab}) {
            QTest::keyClick(depart, touche);
            QCOMPARE(QApplication::focusWidget(), depart);
        }
    }

    // At start the focus is in the first file box that can be used, whose button Enter presses: what is
    // typed goes there without a click.
    void focusAuDepart_data()
    {
        QTest::addColumn<bool>("kelDetecte");
        QTest::addColumn<QByteArray>("texte");
        QTest::addColumn<QByteArray>("bouton");
        QTest::newRow("KEL détecté") << true << QByteArray("Text1") << QByteArray("Command5");
        QTest::newRow("KEL absent") << false << QByteArray("Text2") << QByteArray("Command6");
    }
    void focusAuDepart()
    {
        QFETCH(bool, kelDetecte);
        QFETCH(QByteArray, texte);
        QFETCH(QByteArray, bouton);
        if (!kelDetecte)
            ecrireReglagesKEL({}, {});
        const auto fenetre = ouvrir();
        auto *champ = controle<QLineEdit>(*fenetre, texte.constData());
        QCOMPARE(QApplication::focusWidget(), champ);
        for (const char touche : QByteArray("/a.qmb"))
            QTest::keyClick(fenetre->windowHandle(), touche);
        QCOMPARE(champ->text(), QStringLiteral("/a.qmb"));
        for (const QPushButton *b : fenetre->findChildren<QPushButton *>())
            QVERIFY2(b->isDefault() == (b->objectName() == QLatin1String(bouton)),
                     qPrintable(b->objectName()));
    }

    void boutonParDefaut_data()
    {
        QTest::addColumn<QByteArray>("texte");
        QTest::addColumn<QByteArray>("bouton");
        QTest::newRow("Text1") << QByteArray("Text1") << QByteArray("Command5");
        for (const char *nom : {"Text2", "Text3", "Text4"})
            QTest::newRow(nom) << QByteArray(nom) << QByteArray("Command6");
    }
    void boutonParDefaut()
    {
        QFETCH(QByteArray, texte);
        QFETCH(QByteArray, bouton);
        const auto fenetre = ouvrir();
        const QList<QPushButton *> boutons = fenetre->findChildren<QPushButton *>();
        QCOMPARE(boutons.size(), 7);

        // Whatever Enter sets off stays in the sandbox: the output folder is ours.
        controle<QLineEdit>(*fenetre, "Text3")->setText(m_bac.path());
        // The focus comes from a box of the other frame: the default button follows it.
        controle<QLineEdit>(*fenetre, texte == "Text1" ? "Text2" : "Text1")->setFocus();
        auto *champ = controle<QLineEdit>(*fenetre, texte.constData());
        champ->setFocus();
        auto *attendu = controle<QPushButton>(*fenetre, bouton.constData());
        for (const QPushButton *b : boutons)
            QVERIFY2(b->isDefault() == (b == attendu), qPrintable(b->objectName()));
        QSignalSpy clics(attendu, &QPushButton::clicked);
        QTest::keyClick(champ, Qt::Key_Return);
        QCOMPARE(clics.size(), 1);
    }

    // Enter in the folder panel opens the folder or keeps the drive; it presses no button, whichever
    // text box last chose the default one.
    void entreeDansLePanneau_data()
    {
        QTest::addColumn<QByteArray>("texte");
        QTest::addColumn<QByteArray>("liste");
        // Crosses both default buttons with both lists, which gives four rows such as "Dir1 après
        // Text1".
        for (const char *texte : {"Text1", "Text3"})
            for (const char *liste : {"Dir1", "Drive1"})
                QTest::addRow("%s après %s", liste, texte) << QByteArray(texte) << QByteArray(liste);
    }
    void entreeDansLePanneau()
    {
        QFETCH(QByteArray, texte);
        QFETCH(QByteArray, liste);
        const auto fenetre = ouvrir();
        controle<QLineEdit>(*fenetre, "Text3")->setText(m_bac.path());
        // Makes Command5 or Command6 the default before the panel opens. The click() that follows
        // presses Command3 from code without moving the focus to it.
        controle<QLineEdit>(*fenetre, texte.constData())->setFocus();
        controle<QPushButton>(*fenetre, "Command3")->click();
        auto *dossiers = controle<ListeDossiers>(*fenetre, "Dir1");
        QVERIFY(dossiers->setChemin(m_bac.path()));
        // value(0) gives null if the folder is not listed. Nothing would then be selected, and the
        // path check at the end would fail for Dir1.
        dossiers->setCurrentItem(
            dossiers->findItems(QStringLiteral("sous dossier"), Qt::MatchExactly).value(0));
        // The connections are made after the click on Command3, so that click is not recorded and
        // the list must stay empty.
        QStringList clics;
        for (QPushButton *bouton : fenetre->findChildren<QPushButton *>())
            connect(bouton, &QPushButton::clicked, this,
                    [&clics, bouton] { clics.append(bouton->objectName()); });

        auto *cible = controle<QWidget>(*fenetre, liste.constData());
        cible->setFocus();
        QTest::keyClick(cible, Qt::Key_Return);

        QCOMPARE(clics, QStringList());
        QVERIFY(m_boite->demandes.isEmpty());
        // Enter in Dir1 goes down into the selected folder; in Drive1 the path stays on the
        // sandbox. cleanPath() puts the expected path in the normalized form that chemin() is
        // compared with.
        const QString attendu =
            QDir::cleanPath(m_bac.path()) + (liste == "Dir1" ? QStringLiteral("/sous dossier") : QString());
        QCOMPARE(dossiers->chemin(), attendu);
        QVERIFY(controle<QWidget>(*fenetre, "Picture2")->isVisible());
    }

    // A .qmb file dropped anywhere on the window, a text box included, fills both file boxes; anything
    // else is refused.
    void deposerUnFichier_data()
    {
        // The upper case extension in the accepted row shows that case does not matter. Two valid
        // files are refused as a pair, and a remote link is refused even though its name ends in
        // .qmb.
        QTest::addColumn<QList<QUrl>>("liens");
        QTest::addColumn<bool>("accepte");
        const QUrl menu = QUrl::fromLocalFile(QStringLiteral("/menus/Mon menu.QMB"));
        QTest::newRow("menu") << QList<QUrl>{menu} << true;
        QTest::newRow("autre fichier")
            << QList<QUrl>{QUrl::fromLocalFile(QStringLiteral("/a/b.txt"))} << false;
        QTest::newRow("deux menus") << QList<QUrl>{menu, menu} << false;
        QTest::newRow("lien distant")
            << QList<QUrl>{QUrl(QStringLiteral("https://exemple.fr/m.qmb"))} << false;
    }
    void deposerUnFichier()
    {
        QFETCH(QList<QUrl>, liens);
        QFETCH(bool, accepte);
        const auto fenetre = ouvrir();
        auto *text1 = controle<QLineEdit>(*fenetre, "Text1");
        auto *text2 = controle<QLineEdit>(*fenetre, "Text2");
        auto *text3 = controle<QLineEdit>(*fenetre, "Text3");
        // A marker: a QLineEdit takes dropped text by default, so Text3, which lies under the drop
        // point, would change if it handled the drop itself.
        text3->setText(QStringLiteral("sortie"));
        QMimeData donnees;
        donnees.setUrls(liens);
        // Through the window, as the window system delivers a drag: it finds the widget under the point.
        const QPoint point = text3->mapTo(fenetre.get(), text3->rect().center());
        QDragEnterEvent entree(point, Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(fenetre->windowHandle(), &entree);
        QCOMPARE(entree.isAccepted(), accepte);
        // A drop follows only an accepted drag, as with a real window system. After a refusal,
        // both file boxes must still be empty.
        if (accepte) {
            QDropEvent depot(point, Qt::CopyAction, &donnees, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(fenetre->windowHandle(), &depot);
        }
        const QString attendu = accepte ? QStringLiteral("/menus/Mon menu.QMB") : QString();
        QCOMPARE(text1->text(), attendu);
        QCOMPARE(text2->text(), attendu);
        QCOMPARE(text3->text(), QStringLiteral("sortie"));
    }

    // One dialog for both boxes: a cancel gives the box the last file chosen, whichever button chose it.
    void parcourir()
    {
        // One record per call of the dialog, kept so that the arguments can be checked once all
        // the clicks are done.
        struct Appel
        {
            QString titre, filtre, nomInitial;
        };
        QList<Appel> appels;
        // One answer per click, in order: cancel, a file, cancel. A null string stands for a
        // cancel. takeFirst() needs a non-empty list, so a further click needs a further answer
        // here.
        QStringList reponses{QString(), QStringLiteral("/menus/un menu.qmb"), QString()};
        DialogueFichier::installer(
            [&](QWidget *, const QString &titre, const QString &filtre, const QString &nomInitial) {
                appels.append({titre, filtre, nomInitial});
                return reponses.takeFirst();
            });
        const auto fenetre = ouvrir();
        auto *text1 = controle<QLineEdit>(*fenetre, "Text1");
        auto *text2 = controle<QLineEdit>(*fenetre, "Text2");
        // This text must survive the first cancel, since no file has been chosen yet. The second
        // cancel replaces it with the file picked through Command2.
        text1->setText(QStringLiteral("déjà là"));

        controle<QPushButton>(*fenetre, "Command1")->click();
        QCOMPARE(text1->text(), QStringLiteral("déjà là"));
        controle<QPushButton>(*fenetre, "Command2")->click();
        QCOMPARE(text2->text(), QStringLiteral("/menus/un menu.qmb"));
        controle<QPushButton>(*fenetre, "Command1")->click();
        QCOMPARE(text1->text(), QStringLiteral("/menus/un menu.qmb"));

        QCOMPARE(appels.size(), 3);
        // The dialog starts from the last file chosen, not from the text of the box: "déjà là" is
        // never proposed, and the third call gets the file from the second.
        const QStringList initiaux{QString(), QString(), QStringLiteral("/menus/un menu.qmb")};
        for (qsizetype i = 0; i < appels.size(); ++i) {
            QCOMPARE(appels[i].titre, QStringLiteral("Choisissez un fichier..."));
            QCOMPARE(appels[i].filtre, QStringLiteral("Fichier QMB (*.qmb)"));
            QCOMPARE(appels[i].nomInitial, initiaux[i]);
        }
    }

    // At 96 dpi the panel opens in 41 steps of 60 twips (4 pixels), each followed by a pause of 10 ms, up
    // to its width of 2415 twips.
    void glissementDuPanneau()
    {
        const auto fenetre = ouvrir();
        auto *panneau = controle<QWidget>(*fenetre, "Picture2");
        Largeurs largeurs;
        panneau->installEventFilter(&largeurs);
        controle<QPushButton>(*fenetre, "Command3")->click();
        QList<int> attendues;
        for (int pixels = 0; pixels <= 160; pixels += 4)
            attendues.append(pixels);
        attendues.append(161);
        QCOMPARE(largeurs.valeurs, attendues);
        QCOMPARE(m_pauses, QList<std::chrono::milliseconds>(41, std::chrono::milliseconds(10)));
        QVERIFY(panneau->isVisible());
    }

    // Events run between the slide's steps. "Quitter" ends the program at once, the slide with it; the
    // panel's "Valider" hides the panel, and the slide goes on widening it, hidden, to its end.
    void clicPendantLeGlissement_data()
    {
        QTest::addColumn<QByteArray>("bouton");
        QTest::addColumn<qsizetype>("pauses");
        QTest::addColumn<bool>("fermee");
        QTest::newRow("Quitter") << QByteArray("Command4") << qsizetype(3) << true;
        QTest::newRow("Valider du panneau") << QByteArray("Command7") << qsizetype(41) << false;
    }
    void clicPendantLeGlissement()
    {
        QFETCH(QByteArray, bouton);
        QFETCH(qsizetype, pauses);
        QFETCH(bool, fermee);
        const auto fenetre = ouvrir();
        QSignalSpy fin(fenetre.get(), &QDialog::finished);
        Passerel::PanneauDossiers::installerPause([&](std::chrono::milliseconds duree) {
            m_pauses.append(duree);
            if (m_pauses.size() == 3)
                QTest::mouseClick(controle<QPushButton>(*fenetre, bouton.constData()), Qt::LeftButton);
        });
        QTest::mouseClick(controle<QPushButton>(*fenetre, "Command3"), Qt::LeftButton);
        QCOMPARE(m_pauses.size(), pauses);
        QCOMPARE(fin.size(), fermee ? 1 : 0);
        auto *panneau = controle<QWidget>(*fenetre, "Picture2");
        QVERIFY(!panneau->isVisible());
        // Closed, the window stops the slide at the step that saw it close: 4 steps of 4 pixels.
        QCOMPARE(panneau->width(), fermee ? 12 : 161);
    }

    void dossierChoisiDansLePanneau_data()
    {
        QTest::addColumn<QString>("depart");
        QTest::addColumn<QString>("ouvert"); // the line opened in the list; empty: none
        QTest::addColumn<QString>("attendu");
        const QString bac = QDir::cleanPath(m_bac.path());
        QTest::newRow("sous-dossier")
            << bac << QStringLiteral("sous dossier") << bac + QStringLiteral("/sous dossier");
        QTest::newRow("parent") << bac + QStringLiteral("/sous dossier") << QStringLiteral("..") << bac;
        // At the root nothing is opened in the list: the starting path itself must reach Text3 as
        // "/".
        QTest::newRow("racine") << QStringLiteral("/") << QString() << QStringLiteral("/");
    }
    void dossierChoisiDansLePanneau()
    {
        QFETCH(QString, depart);
        QFETCH(QString, ouvert);
        QFETCH(QString, attendu);
        const auto fenetre = ouvrir();
        controle<QPushButton>(*fenetre, "Command3")->click();
        auto *dossiers = controle<ListeDossiers>(*fenetre, "Dir1");
        // Set after the panel is opened, so that opening it cannot change the starting folder.
        QVERIFY(dossiers->setChemin(depart));
        if (!ouvert.isEmpty()) {
            const QList<QListWidgetItem *> lignes = dossiers->findItems(ouvert, Qt::MatchExactly);
            QCOMPARE(lignes.size(), 1);
            // Emits the signal directly, so the test does not depend on whether the platform
            // activates a line by one click or two.
            emit dossiers->itemActivated(lignes[0]);
        }
        // Command7 does two things, checked in turn: it copies the path of the list into Text3 and
        // hides the panel.
        controle<QPushButton>(*fenetre, "Command7")->click();
        QCOMPARE(controle<QLineEdit>(*fenetre, "Text3")->text(), attendu);
        QVERIFY(!controle<QWidget>(*fenetre, "Picture2")->isVisible());
    }

    // Folders made while the panel was closed show when it opens again.
    void panneauRafraichi()
    {
        const auto fenetre = ouvrir();
        auto *dossiers = controle<ListeDossiers>(*fenetre, "Dir1");
        // Fills the list before the new folder exists. The path is not set again later, so the
        // folder can appear only if opening the panel reads the disk again.
        QVERIFY(dossiers->setChemin(m_bac.path()));
        controle<QPushButton>(*fenetre, "Command7")->click();
        // mkdir() fails on a folder that already exists, so this name must not be created by
        // another test using the same sandbox.
        QVERIFY(QDir(m_bac.path()).mkdir(QStringLiteral("fait entre-temps")));
        controle<QPushButton>(*fenetre, "Command3")->click();
        // Exactly one line: reading again must replace the old lines, not add to them.
        QCOMPARE(dossiers->findItems(QStringLiteral("fait entre-temps"), Qt::MatchExactly).size(), 1);
    }

    // The current folder's line keeps its end in view: two deep folders that differ only by their own
    // name look different.
    void cheminCoupeAuDebut()
    {
        // Ends with a slash, so the two final names can be appended as they are. They differ by
        // their last letter alone, the part that a cut at the end of the line would hide.
        const QString profond = m_bac.filePath(QStringLiteral("un dossier au nom bien long/") +
                                               QStringLiteral("et encore un autre dossier au nom long/"));
        for (const char *fin : {"fin A", "fin B"})
            QVERIFY(QDir().mkpath(profond + QString::fromLatin1(fin)));
        const auto fenetre = ouvrir();
        controle<QPushButton>(*fenetre, "Command3")->click();
        auto *dossiers = controle<ListeDossiers>(*fenetre, "Dir1");
        QList<QImage> lignes;
        for (const char *fin : {"fin A", "fin B"}) {
            QVERIFY(dossiers->setChemin(profond + QString::fromLatin1(fin)));
            // Makes sure the text is really too wide for the list. If it fitted, nothing would be
            // cut and the comparison of images would prove nothing.
            QVERIFY(dossiers->fontMetrics().horizontalAdvance(dossiers->item(0)->text()) >
                    dossiers->viewport()->width());
            // What the user sees of the first line: the list's whole width.
            const QRect ligne = dossiers->visualItemRect(dossiers->item(0));
            lignes.append(dossiers->viewport()
                              ->grab({0, ligne.top(), dossiers->viewport()->width(), ligne.height()})
                              .toImage());
        }
        // Compares pixels rather than text: the texts of the items differ anyway, and what matters
        // is how they are drawn.
        QVERIFY(lignes[0] != lignes[1]);
    }

    // The drive list is read again each time it opens; the root is always there, even when the mount
    // table shows nothing. A volume is written "root" or "root|label".
    void listeDesLecteurs_data()
    {
        QTest::addColumn<QStringList>("avant");  // the mount table when the window opens
        QTest::addColumn<QString>("choisi");     // the volume then chosen; empty: none
        QTest::addColumn<QStringList>("apres");  // the mount table when the list opens
        QTest::addColumn<QStringList>("lignes"); // the list, open
        QTest::addColumn<QString>("courant");
        const QString ici = QDir::currentPath();
        const QString cle = QStringLiteral("/media/clé");
        QTest::newRow("table vide") << QStringList() << QString() << QStringList() << QStringList{u"/"_qs}
                                    << u"/"_qs;
        QTest::newRow("racine absente de la table")
            << QStringList{u"/boot"_qs} << QString() << QStringList{u"/boot"_qs}
            << QStringList{u"/"_qs, u"/boot"_qs} << u"/"_qs;
        QTest::newRow("volume du dossier courant")
            << QStringList{u"/"_qs, ici} << QString() << QStringList{u"/"_qs, ici}
            << QStringList{u"/"_qs, ici} << ici;
        QTest::newRow("volume monté entre-temps")
            << QStringList{u"/"_qs} << QString() << QStringList{u"/"_qs, cle + u"|CLÉ"_qs}
            << QStringList{u"/"_qs, cle + u" [CLÉ]"_qs} << u"/"_qs;
        QTest::newRow("volume choisi, toujours là")
            << QStringList{u"/"_qs, cle} << cle << QStringList{u"/"_qs, u"/media/autre"_qs, cle}
            << QStringList{u"/"_qs, u"/media/autre"_qs, cle} << cle;
        QTest::newRow("volume choisi, démonté depuis")
            << QStringList{u"/"_qs, cle} << cle << QStringList{u"/"_qs} << QStringList{u"/"_qs} << u"/"_qs;
    }
    void listeDesLecteurs()
    {
        QFETCH(QStringList, avant);
        QFETCH(QString, choisi);
        QFETCH(QStringList, apres);
        QFETCH(QStringList, lignes);
        QFETCH(QString, courant);
        QStringList montes = avant;
        ListeLecteurs::installerTable([&montes] {
            QList<ListeLecteurs::Volume> volumes;
            for (const QString &volume : montes)
                volumes.append({volume.section(u'|', 0, 0), volume.section(u'|', 1)});
            return volumes;
        });
        const auto fenetre = ouvrir();
        QTest::mouseClick(controle<QPushButton>(*fenetre, "Command3"), Qt::LeftButton);
        auto *lecteurs = controle<ListeLecteurs>(*fenetre, "Drive1");
        if (!choisi.isEmpty())
            lecteurs->setCurrentIndex(lecteurs->findData(choisi));
        montes = apres;

        QTest::mouseClick(lecteurs, Qt::LeftButton);
        QVERIFY(QTest::qWaitForWindowExposed(lecteurs->view()->window()));
        QStringList vues;
        for (int i = 0; i < lecteurs->count(); ++i)
            vues.append(lecteurs->itemText(i));
        QCOMPARE(vues, lignes);
        QCOMPARE(lecteurs->racine(), courant);
        lecteurs->hidePopup();
    }

    // Esc while the drive list is open closes the list and nothing else: the window stays with what was
    // typed. The key goes to the list, or, as under Wayland, to the window itself.
    void echapDansLaListeDesLecteurs_data()
    {
        QTest::addColumn<bool>("aLaFenetre");
        QTest::newRow("à la liste") << false;
        QTest::newRow("à la fenêtre") << true;
    }
    void echapDansLaListeDesLecteurs()
    {
        QFETCH(bool, aLaFenetre);
        const auto fenetre = ouvrir();
        // Watches the whole test: still 0 after the first Esc, then 1 after the second.
        QSignalSpy fin(fenetre.get(), &QDialog::finished);
        const QStringList textes = {QStringLiteral("/menus/Accueil.qmb"), QStringLiteral("/projets"),
                                    QStringLiteral("Mon projet")};
        // Goes in step with textes: box i receives text i and is checked against it at the end.
        const char *noms[] = {"Text2", "Text3", "Text4"};
        for (int i = 0; i < 3; ++i) {
            auto *champ = controle<QLineEdit>(*fenetre, noms[i]);
            QTest::mouseClick(champ, Qt::LeftButton);
            // Selecting everything makes the typed keys replace any text the box already held
            // instead of adding to it.
            champ->selectAll();
            QTest::keyClicks(champ, textes[i]);
        }
        QTest::mouseClick(controle<QPushButton>(*fenetre, "Command3"), Qt::LeftButton);
        auto *lecteurs = controle<ListeLecteurs>(*fenetre, "Drive1");
        QTest::mouseClick(lecteurs, Qt::LeftButton);
        // The list opens in a window of its own. The key must wait until that window is on screen,
        // or Esc would arrive with the list still closed.
        QVERIFY(QTest::qWaitForWindowExposed(lecteurs->view()->window()));

        QTest::keyClick(aLaFenetre ? static_cast<QWidget *>(fenetre.get()) : lecteurs->view(),
                        Qt::Key_Escape);

        QVERIFY(!lecteurs->view()->isVisible());
        QCOMPARE(fin.size(), 0);
        QVERIFY(fenetre->isVisible());
        // The folder panel holding the list stays open too: one Esc closes one level.
        QVERIFY(controle<QWidget>(*fenetre, "Picture2")->isVisible());
        for (int i = 0; i < 3; ++i)
            QCOMPARE(controle<QLineEdit>(*fenetre, noms[i])->text(), textes[i]);
        // Esc with the list closed still ends the program.
        QTest::keyClick(fenetre.get(), Qt::Key_Escape);
        QCOMPARE(fin.size(), 1);
    }

    void quitter_data()
    {
        QTest::addColumn<int>("sortie");
        QTest::newRow("Quitter") << int(Sortie::Quitter);
        QTest::newRow("Échap") << int(Sortie::Echap);
        QTest::newRow("fermeture") << int(Sortie::Fermeture);
    }
    // Whichever way is taken, the dialog must end through finished(), once and not twice, and be
    // hidden afterwards.
    void quitter()
    {
        QFETCH(int, sortie);
        const auto fenetre = ouvrir();
        QSignalSpy fin(fenetre.get(), &QDialog::finished);
        switch (Sortie(sortie)) {
        case Sortie::Quitter:
            controle<QPushButton>(*fenetre, "Command4")->click();
            break;
        case Sortie::Echap:
            QTest::keyClick(fenetre.get(), Qt::Key_Escape);
            break;
        case Sortie::Fermeture:
            // Closing a visible QDialog goes through reject(), which is why this way out also
            // emits finished().
            fenetre->close();
        }
        QCOMPARE(fin.size(), 1);
        QVERIFY(!fenetre->isVisible());
    }
};

// Supplies main() with a QApplication, which widgets need. The .moc file is included below because
// the Q_OBJECT class is declared in this source file and not in a header.
QTEST_MAIN(TestPasserelFenetre)
#include "test_passerel_fenetre.moc"
