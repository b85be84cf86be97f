// The project file byte for byte, the copies beside it, and what a failing write leaves behind.

#include "Conversion.h"
#include "Essai.h"
#include "erreurs/Erreur.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <climits>

// Lets a FacteursEcran be stored in a QTest data column and read back by QFETCH, which both go
// through Qt's metatype system.
Q_DECLARE_METATYPE(FacteursEcran)

namespace {

// Ends just after the [Auteur] line, so an expected file goes on with the author, mail and page
// lines. With no [Param] section these three are empty but still present, then one blank line
// comes before the next section.
const QByteArray Entete = "[Format]\r\n"
                          "Editeur=Convertisseur QMB --> KEL\r\n"
                          "Version=1.3.3\r\n"
                          "Fichier=1.1\r\n"
                          "[Auteur]\r\n";

// Expected only in the row that supplies the three optional files. It stands between the music
// line and the first button, and its placeholder lines are numbered from 3 to 15.
const QByteArray Autre = "[Autre]\r\nFiltreTransparence.bmp\r\n\r\n"
                         "'vide3\r\n'vide4\r\n'vide5\r\n'vide6\r\n'vide7\r\n'vide8\r\n'vide9\r\n"
                         "'vide10\r\n'vide11\r\n'vide12\r\n'vide13\r\n'vide14\r\n'vide15\r\n";

// The positions come in already formatted, because the spaces around a number are part of the
// bytes compared: " 150 " has a blank where "-30 " has its sign. The index n starts at 0 and names
// only the normal picture; the hover and click names are passed whole, and the rows give the hover
// picture for both.
QByteArray blocBouton(const QByteArray &x, const QByteArray &y, int n, const QByteArray &survol,
                      const QByteArray &clic)
{
    return "[Bouton]\r\n" + x + "\r\n" + y + "\r\nBouton" + QByteArray::number(n) + "_normal.bmp\r\n" +
           survol + "\r\n" + clic + "\r\ncode\r\n\r\n\r\n'vide\r\n'vide\r\n'vide\r\n";
}

// A menu already unpacked in one temporary folder, with a second, empty one for the result. Both
// folders are deleted with the object, so it has to outlive every read of the files in them.
struct Menu64x48
{
    QTemporaryDir espace, sortie;

    explicit Menu64x48(const QStringList &lignes, bool ressources)
    {
        // The three files every menu here gets. Tests that need a damaged one overwrite it after
        // construction, before they call travail().
        ecrireFichier(espace.filePath(QStringLiteral("Btn.ini")), btnIni(lignes));
        ecrireFichier(espace.filePath(QStringLiteral("Main.jpg")), jpeg(imageMotif(64, 48)));
        ecrireFichier(espace.filePath(QStringLiteral("Hover.jpg")), jpeg(imageMotif(64, 48)));
        // These hold plain text, not real media. The project test expects them to be carried over
        // under the names Icone.ico, Musique.mp3 and FiltreTransparence.bmp.
        if (ressources) {
            ecrireFichier(espace.filePath(QStringLiteral("Icon.ico")), "icone");
            ecrireFichier(espace.filePath(QStringLiteral("Music.mp3")), "musique");
            ecrireFichier(espace.filePath(QStringLiteral("Filter.bmp")), "filtre");
        }
    }
    // QTemporaryDir::path() has no final slash, so one is added to each folder. The fields not
    // listed keep their defaults; a test that wants another portee sets it on the returned copy.
    TravailConversion travail() const { return {espace.path() + u'/', sortie.path() + u'/'}; }
};

} // namespace

