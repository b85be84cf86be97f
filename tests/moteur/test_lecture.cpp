// Reading Btn.ini: the rules of each line, the button table, and every input that stops a run.

#include "Conversion.h"
#include "Essai.h"
#include "erreurs/Erreur.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

namespace {

// A button block is its header and four lines in this fixed order. The order counts, because the
// reader goes by position and not by key.
QStringList bouton(const QString &entete = QStringLiteral("[B]"), int x = 1, int y = 2, int l = 3, int h = 4)
{
    return {entete, QStringLiteral("PosX=%1").arg(x), QStringLiteral("PosY=%1").arg(y),
            QStringLiteral("Width=%1").arg(l), QStringLiteral("Height=%1").arg(h)};
}

// Says which state pictures the workspace receives; a false field leaves the file out, it does not
// make an empty one.
struct Pictures
{
    bool normale = true, survol = true, clic = true;
};

// A workspace with Btn.ini and small state pictures, an output folder, and a run over them.
class Banc
{
public:
    // The output folder is left empty, so a test can tell that a refused run wrote nothing. The
    // pictures are 16 × 12, and buttons reaching past them are still accepted.
    explicit Banc(const QByteArray &contenuBtnIni, Pictures images = {})
    {
        ecrireFichier(espace.filePath(QStringLiteral("Btn.ini")), contenuBtnIni);
        const QByteArray image = jpeg(imageMotif(16, 12));
        if (images.normale)
            ecrireFichier(espace.filePath(QStringLiteral("Main.jpg")), image);
        if (images.survol)
            ecrireFichier(espace.filePath(QStringLiteral("Hover.jpg")), image);
        if (images.clic)
            ecrireFichier(espace.filePath(QStringLiteral("Clic.jpg")), image);
    }
    // The number of the failure, or 0 when the run wrote its project.
    int lancer()
    {
        try {
            // cheminProjet is assigned only when the run succeeds, and description only when it
            // fails: after several runs on one bench, either may date from an earlier one.
            cheminProjet = conversion.LanceConv({espace.path() + u'/', sortie.path() + u'/'});
            return 0;
        } catch (const Erreur &erreur) {
            description = erreur.description();
            return erreur.numero();
        }
    }
    bool existe(const QString &nom) const { return QFileInfo::exists(sortie.filePath(nom)); }

    // Members are built in this order and destroyed in reverse. statut must stay above conversion,
    // whose initialiser uses it.
    QTemporaryDir espace, sortie;
    StatutMemoire statut;
    Conversion conversion{statut, FacteursEcran{}, QStringLiteral(".")};
    QString cheminProjet, description;
};

} // namespace

