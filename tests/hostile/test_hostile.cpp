// Hostile menus through qmb2kel, end to end: each is refused with its number and French sentence, or
// converted, and nothing ever lands outside the output folder.

#include "Archive.h"
#include "Essai.h"
#include "Hostiles.h"
#include "Lanceur.h"
#include "Menu.h"
#include "confinement/Sanitiseur.h"
#include "erreurs/Catalogue.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <sys/resource.h>

namespace {

using Type = EntreeArchive::Type;
using Entrees = QList<EntreeArchive>;

// Lies inside the 64 × 48 pictures of menuDeBase: columns 4 to 23, rows 6 to 15. Rows that test
// something other than the button can use it without adding a second reason to be refused.
const QRect Bouton{4, 6, 20, 10};

// Takes text, not numbers, so that a row can write what no int would print, such as a tab or an
// escape sequence. The section is [Bouton1] whichever button it is: several buttons in one file
// repeat the same header.
QStringList lignesBouton(const QString &x, const QString &y, const QString &l, const QString &h)
{
    return {QStringLiteral("[Bouton1]"), QStringLiteral("PosX=") + x, QStringLiteral("PosY=") + y,
            QStringLiteral("Width=") + l, QStringLiteral("Height=") + h};
}

QStringList lignesParam(const QString &titre, const QString &auteur = QString())
{
    return {QStringLiteral("[Param]"), QStringLiteral("Title=") + titre, QStringLiteral("Author=") + auteur,
            QStringLiteral("Mail="), QStringLiteral("Page=")};
}

QStringList bouton()
{
    return lignesBouton(QString::number(Bouton.x()), QString::number(Bouton.y()),
                        QString::number(Bouton.width()), QString::number(Bouton.height()));
}

// A small real menu: Btn.ini, the three pictures, music.
Entrees menuDeBase()
{
    DescriptionMenu description;
    description.titre = QStringLiteral("Hostile");
    description.boutons = 2;
    description.taille = QSize(64, 48);
    description.icone = description.filtre = false;
    description.tailleMusique = 512;
    return fabriquerMenu(description).entrees;
}

// Gives empty bytes when no entry has that name, so a caller that needs the content has to check
// it, as jpegGeant does by looking for its marker.
QByteArray contenuDe(const Entrees &entrees, const QByteArray &nom)
{
    for (const EntreeArchive &entree : entrees)
        if (entree.nom == nom)
            return entree.contenu;
    return {};
}

// Works on its own copy of the list and keeps the order of the entries. A name that is not there
// changes nothing and raises no error, so the spelling must match menuDeBase exactly, case
// included.
Entrees remplacer(Entrees entrees, const QByteArray &nom, const QByteArray &contenu)
{
    for (EntreeArchive &entree : entrees)
        if (entree.nom == nom)
            entree.contenu = contenu;
    return entrees;
}

QByteArray incompressible(qsizetype taille)
{
    QByteArray octets(taille, Qt::Uninitialized);
    quint64 etat = 88172645463325252ULL;
    for (char &octet : octets) {
        etat ^= etat << 13;
        etat ^= etat >> 7;
        etat ^= etat << 17;
        octet = char(etat);
    }
    return octets;
}

QByteArray avecBtnIni(const QStringList &lignes)
{
    return fabriquerArchive(remplacer(menuDeBase(), "Btn.ini", btnIni(lignes)));
}

// Bypasses btnIni, for files whose very bytes are under test: LF line ends, a byte order mark,
// UTF-16.
QByteArray avecOctetsBtnIni(const QByteArray &octets)
{
    return fabriquerArchive(remplacer(menuDeBase(), "Btn.ini", octets));
}

// The menu packed as its folder: every entry under MonMenu/.
QByteArray dossierCompresse()
{
    Entrees entrees = menuDeBase();
    for (EntreeArchive &entree : entrees)
        entree.nom.prepend("MonMenu/");
    return fabriquerArchive(entrees);
}

QByteArray avecMain(const QByteArray &image)
{
    return fabriquerArchive(remplacer(menuDeBase(), "Main.jpg", image));
}

// The extra entry comes after the whole menu. A second Btn.ini therefore arrives once the real one
// has been seen, which is the order the duplicate row needs.
QByteArray plus(const EntreeArchive &entree, FormatArchive format = FormatArchive::Zip)
{
    return fabriquerArchive(menuDeBase() << entree, format);
}

EntreeArchive special(Type type, const QByteArray &nom, const QByteArray &cible = {})
{
    return {nom, {}, type, cible};
}

// A tar whose only entry says it holds 2 GiB: past the bound before a byte is expanded.
QByteArray bombe()
{
    // Only the first 512-byte block is kept: the header, without the content or the end blocks.
    // The name check makes sure that this block is the entry's own header and not some extension
    // block put before it.
    QByteArray tar = fabriquerArchive({{"Music.mp3", "x"}}, FormatArchive::Tar).left(512);
    if (!tar.startsWith("Music.mp3"))
        qFatal("bombe: unexpected tar header");
    // The size field of a tar header is 12 bytes at offset 124: 11 octal digits and a NUL. 2 GiB
    // is 2^31, or 20000000000 in octal, which fills the 11 digits exactly.
    const QByteArray taille = QByteArray::number(qint64(2) << 30, 8).rightJustified(11, '0');
    tar.replace(124, 12, taille + '\0');
    // The checksum covers the whole header with its own 8 bytes counted as spaces, so they are
    // blanked before the sum and written after it. The size must already be in place, or the
    // header would be rejected as damaged before its size was looked at.
    tar.replace(148, 8, QByteArray(8, ' '));
    unsigned somme = 0;
    // Bytes are added as unsigned, since a plain char may be negative. The sum is at most 512 ×
    // 255 = 130560, or 377000 in octal, so six digits suffice.
    for (const char octet : tar)
        somme += static_cast<unsigned char>(octet);
    tar.replace(148, 8, QByteArray::number(somme, 8).rightJustified(6, '0') + QByteArray("\0 ", 2));
    return tar;
}

// The frame header of a baseline JPEG, made to claim 60000 x 60000 pixels.
QByteArray jpegGeant()
{
    QByteArray image = contenuDe(menuDeBase(), "Main.jpg");
    // FF C0 opens the baseline frame header. Two bytes of marker, two of length and one of
    // precision put the height at offset 5 and the width at 7. 0xEA60 is 60000, written high byte
    // first for each, while the compressed data stays that of the small picture.
    const qsizetype sof = image.indexOf("\xFF\xC0");
    if (sof < 0)
        qFatal("jpegGeant: no baseline frame header");
    image.replace(sof + 5, 4, QByteArray("\xEA\x60\xEA\x60", 4));
    return image;
}

// The files are added to those of the menu, so foule(10001) makes an archive of more than 10001
// entries. Their names differ, which keeps the duplicate check out of the way.
Entrees foule(int combien)
{
    Entrees entrees = menuDeBase();
    for (int n = 0; n < combien; ++n)
        entrees.append({QByteArray::number(n) + ".txt", "x"});
    return entrees;
}

// profond(3) is "a/a/a/": two bytes a level, with the final slash ready for a file name.
QByteArray profond(int niveaux)
{
    QByteArray chemin;
    for (int n = 0; n < niveaux; ++n)
        chemin += "a/";
    return chemin;
}

// The menu, then `fichiers` files in one folder `niveaux` deep.
QByteArray avecDossierProfond(int niveaux, int fichiers)
{
    Entrees entrees = menuDeBase();
    for (int n = 0; n < fichiers; ++n)
        entrees.append({profond(niveaux) + QByteArray::number(n), "x"});
    return fabriquerArchive(entrees);
}

Entrees remplacerImages(Entrees entrees, const QByteArray &image)
{
    for (const QByteArray &nom : {QByteArray("Main.jpg"), QByteArray("Hover.jpg"), QByteArray("Clic.jpg")})
        entrees = remplacer(entrees, nom, image);
    return entrees;
}

// The menu with its background replaced by `image`.
QByteArray avecFond(const QByteArray &image, FormatArchive format = FormatArchive::Zip)
{
    return fabriquerArchive(remplacer(menuDeBase(), "Main.jpg", image), format);
}

// The menu with its background replaced by `image`, and one button as low as Btn.ini's numbers reach.
QByteArray avecBoutonBas(const QByteArray &image)
{
    return fabriquerArchive(remplacer(remplacer(menuDeBase(), "Main.jpg", image), "Btn.ini",
                                      btnIni(lignesParam(QStringLiteral("Bas")) +
                                             lignesBouton(QStringLiteral("0"), QStringLiteral("32000"),
                                                          QStringLiteral("60"), QStringLiteral("40")))));
}

// The menu with its three state pictures replaced by `image`, and `boutons` buttons.
QByteArray avecImagesEtat(const QByteArray &image, int boutons)
{
    Entrees entrees = remplacerImages(menuDeBase(), image);
    QStringList lignes = lignesParam(QStringLiteral("Grand"));
    for (int n = 0; n < boutons; ++n)
        lignes += lignesBouton(QString::number(n * 70 % 7000), QString::number(n * 70 / 7000 * 50),
                               QStringLiteral("60"), QStringLiteral("40"));
    return fabriquerArchive(remplacer(entrees, "Btn.ini", btnIni(lignes)));
}

// Processor time of the children waited for so far, helpers included, in milliseconds; and the largest
// resident memory any of them reached, in KiB.
std::pair<qint64, qint64> usageDesEnfants()
{
    // Both figures cover the whole life of the test process. Processor time adds up, so a caller
    // subtracts an earlier reading; the memory peak never comes down, so it cannot be tied to the
    // last run alone. A child counts only once it has been waited for, and a helper only if
    // qmb2kel waited for it.
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return {(qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000 +
                (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000,
            qint64(usage.ru_maxrss)};
}

QStringList dixMilleBoutons()
{
    QStringList lignes = lignesParam(QStringLiteral("Foule"));
    for (int n = 0; n < 10000; ++n)
        lignes += bouton();
    return lignes;
}

} // namespace

// Each row writes its archive to the same menu.qmb, converts it into the same output folder and
// compares the result with what initTestCase recorded. The rows therefore depend on that slot
// having run, and on the output folder being removed before each conversion.
class TestHostile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void menu_data();
    void menu();
    void budget_data();
    void budget();

private:
    QString chemin(const QString &nom) const { return m_bac.filePath(nom); }
    QTemporaryDir m_bac;
    Arbre m_temoin;
    QStringList m_temporaire;
};

// Records the state that later checks compare against: a witness folder beside the output, and the
// names in the system's temporary folder. m_bac already exists by then, so its own folder is part
// of that second list. Nothing else may add or remove entries there while the tests run.
void TestHostile::initTestCase()
{
    QVERIFY(m_bac.isValid());
    QVERIFY(QDir().mkpath(chemin(QStringLiteral("temoin"))));
    ecrireFichier(chemin(QStringLiteral("temoin/temoin.txt")), "témoin");
    m_temoin = arbre(chemin(QStringLiteral("temoin")));
    m_temporaire = QDir::temp().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

void TestHostile::menu_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<int>("numero");         // 0: converted
    QTest::addColumn<QString>("fichier");    // when converted, a file of the output folder...
    QTest::addColumn<QByteArray>("extrait"); // ...that holds these bytes
    QTest::addColumn<QString>("dit");        // what the standard error says, when it matters

    const QByteArray fuite = QFile::encodeName(chemin(QStringLiteral("temoin/evade.txt")));
    const QByteArray main = contenuDe(menuDeBase(), "Main.jpg");
    const auto refus = [](const char *nom, const QByteArray &archive, Echec echec, const char *dit = "") {
        QTest::newRow(nom) << archive << static_cast<int>(echec) << QString() << QByteArray()
                           << QString::fromUtf8(dit);
    };
    const auto converti = [](const char *nom, const QByteArray &archive, const char *fichier,
                             const QByteArray &extrait, const char *dit = "") {
        QTest::newRow(nom) << archive << 0 << QString::fromUtf8(fichier) << extrait << QString::fromUtf8(dit);
    };

    refus("entrée ../", plus({"../evade.txt", "x"}), Echec::EntreeHorsDestination);
    refus("chemin absolu", plus({fuite, "x"}, FormatArchive::Tar), Echec::EntreeHorsDestination);
    refus("lien symbolique", plus(special(Type::LienSymbolique, "lien", fuite)), Echec::EntreeInterdite);
    refus("lien dur", plus(special(Type::LienDur, "dur", "Btn.ini"), FormatArchive::Tar),
          Echec::EntreeInterdite);
    refus("périphérique", plus(special(Type::Peripherique, "nul"), FormatArchive::Tar),
          Echec::EntreeInterdite);
    refus("tube nommé", plus(special(Type::Fifo, "tube"), FormatArchive::Tar), Echec::EntreeInterdite);
    converti("nom Windows-1252 (zip)", plus({"caf\xE9.txt", "x", Type::Fichier, {}, false}), "Hostile.kel",
             "[Format]");
    converti("nom non UTF-8 (tar)", plus({"\xE9t\xE9.txt", "x"}, FormatArchive::Tar), "Hostile.kel",
             "[Format]");
    refus("nom indécodable (zip)", plus({"x\x81y.txt", "x", Type::Fichier, {}, false}),
          Echec::ArchiveIllisible);
    refus("nom en double", plus({"Btn.ini", "x"}), Echec::EntreeEnDouble);
    converti("main.jpg à côté de Main.jpg",
             fabriquerArchive(Entrees{{"main.jpg", "pas la bonne image"}} + menuDeBase()), "ImageFond.jpg",
             main);
    refus("bombe de décompression", bombe(), Echec::ArchiveTropVolumineuse);
    refus("10 001 éléments", fabriquerArchive(foule(10001)), Echec::ArchiveTropVolumineuse);
    // Nothing amplified: a real menu of any size expands.
    converti("musique de 150 Mio non compressée",
             fabriquerArchive(remplacer(menuDeBase(), "Music.mp3", QByteArray(qsizetype(150) << 20, '\0')),
                              FormatArchive::Tar),
             "Hostile.kel", "[Format]");
    converti("menu en 7z", fabriquerArchive(menuDeBase(), FormatArchive::SeptZip), "Hostile.kel", "[Format]");
    refus("chemin de 16 000 niveaux", avecDossierProfond(16000, 1), Echec::CheminTropProfond);
    refus("2 000 fichiers sous un dossier de 2 000 niveaux", avecDossierProfond(2000, 2000),
          Echec::CheminTropProfond);
    refus("arbre plus profond que PATH_MAX", avecDossierProfond(3000, 1), Echec::CheminTropProfond);
    refus("xar", fabriquerArchive(menuDeBase(), FormatArchive::Xar), Echec::ArchiveIllisible);
    refus("ISO 9660, lue comme un tar vide", fabriquerArchive(menuDeBase(), FormatArchive::Iso9660),
          Echec::FichierIntrouvable);
    refus("gzip en 30 couches", gzipEnCouches(30), Echec::ArchiveIllisible);
    // Refused at its first allocation under the address-space bound, stopped by the resident one under the
    // sanitizer build.
    refus("7z aux cent millions de dossiers", septZipDossiersAbsurdes(),
          SousSanitiseur ? Echec::ExtractionHorsBudget : Echec::ArchiveIllisible);
    for (const char *programme : {"lzop", "lrzip", "grzip"})
        refus(programme, enteteCompresseurExterne(programme), Echec::ArchiveIllisible);
    const QByteArray entiere = fabriquerArchive(menuDeBase());
    refus("archive tronquée", entiere.left(entiere.size() / 2), Echec::ArchiveIllisible);
    refus("élément chiffré", marquerChiffree(entiere), Echec::EntreeChiffree);
    refus("Btn.ini d'un mégaoctet sur une ligne", avecBtnIni(lignesParam(QString(1 << 20, u'A'))),
          Echec::NomFichierIncorrect);
    // Bytes that do not compress: the archive is as large, and the bound on Btn.ini refuses it.
    refus("Btn.ini de 17 Mio", fabriquerArchive(remplacer(menuDeBase(), "Btn.ini", incompressible(17 << 20))),
          Echec::Depassement);
    refus("bombe de décompression en zip", zipDeZeros(qint64(64) << 20), Echec::ArchiveTropVolumineuse,
          "elle ferait plus de 20 fois sa taille");
    refus("10 000 boutons", avecBtnIni(dixMilleBoutons()), Echec::IndiceHorsLimites);
    converti("nombres aux limites",
             avecBtnIni(lignesParam(QStringLiteral("Limites")) +
                        lignesBouton(QStringLiteral("32767"), QStringLiteral("-32768"), QStringLiteral("1"),
                                     QStringLiteral("1"))),
             "Limites.kel", "Bouton0_normal.bmp");
    refus("nombre au-delà de 32767",
          avecBtnIni(lignesParam(QStringLiteral("T")) + lignesBouton(QStringLiteral("32768"),
                                                                     QStringLiteral("0"), QStringLiteral("5"),
                                                                     QStringLiteral("5"))),
          Echec::Depassement);
    refus("nombre en deçà de -32768",
          avecBtnIni(lignesParam(QStringLiteral("T")) +
                     lignesBouton(QStringLiteral("0"), QStringLiteral("-32769"), QStringLiteral("5"),
                                  QStringLiteral("5"))),
          Echec::Depassement);
    refus("largeur et hauteur de 32767",
          avecBtnIni(lignesParam(QStringLiteral("T")) + lignesBouton(QStringLiteral("0"), QStringLiteral("0"),
                                                                     QStringLiteral("32767"),
                                                                     QStringLiteral("32767"))),
          Echec::SortieTropVolumineuse);
    refus("Main.jpg qui n'est pas un JPEG", avecMain("GIF89a, pas un JPEG"), Echec::ImageIncorrecte);
    refus("JPEG tronqué", avecMain(main.left(main.size() / 2)), Echec::ImageIncorrecte);
    refus("JPEG de 60000 × 60000", avecMain(jpegGeant()), Echec::ImageIncorrecte);
    refus("titre avec /", avecBtnIni(lignesParam(QStringLiteral("../dehors")) + bouton()),
          Echec::NomFichierIncorrect);
    converti("titre fait de points", avecBtnIni(lignesParam(QStringLiteral("..")) + bouton()), "...kel",
             "[Bouton]");
    converti("caractères de contrôle",
             avecBtnIni(lignesParam(QStringLiteral("Contrôle"), QStringLiteral("a\x01\x1b[31m\x7f\tb")) +
                        bouton()),
             "Contrôle.kel", "\r\na\x01\x1b[31m\x7f\tb\r\n");

    // Messages that point at the cause, control characters shown escaped.
    refus("zip du dossier du menu", dossierCompresse(), Echec::FichierIntrouvable,
          "l'archive le contient dans « MonMenu/ » : compressez le contenu du dossier, pas le dossier.");
    const QByteArray crlf = btnIni(lignesParam(QStringLiteral("LF")) + bouton());
    refus("Btn.ini aux fins de ligne LF", avecOctetsBtnIni(QByteArray(crlf).replace("\r\n", "\n")),
          Echec::LectureAuDelaFin,
          "bouton « [Param]… » (ligne 1). Les lignes de « Btn.ini » finissent par LF seul");
    refus("ligne après des fins de ligne LF",
          avecOctetsBtnIni("[Param]\r\nTitle=T\nAuthor=\nMail=\nPage=\r\n[Bouton1]\r\nPosX=abc\r\n"),
          Echec::TypeIncompatible, "Ligne 7 de Btn.ini : « PosX=abc » ne se lit pas comme un nombre.");
    refus("tabulation et échappement cités",
          avecBtnIni(lignesParam(QStringLiteral("T")) + lignesBouton(QStringLiteral("\t1\x1b[2J\a"),
                                                                     QStringLiteral("0"), QStringLiteral("5"),
                                                                     QStringLiteral("5"))),
          Echec::TypeIncompatible, "« PosX=\\t1\\x1B[2J\\x07 »");
    refus("titre avec caractère de contrôle", avecBtnIni(lignesParam(QStringLiteral("Cloche\a")) + bouton()),
          Echec::NomFichierIncorrect, "« Cloche\\x07 »");
    converti("sans titre", avecBtnIni(lignesParam(QString()) + bouton()), ".kel", "[Bouton]",
             "Attention : le menu n'a pas de titre (« Title= ») : le projet sera le fichier caché « .kel ».");
    converti("Btn.ini avec marque UTF-8", avecOctetsBtnIni("\xEF\xBB\xBF" + crlf), ".kel", "[Bouton]",
             "Attention : « Btn.ini » commence par une marque d'ordre des octets UTF-8");
    QByteArray utf16("\xFF\xFE");
    for (const char octet : crlf)
        utf16.append(octet).append('\0');
    converti("Btn.ini en UTF-16", avecOctetsBtnIni(utf16), ".kel", "[Format]",
             "Attention : « Btn.ini » est enregistré en UTF-16 : aucun bouton n'y sera trouvé.");
}

// Runs one row from end to end, then checks the exit code, both outputs, the output folder and its
// surroundings. The checks on the surroundings apply to refused and converted menus alike.
void TestHostile::menu()
{
    QFETCH(QByteArray, archive);
    QFETCH(int, numero);
    QFETCH(QString, fichier);
    QFETCH(QByteArray, extrait);
    QFETCH(QString, dit);
    const QString qmb = chemin(QStringLiteral("menu.qmb"));
    const QString sortie = chemin(QStringLiteral("sortie"));
    // Succeeds when the folder is absent too, which is the case for the first row and after each
    // refusal.
    QVERIFY(QDir(sortie).removeRecursively());
    ecrireFichier(qmb, archive);

    const Execution e = lancerQmb2kel({qmb, sortie});
    qInfo("%s", qPrintable(e.code == 0 ? QStringLiteral("converti") : e.message()));
    QVERIFY2(e.termine, "qmb2kel ends by itself, within its bounds");
    QVERIFY2(e.erreurs.contains(dit), qPrintable(e.erreurs));
    // A sanitizer's own report (the helper stopped at its memory bound lists the process map, with tabs)
    // is not ours: in those builds only our lines are looked at.
    for (const QString &ligne : e.erreurs.split(u'\n')) {
        if (SousSanitiseur && !ligne.startsWith(QStringLiteral("Erreur")) &&
            !ligne.startsWith(QStringLiteral("Attention")))
            continue;
        // The text was split at LF beforehand, so a line feed is the one control character that
        // gets through; a tab or a carriage return fails.
        for (const QChar c : ligne)
            QVERIFY2(c.category() != QChar::Other_Control, "no raw control character on a terminal");
    }
    if (numero == 0) {
        QCOMPARE(e.code, 0);
        QCOMPARE(QFileInfo(e.sortie.trimmed()).absolutePath(), sortie);
        QVERIFY2(lireFichier(QDir(sortie).filePath(fichier)).contains(extrait), qPrintable(fichier));
    } else {
        QCOMPARE(e.code, 1);
        const QString debut =
            QStringLiteral("Erreur n°%1 : %2").arg(numero).arg(descriptionDe(Echec(numero)));
        QVERIFY2(e.message().startsWith(debut), qPrintable(e.erreurs));
        QVERIFY(e.sortie.isEmpty());
        // Hidden files are listed as well, since a menu without a title would leave ".kel", which
        // a plain listing skips.
        QVERIFY(QDir(sortie).entryList({QStringLiteral("*.kel")}, QDir::Files | QDir::Hidden).isEmpty());
    }

    // Nothing outside the output folder: the witness beside it, the sandbox and the temporary folder.
    QCOMPARE(arbre(chemin(QStringLiteral("temoin"))), m_temoin);
    // The output folder made by a failed conversion goes with it.
    QCOMPARE(QDir(m_bac.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             numero == 0 ? (QStringList{QStringLiteral("menu.qmb"), QStringLiteral("sortie"),
                                        QStringLiteral("temoin")})
                         : (QStringList{QStringLiteral("menu.qmb"), QStringLiteral("temoin")}));
    QCOMPARE(QDir::temp().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), m_temporaire);
    // The output must be flat: plain files, no folder and no link. QDir::System is needed for
    // links whose target is missing, which would otherwise go unlisted. After a refusal the folder
    // is gone and the loop has nothing to visit.
    for (const QFileInfo &info :
         QDir(sortie).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        QVERIFY2(info.isFile() && !info.isSymLink(), qPrintable(info.fileName()));
}

// Whatever the input, a run costs at most 5 s of processor time and 512 MiB, its helpers included, and a
// real menu of an 8K screen still converts. Bounds read from the markers refuse at once what no real
// picture is; what they let through is stopped by the decoding helper's kernel budget.
void TestHostile::budget_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QString>("mode"); // conversion, verification, apercu or vignette
    QTest::addColumn<int>("numero");   // 0: converted; -1: converted, or stopped by the decoding's budget
    QTest::addColumn<int>("secondes"); // the processor time the run inherits; 0: its own budget alone
    // ESSAI_MODE keeps one mode's rows, so that the suite runs the modes side by side.
    const QString seul = qEnvironmentVariable("ESSAI_MODE");
    const auto garder = [&seul](const QString &mode) { return seul.isEmpty() || mode == seul; };
    const auto ligne = [&](const char *nom, const QString &mode, const QByteArray &archive, Echec echec) {
        if (garder(mode))
            QTest::addRow("%s, %s", nom, qPrintable(mode)) << archive << mode << int(echec) << 0;
    };
    const QString conversion = QStringLiteral("conversion"), verification = QStringLiteral("verification"),
                  apercu = QStringLiteral("apercu"), vignette = QStringLiteral("vignette");
    if (garder(conversion))
        QTest::newRow("101 boutons sur trois 7680 × 4320 progressifs")
            << avecImagesEtat(jpegProgressifVide(7680, 4320, 12), 101) << conversion << 0 << 0;
    if (garder(apercu))
        QTest::newRow("aperçu d'un fond 7680 × 4320 progressif")
            << avecImagesEtat(jpegProgressifVide(7680, 4320, 12), 1) << apercu << 0 << 0;
    // The background alone hostile: what the markers say passes their bounds, and the decoding helper's
    // kernel budget stops it. Its preview, larger than any screen, is refused before it is decoded.
    const QByteArray arithmetique = jpegArithmetiqueCouteux(65500, 65500);
    const QByteArray huffman = jpegHuffmanPlat(65500, 65500);
    // How long the costly pictures take depends on the machine: they may pass the helper's 4 s, and the
    // kernel stops them. Given a second, as a slower machine would be, they are stopped on any machine
    // and the suite does not spend the whole budget on each.
    const auto selonMachine = [&](const char *nom, const QString &mode, const QByteArray &archive) {
        if (garder(mode))
            QTest::addRow("%s, %s", nom, qPrintable(mode)) << archive << mode << -1 << 1;
    };
    for (const QString &mode : {conversion, verification, apercu, vignette}) {
        const bool dessin = mode == apercu || mode == vignette;
        if (dessin) {
            ligne("JPEG arithmétique coûteux de 65500 × 65500", mode, avecFond(arithmetique),
                  Echec::MemoireInsuffisante);
            ligne("bouton bas sur un JPEG arithmétique coûteux", mode, avecBoutonBas(arithmetique),
                  Echec::MemoireInsuffisante);
            ligne("JPEG Huffman plat de 65500 × 65500", mode, avecFond(huffman, FormatArchive::Tar),
                  Echec::MemoireInsuffisante);
        } else {
            selonMachine("JPEG arithmétique coûteux de 65500 × 65500", mode, avecFond(arithmetique));
            selonMachine("bouton bas sur un JPEG arithmétique coûteux", mode, avecBoutonBas(arithmetique));
            selonMachine("JPEG Huffman plat de 65500 × 65500", mode, avecFond(huffman, FormatArchive::Tar));
        }
        // Stored, so that the archive's bound lets them through to the pictures' own.
        ligne(
            "commentaire de longueur 0 devant 11000 × 11000 progressif", mode,
            avecFond(avecCommentaireDeLongueur(jpegProgressifVide(11000, 11000, 100), 0), FormatArchive::Tar),
            Echec::ImageIncorrecte);
        ligne("300 passes progressives", mode,
              avecFond(jpegProgressifVide(2000, 2000, 300), FormatArchive::Tar), Echec::ImageIncorrecte);
    }
    selonMachine("JPEG arithmétique coûteux de 50000 × 50000", vignette,
                 avecFond(jpegArithmetiqueCouteux(50000, 50000)));
    ligne("JPEG progressif de 11000 × 11000 en 100 passes vides", conversion,
          avecMain(jpegProgressifVide(11000, 11000, 100)), Echec::MemoireInsuffisante);
    ligne("trois JPEG progressifs de 6000 × 6000 en 100 passes vides", conversion,
          avecImagesEtat(jpegProgressifVide(6000, 6000, 100), 3), Echec::ImageIncorrecte);
    ligne("9 990 fichiers vides, chacun sous 31 dossiers à lui", conversion, zipDossiersImplicites(31, 9990),
          Echec::ArchiveTropVolumineuse);
}

void TestHostile::budget()
{
    QFETCH(QByteArray, archive);
    QFETCH(QString, mode);
    QFETCH(int, numero);
    QFETCH(int, secondes);
    const QString qmb = chemin(QStringLiteral("menu.qmb"));
    const QString sortie = chemin(QStringLiteral("sortie"));
    const QString png = chemin(QStringLiteral("apercu.png"));
    QVERIFY(QDir(sortie).removeRecursively());
    QFile::remove(png);
    ecrireFichier(qmb, archive);
    QStringList arguments{qmb, sortie};
    if (mode == QStringLiteral("verification"))
        arguments = QStringList{QStringLiteral("--verifier"), qmb};
    else if (mode == QStringLiteral("apercu"))
        arguments = QStringList{QStringLiteral("--apercu"), png, qmb};
    else if (mode == QStringLiteral("vignette")) // as the thumbnailer's entry runs it
        arguments = QStringList{QStringLiteral("-q"),         QStringLiteral("-f"),
                                QStringLiteral("--taille"),   QStringLiteral("256"),
                                QStringLiteral("--vignette"), png,
                                QStringLiteral("--"),         qmb};

    const qint64 avant = usageDesEnfants().first;
    const Execution e = lancerQmb2kel(arguments, 0, Refus::Rien, secondes);
    const auto [apres, memoire] = usageDesEnfants();
    qInfo("%s : %lld ms, %lld Mio au plus",
          qPrintable(e.code == 0 ? QStringLiteral("converti") : e.message()), apres - avant, memoire >> 10);
    QVERIFY2(e.termine, "qmb2kel ends by itself, within its bounds");
    if (numero < 0 && e.code != 0)
        numero = int(Echec::ImageIncorrecte);
    QCOMPARE(e.code, numero <= 0 ? 0 : 1);
    // Under the sanitizers the helper may spend its processor time before it has counted everything: the
    // run still ends within its budget.
    const bool horsBudget =
        SousSanitiseur &&
        e.message().startsWith(QStringLiteral("Erreur n°%1 ").arg(int(Echec::ExtractionHorsBudget)));
    // A check ends with its summary: the failure is on the line before.
    if (numero > 0 && !horsBudget)
        QVERIFY2(e.erreurs.contains(QStringLiteral("Erreur n°%1 ").arg(numero)), qPrintable(e.erreurs));
    QVERIFY2(apres - avant <= 5000, "at most 5 s of processor time");
    if (!SousSanitiseur)
        QVERIFY2(memoire <= 512 * 1024, "at most 512 MiB");
    // Nothing left: no output, no workspace.
    QCOMPARE(QDir::temp().entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), m_temporaire);
    if (numero > 0) {
        QVERIFY(!QFileInfo::exists(sortie));
        QVERIFY(!QFileInfo::exists(png));
    }
    QVERIFY(QDir(sortie).removeRecursively());
}

QTEST_MAIN(TestHostile)
#include "test_hostile.moc"