class TestProjet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the menu's lines, the conversion settings and the whole file expected, so a
    // change of one blank or line end in the output fails the comparison.
    void fichierOctetPourOctet_data()
    {
        QTest::addColumn<QStringList>("lignes");
        QTest::addColumn<bool>("ressources");
        QTest::addColumn<FacteursEcran>("facteurs");
        QTest::addColumn<QString>("separateur");
        QTest::addColumn<QByteArray>("attendu");

        // The accented letter and U+0081 check the encoding of the output: each must come out as
        // the single byte 0xC9 or 0x81, not as a UTF-8 pair.
        const QStringList param{QStringLiteral("[Param]"), QStringLiteral("Title=Accueil"),
                                QStringLiteral("Author=Éric"), QStringLiteral("Mail=a\u0081z@b"),
                                QStringLiteral("Page=p")};
        // In a C++ literal a \x escape takes in every hex digit that follows. Here the next
        // characters are r, z, n and r, which are not hex digits, so each escape stops after its
        // two digits; keep that in mind when changing the text.
        const QByteArray auteur = "\xC9ric\r\na\x81z@b\r\np\r\n\r\n[G\xE9n\xE9ral]\r\nImageFond.jpg\r\n";
        // Button B starts left of the background, at -2 with a width of 4, so it covers a cut that
        // crosses the picture's edge as well as a negative position in the file.
        const QStringList deuxBoutons{QStringLiteral("[A]"),      QStringLiteral("PosX=10"),
                                      QStringLiteral("PosY=20"),  QStringLiteral("Width=8"),
                                      QStringLiteral("Height=8"), QStringLiteral("[B]"),
                                      QStringLiteral("PosX=-2"),  QStringLiteral("PosY=5"),
                                      QStringLiteral("Width=4"),  QStringLiteral("Height=4")};

        // The two sizes work out as 72 × 15 = 1080 and 73 × 15 = 1095, which is 8 and 25 more than
        // the 64 × 48 background before the factor is applied. An absent icon is replaced by a
        // sentence, absent music by an empty line.
        QTest::newRow("menu vide")
            << QStringList{} << false << FacteursEcran{15, 15} << "."
            << Entete + "\r\n\r\n\r\n\r\n[G\xE9n\xE9ral]\r\nImageFond.jpg\r\n 1080 \r\n 1095 \r\n"
                        "1\r\n(pas d'icone pour ce menu)\r\n'vide\r\n\r\n";
        // Positions are the menu's values times 15: 10 gives 150, 20 gives 300, -2 gives -30 and 5
        // gives 75. With a filter present, the [Autre] block takes the place of the empty music
        // line's direct passage to the buttons.
        QTest::newRow("avec icône, musique et filtre, 15/15")
            << param + deuxBoutons << true << FacteursEcran{15, 15} << "."
            << Entete + auteur + " 1080 \r\n 1095 \r\n1\r\nIcone.ico\r\n'vide\r\nMusique.mp3\r\n" + Autre +
                   blocBouton(" 150 ", " 300 ", 0, "Bouton0_survol.bmp", "Bouton0_survol.bmp") +
                   blocBouton("-30 ", " 75 ", 1, "Bouton1_survol.bmp", "Bouton1_survol.bmp");
        // The second factor changes only the window's height, 73 × 12 = 876. Button A's vertical
        // position stays 20 × 15 = 300, where the second factor would give 240.
        QTest::newRow("sans ressources, 15/12 : position verticale par le facteur horizontal")
            << param + deuxBoutons << false << FacteursEcran{15, 12} << "."
            << Entete + auteur + " 1080 \r\n 876 \r\n1\r\n(pas d'icone pour ce menu)\r\n'vide\r\n\r\n" +
                   blocBouton(" 150 ", " 300 ", 0, "Bouton0_survol.bmp", "Bouton0_survol.bmp") +
                   blocBouton("-30 ", " 75 ", 1, "Bouton1_survol.bmp", "Bouton1_survol.bmp");
        // Factors of 13.5 give 72 × 13.5 = 972, written without a separator, and 73 × 13.5 =
        // 985,5. The positions 1 and 3 become 13,5 and 40,5, so the separator shows only where
        // there is a fraction.
        QTest::newRow("virgule comme séparateur décimal")
            << QStringList{QStringLiteral("[A]"), QStringLiteral("PosX=1"), QStringLiteral("PosY=3"),
                           QStringLiteral("Width=8"), QStringLiteral("Height=8")}
            << false << FacteursEcran{13.5f, 13.5f} << ","
            << Entete +
                   "\r\n\r\n\r\n\r\n[G\xE9n\xE9ral]\r\nImageFond.jpg\r\n 972 \r\n 985,5 \r\n1\r\n"
                   "(pas d'icone pour ce menu)\r\n'vide\r\n\r\n" +
                   blocBouton(" 13,5 ", " 40,5 ", 0, "Bouton0_survol.bmp", "Bouton0_survol.bmp");
    }
    void fichierOctetPourOctet()
    {
        QFETCH(QStringList, lignes);
        QFETCH(bool, ressources);
        QFETCH(FacteursEcran, facteurs);
        QFETCH(QString, separateur);
        QFETCH(QByteArray, attendu);
        Menu64x48 menu(lignes, ressources);
        StatutMemoire statut;
        const QString cheminProjet = Conversion(statut, facteurs, separateur).LanceConv(menu.travail());
        // LanceConv returns the path of the project it wrote. Checking its folder first makes sure
        // the bytes read next come from this run's output.
        QCOMPARE(QFileInfo(cheminProjet).path(), menu.sortie.path());
        QCOMPARE(lireFichier(cheminProjet), attendu);
        const QDir sortie(menu.sortie.path());
        // Each copy must exist exactly when its source did, so the row without resources also
        // proves that no empty file is made in its place.
        QCOMPARE(sortie.exists(QStringLiteral("Icone.ico")), ressources);
        QCOMPARE(sortie.exists(QStringLiteral("Musique.mp3")), ressources);
        QCOMPARE(sortie.exists(QStringLiteral("FiltreTransparence.bmp")), ressources);
        // The background is compared byte for byte with its source: decoding and encoding the JPEG
        // again would change it and fail here.
        QCOMPARE(lireFichier(sortie.filePath(QStringLiteral("ImageFond.jpg"))),
                 lireFichier(menu.espace.filePath(QStringLiteral("Main.jpg"))));
    }

    // Fixes both the wording and the order of the progress texts: reading, the cuts button by
    // button, then the background, icon, music and filter. The single button gives two cuts,
    // normal and hover, and none for the click picture.
    void textesDeStatut()
    {
        Menu64x48 menu({QStringLiteral("[A]"), QStringLiteral("PosX=1"), QStringLiteral("PosY=1"),
                        QStringLiteral("Width=2"), QStringLiteral("Height=2")},
                       true);
        StatutMemoire statut;
        Conversion(statut, {}, QStringLiteral(".")).LanceConv(menu.travail());
        QCOMPARE(statut.textes, (QStringList{QStringLiteral("Lecture du fichier..."),
                                             QStringLiteral("Découpage Bouton0_normal.bmp ..."),
                                             QStringLiteral("Découpage Bouton0_survol.bmp ..."),
                                             QStringLiteral("Copie de l'image de fond..."),
                                             QStringLiteral("Icone..."), QStringLiteral("Musique de fond..."),
                                             QStringLiteral("Filtre transparence...")}));
    }

    void remplaceUnProjetPrecedentEtGardeLesCopiesAbsentes()
    {
        Menu64x48 menu({QStringLiteral("[Param]"), QStringLiteral("Title=T")}, false);
        const QDir sortie(menu.sortie.path());
        // The name comes from Title=T, so this file sits exactly where the new project goes, and
        // the run has to replace it.
        ecrireFichier(sortie.filePath(QStringLiteral("T.kel")), "ancien");
        ecrireFichier(sortie.filePath(QStringLiteral("Icone.ico")), "ancienne icone");
        StatutMemoire statut;
        const QString cheminProjet = Conversion(statut, {}, QStringLiteral(".")).LanceConv(menu.travail());
        QVERIFY(lireFichier(cheminProjet).startsWith("[Format]"));
        // The menu has no icon of its own, and the run must leave a file it does not replace
        // untouched.
        QCOMPARE(lireFichier(sortie.filePath(QStringLiteral("Icone.ico"))), QByteArray("ancienne icone"));
        // filter() keeps every name that contains "T.kel", and hidden files are listed too, so a
        // temporary file named after the project would appear as a second entry.
        QCOMPARE(sortie.entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("T.kel")),
                 QStringList{QStringLiteral("T.kel")});
    }

    // A failing run never leaves a partial project nor destroys the earlier one.
    void unEchecGardeLeProjetPrecedent_data()
    {
        QTest::addColumn<QString>("cause");
        QTest::newRow("fichier projet en lecture seule") << "lecture seule";
        QTest::newRow("musique impossible à copier") << "musique";
    }
    void unEchecGardeLeProjetPrecedent()
    {
        QFETCH(QString, cause);
        Menu64x48 menu({QStringLiteral("[Param]"), QStringLiteral("Title=T")}, true);
        const QDir sortie(menu.sortie.path());
        const QString ancien = sortie.filePath(QStringLiteral("T.kel"));
        ecrireFichier(ancien, "ancien projet");
        // Only the old file loses its write permission; the folder stays writable. Renaming a new
        // file over the old one would need rights on the folder alone, so the refusal has to take
        // the file's own permission into account.
        if (cause == QStringLiteral("lecture seule")) {
            QFile::setPermissions(ancien, QFile::ReadOwner);
        } else {
            // A folder where the copy should go makes the copy fail half-way through the project.
            QVERIFY(sortie.mkdir(QStringLiteral("Musique.mp3")));
        }
        StatutMemoire statut;
        try {
            Conversion(statut, {}, QStringLiteral(".")).LanceConv(menu.travail());
            QFAIL("the run should fail");
        } catch (const Erreur &erreur) {
            QCOMPARE(erreur.numero(), int(Echec::PermissionRefusee));
        }
        // Checked for both causes: the old bytes are intact, and no second file with T.kel in its
        // name was left beside it.
        QCOMPARE(lireFichier(ancien), QByteArray("ancien projet"));
        QCOMPARE(sortie.entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("T.kel")).size(), 1);
    }

    // A menu without buttons decodes nothing, yet its background is copied: a truncated one is refused
    // all the same, by the check as by the run, before anything is written.
    void fondTronqueSansBouton_data()
    {
        QTest::addColumn<int>("portee");
        // The scope travels as an int and is cast back in the test, so the enumeration needs no
        // metatype declaration.
        QTest::newRow("conversion") << int(Portee::Ecrire);
        QTest::newRow("vérification") << int(Portee::Verifier);
    }
    void fondTronqueSansBouton()
    {
        QFETCH(int, portee);
        Menu64x48 menu({QStringLiteral("[Param]"), QStringLiteral("Title=T")}, false);
        const QByteArray fond = jpeg(imageMotif(64, 48));
        // Keeps the first three quarters of a valid JPEG, so the file still begins as a proper
        // picture and only its end is missing. It replaces the whole Main.jpg written by the
        // constructor.
        ecrireFichier(menu.espace.filePath(QStringLiteral("Main.jpg")), fond.left(fond.size() * 3 / 4));
        TravailConversion travail = menu.travail();
        travail.portee = Portee(portee);
        StatutMemoire statut;
        try {
            Conversion(statut, {}, QStringLiteral(".")).LanceConv(travail);
            QFAIL("a truncated background should be refused");
        } catch (const Erreur &erreur) {
            QCOMPARE(erreur.numero(), int(Echec::ImageIncorrecte));
            QVERIFY2(erreur.description().contains(QStringLiteral("tronqué")),
                     qPrintable(erreur.description()));
        }
        // Hidden entries count too, so even a temporary file left in the output folder would fail
        // this.
        QVERIFY(QDir(menu.sortie.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    }

    // What a file name of the menus' desktop may hold becomes the project's name; the C0 controls and "/"
    // are refused, quoted escaped.
    void titreCaracteres_data()
    {
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QString>("citation"); // empty when the title is accepted
        QTest::newRow("DEL") << QStringLiteral("a\x7F") << QString();
        // These five code points are the byte values that Windows-1252 leaves unassigned. They are
        // accepted and must reach the file name unchanged.
        QTest::newRow("octets non définis de la page de code")
            << QStringLiteral("\u0081\u008D\u008F\u0090\u009D") << QString();
        // The quotation shows how the message makes controls readable: NUL becomes \x00, U+001F
        // becomes \x1F and a line feed \n, while "/" is printable and stays as it is.
        QTest::newRow("NUL") << QString(QChar(0)) + u'a' << QStringLiteral("« \\x00a »");
        QTest::newRow("U+001F") << QStringLiteral("a\x1F") << QStringLiteral("« a\\x1F »");
        QTest::newRow("LF") << QStringLiteral("a\nb") << QStringLiteral("« a\\nb »");
        QTest::newRow("barre oblique") << QStringLiteral("a/b") << QStringLiteral("« a/b »");
    }
    void titreCaracteres()
    {
        QFETCH(QString, titre);
        QFETCH(QString, citation);
        Menu64x48 menu({QStringLiteral("[Param]"), QStringLiteral("Title=") + titre, QStringLiteral("[A]"),
                        QStringLiteral("PosX=1"), QStringLiteral("PosY=1"), QStringLiteral("Width=2"),
                        QStringLiteral("Height=2")},
                       false);
        StatutMemoire statut;
        try {
            // Both outcomes pass through the same body. Returning normally is right only with an
            // empty citation, throwing only with one, so a title wrongly accepted or wrongly
            // refused fails either way.
            const QString cheminProjet =
                Conversion(statut, {}, QStringLiteral(".")).LanceConv(menu.travail());
            QVERIFY(citation.isEmpty());
            QCOMPARE(cheminProjet, QDir(menu.sortie.path()).filePath(titre + QStringLiteral(".kel")));
            QVERIFY(lireFichier(cheminProjet).startsWith("[Format]"));
        } catch (const Erreur &erreur) {
            QVERIFY2(!citation.isEmpty(), qPrintable(erreur.description()));
            QCOMPARE(erreur.numero(), int(Echec::NomFichierIncorrect));
            QVERIFY2(erreur.description().contains(citation), qPrintable(erreur.description()));
        }
    }

    // A title may take every byte the file system allows in a name: the temporary name of the project
    // file is never the one that is too long. One byte more is refused, with nothing of the project left.
    void titreLong_data()
    {
        QTest::addColumn<int>("octets");
        QTest::addColumn<bool>("accepte");
        // NAME_MAX counts bytes of the encoded name, extension included, not characters.
        QTest::newRow("nom de NAME_MAX octets") << NAME_MAX << true;
        QTest::newRow("un octet de plus") << NAME_MAX + 1 << false;
    }
    void titreLong()
    {
        QFETCH(int, octets);
        QFETCH(bool, accepte);
        // Two-byte characters after an "a": the temporary name is cut between two of them.
        const int sansExtension = octets - 4;
        // Worked out for a NAME_MAX of 255: 251 bytes remain before ".kel", an odd number, so "a"
        // and 125 two-byte letters make 1 + 250. For 256 there are 252, so "ab" and 125 letters
        // make 2 + 250.
        const QString titre = QString(sansExtension % 2 ? QStringLiteral("a") : QStringLiteral("ab")) +
                              QString((sansExtension - 1) / 2, QChar(0xE9));
        // Guards the computation above: if file names were not encoded in UTF-8, the accented
        // letter would not take two bytes and the limit would not be the one tested.
        QCOMPARE(QFile::encodeName(titre + QStringLiteral(".kel")).size(), octets);
        Menu64x48 menu({QStringLiteral("[Param]"), QStringLiteral("Title=") + titre, QStringLiteral("[A]"),
                        QStringLiteral("PosX=1"), QStringLiteral("PosY=1"), QStringLiteral("Width=2"),
                        QStringLiteral("Height=2")},
                       false);
        const QDir sortie(menu.sortie.path());
        StatutMemoire statut;
        try {
            const QString cheminProjet =
                Conversion(statut, {}, QStringLiteral(".")).LanceConv(menu.travail());
            QVERIFY(accepte);
            QCOMPARE(cheminProjet, sortie.filePath(titre + QStringLiteral(".kel")));
            QVERIFY(lireFichier(cheminProjet).startsWith("[Format]"));
        } catch (const Erreur &erreur) {
            QVERIFY2(!accepte, qPrintable(erreur.description()));
            QCOMPARE(erreur.numero(), int(Echec::NomFichierIncorrect));
        }
        // Nothing of a project, nor any temporary file, beside the bitmaps and the background.
        QStringList projet = sortie.entryList(QDir::Files | QDir::Hidden);
        // Both titles begin with "a", while the bitmaps and the background begin with capitals, so
        // what remains is the project and anything named after its title.
        projet.removeIf([](const QString &nom) { return !nom.startsWith(u'a'); });
        QCOMPARE(projet, accepte ? QStringList{titre + QStringLiteral(".kel")} : QStringList{});
    }
};

// QTEST_MAIN supplies main() and the application object. The include after it is needed because a
// class with Q_OBJECT is declared in this .cpp file itself.
QTEST_MAIN(TestProjet)
#include "test_projet.moc"