class TestLecture : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A title counts only between an exact [Param] line and the next button header. dernierBouton
    // is the index of the last button, so -1 stands for a menu without buttons.
    void parametres_data()
    {
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<QString>("titre");
        QTest::addColumn<int>("dernierBouton");
        QTest::newRow("fichier vide") << QStringList{} << "" << -1;
        QTest::newRow("titre en mode paramètres")
            << QStringList{QStringLiteral("[Param]"), QStringLiteral("Title=Accueil")} << "Accueil" << -1;
        // The section name is compared with its case. [param] therefore opens button 0, the next
        // four lines are taken as its numbers, and Title=X comes outside parameter mode, where it
        // is ignored.
        QTest::newRow("[param] en minuscules est un bouton")
            << (QStringList{QStringLiteral("[param]"), QStringLiteral("PosX=1"), QStringLiteral("PosY=2"),
                            QStringLiteral("Width=3"), QStringLiteral("Height=4"), QStringLiteral("Title=X")})
            << "" << 0;
        // A lone bracket opens no button: otherwise the lines after it would be consumed as its
        // block and the title lost.
        QTest::newRow("crochet seul ignoré")
            << QStringList{QStringLiteral("["), QStringLiteral("[Param]"), QStringLiteral("Title=A")} << "A"
            << -1;
        // The bracket must be the first character. With a blank before it the line is skipped, so
        // parameter mode is never entered and the title after it is lost.
        QTest::newRow("[Param] après un blanc ignoré")
            << QStringList{QStringLiteral(" [Param]"), QStringLiteral("Title=A")} << "" << -1;
        // An empty value is no assignment: the earlier title stays instead of being cleared.
        QTest::newRow("valeur vide, titre gardé")
            << QStringList{QStringLiteral("[Param]"), QStringLiteral("Title=A"), QStringLiteral("Title=")}
            << "A" << -1;
        QTest::newRow("clé en minuscules")
            << QStringList{QStringLiteral("[Param]"), QStringLiteral("title=b")} << "b" << -1;
        QTest::newRow("blanc après le signe égal gardé")
            << QStringList{QStringLiteral("[Param]"), QStringLiteral("Title= c")} << " c" << -1;
        QTest::newRow("titre avant [Param]")
            << QStringList{QStringLiteral("Title=A"), QStringLiteral("[Param]")} << "" << -1;
        // The button block ends parameter mode, so Title=Z has no effect and A remains.
        QTest::newRow("titre après un bouton")
            << (QStringList{QStringLiteral("[Param]"), QStringLiteral("Title=A")} + bouton() +
                QStringList{QStringLiteral("Title=Z")})
            << "A" << 0;
        // A second [Param] reopens parameter mode and the new title wins, while the button already
        // read keeps its index.
        QTest::newRow("[Param] de nouveau après des boutons")
            << (QStringList{QStringLiteral("[Param]"), QStringLiteral("Title=A")} + bouton() +
                QStringList{QStringLiteral("[Param]"), QStringLiteral("Title=Z")})
            << "Z" << 0;
        QTest::newRow("le dernier titre l'emporte")
            << QStringList{QStringLiteral("[Param]"), QStringLiteral("Title=A"), QStringLiteral("Title=B")}
            << "B" << -1;
        // A line feed alone does not end a line. The whole text is one line beginning with x, so
        // neither [Param] nor the title is seen.
        QTest::newRow("sauts de ligne seuls, une seule ligne")
            << QStringList{QStringLiteral("x\n[Param]\nTitle=A")} << "" << -1;
    }
    void parametres()
    {
        QFETCH(QStringList, lignes);
        QFETCH(QString, titre);
        QFETCH(int, dernierBouton);
        Banc banc(btnIni(lignes));
        QCOMPARE(banc.lancer(), 0);
        QCOMPARE(banc.conversion.menu().Titre, titre);
        QCOMPARE(int(banc.conversion.menu().DernierBouton), dernierBouton);
        // The project file takes its name from the title, with no replacement for an empty one: an
        // untitled menu gives a file called just ".kel".
        QCOMPARE(QFileInfo(banc.cheminProjet).fileName(), titre + QStringLiteral(".kel"));
    }

    // Everything after the equals sign is kept: the leading blank, the semicolon, which starts no
    // comment, and the trailing blank. Keys match in any case, as MAIL shows, and an unknown key
    // such as Other is passed over without failing.
    void auteurMailPageVerbatim()
    {
        Banc banc(
            btnIni({QStringLiteral("[Param]"), QStringLiteral("Author= Éric ;x"), QStringLiteral("MAIL=a@b"),
                    QStringLiteral("Page=http://p/ "), QStringLiteral("Other=1")}));
        QCOMPARE(banc.lancer(), 0);
        QCOMPARE(banc.conversion.menu().Auteur, QStringLiteral(" Éric ;x"));
        QCOMPARE(banc.conversion.menu().Mail, QStringLiteral("a@b"));
        QCOMPARE(banc.conversion.menu().Page, QStringLiteral("http://p/ "));
    }

    void blocLuParPosition()
    {
        // Keys are not compared: five characters go whatever they are.
        Banc banc(
            btnIni({QStringLiteral("[Premier]"), QStringLiteral("X=1234"), QStringLiteral("PosY=  12  "),
                    QStringLiteral("Width=+3"), QStringLiteral("Height=2.5")}));
        // "X=1234" loses its first five characters, "X=123", and leaves 4. Blanks around 12 and
        // the plus sign before 3 are accepted, and 2.5 becomes 2 because halves go to the even
        // number.
        QCOMPARE(banc.lancer(), 0);
        const InfoBouton &b = banc.conversion.menu().Boutons[0];
        QCOMPARE(b.PosX, qint16(4));
        QCOMPARE(b.PosY, qint16(12));
        QCOMPARE(b.Largeur, qint16(3));
        QCOMPARE(b.Hauteur, qint16(2));
        QCOMPARE(b.ImageNormale, QStringLiteral("Bouton0_normal.bmp"));
        QCOMPARE(b.ImageSurvol, QStringLiteral("Bouton0_survol.bmp"));
        QCOMPARE(b.ImageClic, QStringLiteral("Bouton0_clc.bmp"));
        for (const char *nom : {"Bouton0_normal.bmp", "Bouton0_survol.bmp", "Bouton0_clc.bmp"})
            QVERIFY(banc.existe(QString::fromLatin1(nom)));
    }

    // The two last columns are the names kept in the menu for button 3. Without Clic.jpg the click
    // state borrows the hover bitmap; without Hover.jpg the hover name stays empty and nothing is
    // borrowed the other way.
    void imagesPresentes_data()
    {
        QTest::addColumn<bool>("survol");
        QTest::addColumn<bool>("clic");
        QTest::addColumn<QString>("imageSurvol");
        QTest::addColumn<QString>("imageClic");
        QTest::newRow("les trois") << true << true << "Bouton3_survol.bmp"
                                   << "Bouton3_clc.bmp";
        QTest::newRow("sans Clic.jpg : le bitmap de survol deux fois")
            << true << false << "Bouton3_survol.bmp"
            << "Bouton3_survol.bmp";
        QTest::newRow("aucun des deux") << false << false << ""
                                        << "";
        QTest::newRow("sans Hover.jpg") << false << true << ""
                                        << "Bouton3_clc.bmp";
    }
    void imagesPresentes()
    {
        QFETCH(bool, survol);
        QFETCH(bool, clic);
        QFETCH(QString, imageSurvol);
        QFETCH(QString, imageClic);
        // Four identical blocks are used so that the button checked has index 3, which proves that
        // the names follow the index.
        Banc banc(btnIni(bouton() + bouton() + bouton() + bouton()), {true, survol, clic});
        QCOMPARE(banc.lancer(), 0);
        const InfoBouton &b = banc.conversion.menu().Boutons[3];
        QCOMPARE(b.ImageNormale, QStringLiteral("Bouton3_normal.bmp"));
        QCOMPARE(b.ImageSurvol, imageSurvol);
        QCOMPARE(b.ImageClic, imageClic);
        // The borrowed name must not create a file: the click bitmap exists only if its own
        // picture does.
        QCOMPARE(banc.existe(QStringLiteral("Bouton3_clc.bmp")), clic);
    }

    // The other states are planned, but the missing background refuses the menu before anything is written.
    void sansMainJpgRienNestEcrit()
    {
        Banc banc(btnIni(bouton()), {false, true, true});
        QCOMPARE(banc.lancer(), int(Echec::FichierIntrouvable));
        QVERIFY(banc.description.contains(QStringLiteral("Main.jpg")));
        // The menu stays readable after a failed run and shows how far planning went: no name for
        // the normal state, whose picture is absent, but one for the click state.
        const InfoBouton &b = banc.conversion.menu().Boutons[0];
        QVERIFY(b.ImageNormale.isEmpty());
        QCOMPARE(b.ImageClic, QStringLiteral("Bouton0_clc.bmp"));
        QVERIFY(QDir(banc.sortie.path()).isEmpty());
    }

    void nomsConnusQuelleQueSoitLaCasse()
    {
        // No picture is created here, so that main.JPG below is the only background the run can
        // find.
        Banc banc(btnIni({QStringLiteral("[Param]"), QStringLiteral("Title=T")}), {false, false, false});
        QDir espace(banc.espace.path());
        QVERIFY(espace.rename(QStringLiteral("Btn.ini"), QStringLiteral("BTN.INI")));
        ecrireFichier(espace.filePath(QStringLiteral("main.JPG")), jpeg(imageMotif(4, 4)));
        QCOMPARE(banc.lancer(), 0);
        QVERIFY(banc.existe(QStringLiteral("T.kel")));
        // The copied background is called ImageFond.jpg, whatever the spelling of the input's
        // name.
        QVERIFY(banc.existe(QStringLiteral("ImageFond.jpg")));
    }

    // The table holds 101 buttons, indices 0 to 100. Only Main.jpg is provided, which keeps the
    // run to one small bitmap a button.
    void centUnBoutons()
    {
        QStringList lignes;
        for (int i = 0; i < 101; ++i)
            lignes += bouton(QStringLiteral("[B%1]").arg(i), i, i, 1, 1);
        Banc pleine(btnIni(lignes), {true, false, false});
        QCOMPARE(pleine.lancer(), 0);
        QCOMPARE(pleine.conversion.menu().DernierBouton, qint16(100));
        QCOMPARE(pleine.conversion.menu().Boutons[100].ImageNormale, QStringLiteral("Bouton100_normal.bmp"));

        Banc deborde(btnIni(lignes + bouton(QStringLiteral("[Trop]"))), {true, false, false});
        QCOMPARE(deborde.lancer(), int(Echec::IndiceHorsLimites));
        QVERIFY(deborde.description.contains(QStringLiteral("[Trop]")));
        QVERIFY(deborde.description.contains(QStringLiteral("ligne 506")));
    }

    // The same Conversion runs twice. The second Btn.ini has fewer buttons and no author, so
    // whatever the first run left in the menu would show.
    void unRunSuivantRepartDeZero()
    {
        Banc banc(btnIni(
            QStringList{QStringLiteral("[Param]"), QStringLiteral("Title=T"), QStringLiteral("Author=A")} +
            bouton() + bouton() + bouton()));
        QCOMPARE(banc.lancer(), 0);
        ecrireFichier(banc.espace.filePath(QStringLiteral("Btn.ini")),
                      btnIni(QStringList{QStringLiteral("[Param]")} + bouton()));
        // The output folder still holds the files of the first run; writing Bouton0 again over
        // them must succeed.
        QCOMPARE(banc.lancer(), 0);
        const Menu &menu = banc.conversion.menu();
        QCOMPARE(menu.DernierBouton, qint16(0));
        QVERIFY(menu.Boutons[1].ImageNormale.isEmpty());
        QVERIFY(menu.Auteur.isEmpty());
        QCOMPARE(lireFichier(banc.cheminProjet).count("[Bouton]"), 1);
    }

    // Each row expects a failure number and a fragment of the message, enough to find the faulty
    // line or bitmap in Btn.ini.
    void echecs_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("cause");
        QTest::newRow("fin de fichier dans un bloc")
            << btnIni({QStringLiteral("[B]"), QStringLiteral("PosX=1"), QStringLiteral("PosY=2")})
            << int(Echec::LectureAuDelaFin) << "« [B] » (ligne 1)";
        // "Pos" is shorter than the five characters to be removed, so there is no value to read.
        // This counts as a wrong type, like text that is not a number.
        QTest::newRow("ligne plus courte que sa clé")
            << btnIni({QStringLiteral("[B]"), QStringLiteral("PosX=1"), QStringLiteral("Pos"),
                       QStringLiteral("Width=1"), QStringLiteral("Height=1")})
            << int(Echec::TypeIncompatible) << "Ligne 3 de Btn.ini : « Pos »";
        QTest::newRow("pas un nombre")
            << btnIni({QStringLiteral("[B]"), QStringLiteral("PosX=abc"), QStringLiteral("PosY=1"),
                       QStringLiteral("Width=1"), QStringLiteral("Height=1")})
            << int(Echec::TypeIncompatible) << "Ligne 2 de Btn.ini : « PosX=abc »";
        QTest::newRow("nombre vide") << btnIni({QStringLiteral("[B]"), QStringLiteral("PosX="),
                                                QStringLiteral("PosY=1"), QStringLiteral("Width=1"),
                                                QStringLiteral("Height=1")})
                                     << int(Echec::TypeIncompatible) << "« PosX= »";
        // 40000 is a well-formed number but exceeds 32767, so it is an overflow and not a wrong
        // type.
        QTest::newRow("hors limites")
            << btnIni({QStringLiteral("[B]"), QStringLiteral("PosX=1"), QStringLiteral("PosY=40000"),
                       QStringLiteral("Width=1"), QStringLiteral("Height=1")})
            << int(Echec::Depassement) << "« PosY=40000 »";
        QTest::newRow("largeur nulle")
            << btnIni({QStringLiteral("[B]"), QStringLiteral("PosX=1"), QStringLiteral("PosY=1"),
                       QStringLiteral("Width=0"), QStringLiteral("Height=1")})
            << int(Echec::ValeurIncorrecte) << "Bouton0_normal.bmp";
        QTest::newRow("hauteur négative")
            << btnIni({QStringLiteral("[B]"), QStringLiteral("PosX=1"), QStringLiteral("PosY=1"),
                       QStringLiteral("Width=1"), QStringLiteral("Height=-5")})
            << int(Echec::ValeurIncorrecte) << "1 × -5";
        QTest::newRow("trop grand pour tenir")
            << btnIni({QStringLiteral("[B]"), QStringLiteral("PosX=1"), QStringLiteral("PosY=1"),
                       QStringLiteral("Width=32767"), QStringLiteral("Height=32767")})
            << int(Echec::SortieTropVolumineuse) << "« Bouton0_normal.bmp » (32767 × 32767 pixels)";
        // Refused once Btn.ini is read: the bitmaps of the buttons before it are not written either.
        QTest::newRow("largeur nulle après un bouton")
            << btnIni(bouton() + bouton(QStringLiteral("[C]"), 1, 1, 0, 1)) << int(Echec::ValeurIncorrecte)
            << "Bouton1_normal.bmp";
        // An 8000 × 8000 bitmap takes 8000 × 8000 × 3 + 54 = 192000054 bytes. Five make 960000270,
        // still under the bound of 1073741824; the sixth, the click state of button 1, gives the
        // 1152000324 of the message.
        QTest::newRow("au-delà de la borne de sortie du passage")
            << btnIni(bouton(QStringLiteral("[A]"), 0, 0, 8000, 8000) +
                      bouton(QStringLiteral("[B]"), 0, 0, 8000, 8000))
            << int(Echec::SortieTropVolumineuse)
            << "Avec « Bouton1_clc.bmp » (8000 × 8000 pixels), elles feraient 1152000324 octets";
        // The title becomes a file name, so a slash in it would place the project outside the
        // output folder.
        QTest::newRow("titre avec une barre oblique")
            << btnIni({QStringLiteral("[Param]"), QStringLiteral("Title=../evade")})
            << int(Echec::NomFichierIncorrect) << "« ../evade »";
    }
    void echecs()
    {
        QFETCH(QByteArray, contenu);
        QFETCH(int, numero);
        QFETCH(QString, cause);
        Banc banc(contenu);
        QCOMPARE(banc.lancer(), numero);
        QVERIFY2(banc.description.contains(cause), qPrintable(banc.description));
        // This applies to every row, including those where an earlier button was valid: planning
        // has to be complete before the first write.
        QVERIFY(QDir(banc.sortie.path()).isEmpty());
    }

    void echecsDuTravail()
    {
        // The bench has just written an empty Btn.ini, which would be accepted, so the file must
        // be removed to obtain the failure.
        Banc sansBtnIni(QByteArray{});
        QFile::remove(sansBtnIni.espace.filePath(QStringLiteral("Btn.ini")));
        QCOMPARE(sansBtnIni.lancer(), int(Echec::FichierIntrouvable));
        QVERIFY(sansBtnIni.description.contains(QStringLiteral("Btn.ini")));

        Banc imageIllisible(btnIni({QStringLiteral("[Param]"), QStringLiteral("Title=T")}),
                            {false, false, false});
        // The menu has no button, hence nothing to cut, yet the background is still checked to be
        // a JPEG and stops the run before the project is written.
        ecrireFichier(imageIllisible.espace.filePath(QStringLiteral("Main.jpg")), "pas une image");
        QCOMPARE(imageIllisible.lancer(), int(Echec::ImageIncorrecte));
        QVERIFY(imageIllisible.description.contains(QStringLiteral("Main.jpg")));
        QVERIFY2(imageIllisible.description.contains(QStringLiteral("ce n'est pas un fichier JPEG")),
                 qPrintable(imageIllisible.description));
        QVERIFY(!imageIllisible.existe(QStringLiteral("T.kel")));
    }
};

QTEST_MAIN(TestLecture)
#include "test_lecture.moc"
