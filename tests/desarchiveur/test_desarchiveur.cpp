/*
 * Runs whole extractions through the unpacking component and judges them by the returned code, the
 * error text, the list of names and the tree left on disk. Archives are built in memory, written
 * by preparer into a temporary sandbox and unpacked through extraire into a destination folder
 * there. Refusals compare the sandbox before and after, so a partial extraction or a file written
 * beside the destination shows up. Successes compare the destination with an expected tree. The
 * tests share one sandbox, so init must give them an empty destination before preparer adds the
 * archive and whatever should already be there.
 */
#include "Archive.h"
#include "CreerDesarchiveur.h"
#include "Essai.h"
#include "Hostiles.h"
#include "confinement/Sanitiseur.h"
#include "erreurs/Catalogue.h"
#include "extraction/Descripteur.h"

#include <QDir>
#include <QDirIterator>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <climits>
#include <clocale>
#include <sys/eventfd.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Type = EntreeArchive::Type;
// Each path below a folder with what it holds; folders end with "/", links show their target.

EntreeArchive fichier(const QByteArray &nom, const QByteArray &contenu = "contenu", bool nomUtf8 = true)
{
    // With nomUtf8 false the name's bytes go in without the UTF-8 mark, which the rows on
    // Windows-1252 names depend on.
    return {nom, contenu, Type::Fichier, {}, nomUtf8};
}

EntreeArchive dossier(const QByteArray &nom)
{
    return {nom, {}, Type::Dossier, {}, true};
}

// The target matters for links only; a device or a named pipe leaves it empty.
EntreeArchive special(Type type, const QByteArray &nom, const QByteArray &cible = {})
{
    return {nom, {}, type, cible, true};
}

QByteArray zip(const QList<EntreeArchive> &entrees)
{
    return fabriquerArchive(entrees, FormatArchive::Zip);
}

QByteArray tar(const QList<EntreeArchive> &entrees)
{
    return fabriquerArchive(entrees, FormatArchive::Tar);
}

// Content that does not compress, so that cutting the archive cuts into data.
QByteArray aleatoire(qsizetype taille)
{
    // The fixed seed gives the same bytes on every run, so a truncated archive is cut at the same
    // place each time.
    QRandomGenerator generateur(7);
    QByteArray octets(taille, Qt::Uninitialized);
    for (char &octet : octets)
        octet = char(generateur.bounded(256));
    return octets;
}

// The first entry whole, the second cut in the middle of its data.
QByteArray tronquee(FormatArchive format)
{
    const QByteArray entiere =
        fabriquerArchive({fichier("premier.txt"), fichier("second.bin", aleatoire(64 * 1024))}, format);
    // The first file holds 7 bytes and the second 65536 that do not compress, so half of the
    // archive ends roughly 32 KiB into the second one's data.
    return entiere.left(entiere.size() / 2);
}

// Whole, every header sound, but the compressed data of its second file damaged: only reading them tells.
QByteArray donneesAbimees(const QByteArray &premier)
{
    QByteArray texte;
    // The numbers jump about (0, 919, 838...) so that the text compresses without shrinking to
    // almost nothing: enough compressed bytes must remain to be damaged.
    for (int ligne = 0; texte.size() < 64 * 1024; ++ligne)
        texte += "ligne " + QByteArray::number(ligne * 7919 % 1000) + '\n';
    QByteArray archive = zip({fichier(premier), fichier("second.txt", texte)});
    // The first match is the name in the file's own header, ahead of the copy in the directory at
    // the end of the ZIP. Adding 40 passes the 10 bytes of the name and 30 more, to land in the
    // compressed data. The first entry's name must therefore not contain "second.txt".
    const qsizetype donnees = archive.indexOf("second.txt") + 40;
    // Inverting the bits changes a byte whatever its value, so all 16 bytes are sure to differ.
    for (qsizetype i = donnees; i < donnees + 16; ++i)
        archive[i] = char(~archive.at(i));
    return archive;
}

// The names differ (0.bin, 1.bin...), so that a refusal comes from the count or the total size and
// not from a duplicate. The repeated letter keeps the archive itself small.
QList<EntreeArchive> fichiersNumerotes(int combien, qsizetype taille)
{
    QList<EntreeArchive> entrees;
    for (int i = 0; i < combien; ++i)
        entrees.append(fichier(QByteArray::number(i) + ".bin", QByteArray(taille, 'x')));
    return entrees;
}

// Milliseconds of processor time of the children waited for so far.
qint64 tempsDesEnfants()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    // The microseconds are added before the division, so that two small parts are not both rounded
    // down: 600 µs of user time and 600 of system time give 1 ms, not 0.
    return (qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
}

// Low enough for the bombs and the crowd to stay small.
const Limites LimitesDeTest{1024 * 1024, 8};

// A name of `octets` bytes in components of 50, within the depth bound.
QByteArray nomLong(int octets)
{
    QByteArray nom;
    // A folder is added only while more than 51 bytes are still needed, which leaves 1 to 51 for
    // the last component. For 1025 bytes, 20 folders of 51 make 1020 and the file name takes the
    // last 5: 21 levels, so the length alone is out of bounds.
    while (nom.size() + 51 < octets)
        nom += QByteArray(50, 'n') + '/';
    return nom + QByteArray(octets - nom.size(), 'f');
}

// Every program libarchive could hand a stream to, as a script that leaves a mark when it runs.
const QStringList ProgrammesExternes{
    QStringLiteral("lzop"),     QStringLiteral("lrzip"),    QStringLiteral("grzip"),
    QStringLiteral("gzip"),     QStringLiteral("bzip2"),    QStringLiteral("xz"),
    QStringLiteral("lzma"),     QStringLiteral("lzip"),     QStringLiteral("zstd"),
    QStringLiteral("lz4"),      QStringLiteral("compress"), QStringLiteral("uncompress"),
    QStringLiteral("uudecode"), QStringLiteral("rpm2cpio")};

} // namespace

// Qt Test calls initTestCase once, then init before each test function and each of its data rows.
// A slot ending in _data supplies the rows of the one it is named after, and the columns must
// match the QFETCH names and types there.
class TestDesarchiveur : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void refuseToutLArchive_data();
    void refuseToutLArchive();
    void extrait_data();
    void extrait();
    void secondeExtractionRepartDeZero();
    void refuseUnFiltreIncorrect();
    void nAppelleAucunProgramme();
    void tientSonBudget_data();
    void tientSonBudget();
    void litLesFormatsDesMenus_data();
    void litLesFormatsDesMenus();

private:
    QString destination() const { return m_bac.filePath(QStringLiteral("destination")); }
    // A sibling of the destination, so that "../dehors/evade.txt" read from the destination really
    // leads here and a successful escape would leave a visible file.
    QString dehors() const { return m_bac.filePath(QStringLiteral("dehors")); }
    QString cheminArchive() const { return m_bac.filePath(QStringLiteral("archive")); }
    void preparer(const QByteArray &archive, const QString &dejaLa);
    int extraire(Ref<_Desarchiveur> &desarchiveur, bool remplacer, QString filtre, QString &liste);

    // The whole sandbox: the destination, a folder beside it with a witness file, and the archive.
    QTemporaryDir m_bac;
};

void TestDesarchiveur::initTestCase()
{
    // Entry names must not depend on the process locale: run under the one that mangles them.
    std::setlocale(LC_ALL, "C");
    QVERIFY(m_bac.isValid());
    QVERIFY(QDir().mkpath(dehors()));
    // The witness is written once and init does not restore it: a test that altered it would spoil
    // the sandbox for those that follow.
    QFile temoin(dehors() + QStringLiteral("/temoin.txt"));
    QVERIFY(temoin.open(QIODevice::WriteOnly));
    temoin.write("témoin");
}

void TestDesarchiveur::init()
{
    QDir(destination()).removeRecursively();
    QFile::remove(cheminArchive());
    // mkdir fails on a folder that already exists, so this check also proves that the earlier
    // destination was really removed.
    QCOMPARE(::mkdir(QFile::encodeName(destination()).constData(), 0755), 0);
}

// The archive file (none when null) and what the destination already holds.
void TestDesarchiveur::preparer(const QByteArray &archive, const QString &dejaLa)
{
    // Null and empty differ here: QByteArray() writes no file, for the missing archive, while
    // QByteArray("") writes a file of zero bytes, for the empty one.
    if (!archive.isNull()) {
        // Opening for writing truncates, so a test may call preparer twice and have the second
        // archive replace the first. The file is closed at the end of the block, before the
        // extraction reads it.
        QFile fichierArchive(cheminArchive());
        QVERIFY(fichierArchive.open(QIODevice::WriteOnly));
        QCOMPARE(fichierArchive.write(archive), archive.size());
    }
    const QByteArray ici = QFile::encodeName(destination());
    // The names laid down here (a.txt, menu, sortie) are those the rows put in their archives to
    // collide with them. Any other word, the empty one included, adds nothing.
    if (dejaLa == QLatin1String("fichier")) {
        QFile ancien(destination() + QStringLiteral("/a.txt"));
        QVERIFY(ancien.open(QIODevice::WriteOnly));
        ancien.write("ancien");
    } else if (dejaLa == QLatin1String("dossier")) {
        QCOMPARE(::mkdir(ici + "/menu", 0755), 0);
    } else if (dejaLa == QLatin1String("lien")) {
        QCOMPARE(::symlink(QFile::encodeName(dehors()).constData(), ici + "/sortie"), 0);
    }
}

// Sets the three properties again on every call, so that one object can serve several extractions.
// An empty filter takes all entries. The result is 0 on success, otherwise the value of an Echec,
// and liste receives the names extracted.
int TestDesarchiveur::extraire(Ref<_Desarchiveur> &desarchiveur, bool remplacer, QString filtre,
                               QString &liste)
{
    desarchiveur->setCheminArchive(cheminArchive());
    desarchiveur->setRepDestination(destination() + QLatin1Char('/'));
    desarchiveur->setRemplacerExistants(remplacer);
    return desarchiveur->Extraire(filtre, liste);
}

void TestDesarchiveur::refuseToutLArchive_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QString>("dejaLa");
    QTest::addColumn<bool>("remplacer");
    QTest::addColumn<Echec>("echec");

    const QByteArray absolu = QFile::encodeName(dehors()) + "/evade.txt";
    const QByteArray menu = "menu/Btn.ini";
    // Many rows put this sound entry ahead of the faulty one: an extraction that wrote entries as
    // it met them would leave menu/Btn.ini behind, and the comparison of the trees would show it.
    QTest::newRow("remontée par ..") << zip({fichier(menu), fichier("../dehors/evade.txt")}) << QString()
                                     << false << Echec::EntreeHorsDestination;
    // The first ".." only cancels "menu"; the second one leaves the destination. Looking at the
    // start of the name would not be enough.
    QTest::newRow("remontée au milieu du chemin") << zip({fichier("menu/../../dehors/evade.txt")})
                                                  << QString() << false << Echec::EntreeHorsDestination;
    // Backslashes count as separators, which makes this "../dehors/evade.txt". Taken literally on
    // Linux, it would be one odd file name inside the destination.
    QTest::newRow("remontée par barres inverses")
        << tar({fichier("..\\dehors\\evade.txt")}) << QString() << false << Echec::EntreeHorsDestination;
    QTest::newRow("chemin absolu") << tar({fichier(menu), fichier(absolu)}) << QString() << false
                                   << Echec::EntreeHorsDestination;
    QTest::newRow("nom vide") << tar({fichier("")}) << QString() << false << Echec::EntreeHorsDestination;
    // The third entry would be written through the link into the outside folder. The link itself
    // is what gets refused, whether its target is absolute, as here, or relative, as in the next
    // row.
    QTest::newRow("lien symbolique vers l'extérieur (zip)")
        << zip({fichier(menu), special(Type::LienSymbolique, "sortie", QFile::encodeName(dehors())),
                fichier("sortie/evade.txt")})
        << QString() << false << Echec::EntreeInterdite;
    QTest::newRow("lien symbolique relatif (tar)")
        << tar({fichier(menu), special(Type::LienSymbolique, "sortie", "../dehors"),
                fichier("sortie/evade.txt")})
        << QString() << false << Echec::EntreeInterdite;
    QTest::newRow("lien physique") << tar({fichier(menu), special(Type::LienDur, "dur", absolu)}) << QString()
                                   << false << Echec::EntreeInterdite;
    QTest::newRow("périphérique") << tar({fichier(menu), special(Type::Peripherique, "nul")}) << QString()
                                  << false << Echec::EntreeInterdite;
    QTest::newRow("tube nommé") << tar({fichier(menu), special(Type::Fifo, "tube")}) << QString() << false
                                << Echec::EntreeInterdite;
    // 8 MiB once expanded against a bound of 1 MiB, though the zeros take very little room in the
    // archive.
    QTest::newRow("bombe de décompression")
        << zip({fichier(menu), fichier("zeros.bin", QByteArray(8 * 1024 * 1024, '\0'))}) << QString() << false
        << Echec::ArchiveTropVolumineuse;
    // Each file is under the bound of 1024 KiB and four entries are fewer than eight, but together
    // they make 1200 KiB: the size is counted over the whole archive.
    QTest::newRow("bombe répartie en petits fichiers")
        << zip(fichiersNumerotes(4, 300 * 1024)) << QString() << false << Echec::ArchiveTropVolumineuse;
    // Nine entries against a bound of eight, with nine bytes in all: only the count can cause the
    // refusal.
    QTest::newRow("trop d'éléments") << zip(fichiersNumerotes(LimitesDeTest.entrees + 1, 1)) << QString()
                                     << false << Echec::ArchiveTropVolumineuse;
    // Two files of the bound below three folders each that the archive does not list: ten paths.
    QTest::newRow("dossiers impliqués par les chemins")
        << zipDossiersImplicites(4, 2) << QString() << false << Echec::ArchiveTropVolumineuse;
    QTest::newRow("pas une archive") << QByteArray("Ceci n'est pas une archive.\n") << QString() << false
                                     << Echec::ArchiveIllisible;
    QTest::newRow("fichier vide") << QByteArray("") << QString() << false << Echec::ArchiveIllisible;
    QTest::newRow("zip tronqué") << tronquee(FormatArchive::Zip) << QString() << false
                                 << Echec::ArchiveIllisible;
    QTest::newRow("tar tronqué") << tronquee(FormatArchive::Tar) << QString() << false
                                 << Echec::ArchiveIllisible;
    QTest::newRow("données abîmées") << donneesAbimees("a.txt") << QString() << false
                                     << Echec::ArchiveIllisible;
    // Replacing, the earlier file would be gone before the damage is reached: the data are read first.
    QTest::newRow("données abîmées, en remplaçant un fichier")
        << donneesAbimees("a.txt") << QStringLiteral("fichier") << true << Echec::ArchiveIllisible;
    QTest::newRow("archive introuvable") << QByteArray() << QString() << false << Echec::FichierIntrouvable;
    QTest::newRow("élément chiffré") << marquerChiffree(zip({fichier(menu), fichier("secret.txt")}))
                                     << QString() << false << Echec::EntreeChiffree;
    // Refused because replacing is off. With it on, a repeated name is accepted and the last one
    // wins, as a row of extrait_data shows.
    QTest::newRow("nom en double") << zip({fichier("a.txt"), fichier(menu), fichier("a.txt")}) << QString()
                                   << false << Echec::EntreeEnDouble;
    // "menu" would have to be both a file and the folder holding Btn.ini. Permission to replace,
    // given here, does not settle that.
    QTest::newRow("fichier et dossier du même nom")
        << zip({fichier("menu"), fichier(menu)}) << QString() << true << Echec::EntreeEnDouble;
    // The byte 0x81 alone is not valid UTF-8 and stands for no character in Windows-1252, so
    // neither reading gives a name.
    QTest::newRow("nom indécodable") << zip({fichier(menu), fichier("x\x81y.txt", "contenu", false)})
                                     << QString() << false << Echec::ArchiveIllisible;
    // The list of extracted names is separated by line breaks, so this one file would read there
    // as two.
    QTest::newRow("saut de ligne dans un nom") << tar({fichier(menu), fichier("a\nb.txt")}) << QString()
                                               << false << Echec::EcritureArchiveImpossible;
    QTest::newRow("chemin de 33 niveaux")
        << zipProfond(ProfondeurMax + 1) << QString() << false << Echec::CheminTropProfond;
    // One byte past the bound on length, while the number of components stays within the bound on
    // depth.
    QTest::newRow("chemin de 1025 octets")
        << zip({fichier(nomLong(LongueurCheminMax + 1))}) << QString() << false << Echec::CheminTropProfond;
    QTest::newRow("mille fichiers sous un dossier de 2000 niveaux")
        << zipProfond(2000, 1000) << QString() << false << Echec::CheminTropProfond;
    QTest::newRow("arbre plus profond que PATH_MAX")
        << zipProfond(PATH_MAX) << QString() << false << Echec::CheminTropProfond;
    QTest::newRow("xar") << fabriquerArchive({fichier(menu)}, FormatArchive::Xar) << QString() << false
                         << Echec::ArchiveIllisible;
    QTest::newRow("tar dans 30 couches de gzip")
        << gzipEnCouches(30) << QString() << false << Echec::ArchiveIllisible;
    // Its reader asks for gigabytes: the address-space bound refuses them at once; the sanitizer build has a
    // bound on resident memory only, which stops the helper once it has touched that much.
    QTest::newRow("7z aux cent millions de dossiers")
        << septZipDossiersAbsurdes() << QString() << false
        << (SousSanitiseur ? Echec::ExtractionHorsBudget : Echec::ArchiveIllisible);
    for (const char *programme : {"lzop", "lrzip", "grzip"})
        QTest::newRow(programme) << enteteCompresseurExterne(programme) << QString() << false
                                 << Echec::ArchiveIllisible;
    // The file in the way is not the first entry, yet menu/Btn.ini must not be left behind either,
    // and the old a.txt keeps its content.
    QTest::newRow("fichier déjà présent")
        << zip({fichier(menu), fichier("a.txt")}) << QStringLiteral("fichier") << false
        << Echec::EcritureArchiveImpossible;
    // "sortie" is already a link to the outside folder, so creating the file below it would write
    // there. Replacing is allowed in this row and the next, to show that the permission does not
    // extend to links.
    QTest::newRow("lien déjà présent dans la destination")
        << zip({fichier(menu), fichier("sortie/evade.txt")}) << QStringLiteral("lien") << true
        << Echec::EcritureArchiveImpossible;
    QTest::newRow("lien déjà présent à remplacer")
        << zip({fichier(menu), fichier("sortie")}) << QStringLiteral("lien") << true
        << Echec::EcritureArchiveImpossible;
}

void TestDesarchiveur::refuseToutLArchive()
{
    QFETCH(QByteArray, archive);
    QFETCH(QString, dejaLa);
    QFETCH(bool, remplacer);
    QFETCH(Echec, echec);
    preparer(archive, dejaLa);
    // Taken after preparer, so that the archive and the items already present belong to the
    // reference, and over the whole sandbox rather than the destination alone.
    const Arbre avant = arbre(m_bac.path());

    Ref<_Desarchiveur> desarchiveur = creerDesarchiveur(LimitesDeTest);
    QString liste;
    QCOMPARE(extraire(desarchiveur, remplacer, {}, liste), static_cast<int>(echec));

    // The catalogue's sentence, then what and where.
    const QString texte = desarchiveur->TexteErreur();
    QVERIFY2(texte.startsWith(descriptionDe(echec) + QLatin1Char(' ')), qPrintable(texte));
    // Beyond the description there must be the space and at least three more characters: the bare
    // sentence of the catalogue is not enough.
    QVERIFY2(texte.size() > descriptionDe(echec).size() + 3, qPrintable(texte));
    // Sound entries that came before the faulty one must not be reported as extracted.
    QVERIFY(liste.isEmpty());
    QCOMPARE(arbre(m_bac.path()), avant);
}

void TestDesarchiveur::extrait_data()
{
    QTest::addColumn<QByteArray>("archive");
    QTest::addColumn<QString>("dejaLa");
    QTest::addColumn<bool>("remplacer");
    QTest::addColumn<QString>("filtre");
    QTest::addColumn<QString>("liste");
    QTest::addColumn<Arbre>("attendu");

    // The list keeps the order of the archive and ends folders with "/".
    QTest::newRow("dossiers imbriqués")
        << zip({dossier("menu/"), dossier("menu/images/"), fichier("menu/images/fond.jpg", "JPEG"),
                fichier("menu/Btn.ini", "[Boutons]")})
        << QString() << false << QString()
        << QStringLiteral("menu/\nmenu/images/\nmenu/images/fond.jpg\nmenu/Btn.ini")
        << Arbre{{QStringLiteral("menu/"), ""},
                 {QStringLiteral("menu/images/"), ""},
                 {QStringLiteral("menu/images/fond.jpg"), "JPEG"},
                 {QStringLiteral("menu/Btn.ini"), "[Boutons]"}};
    // Folders that the archive only implies are created but not listed: the list names entries,
    // the tree shows what is on disk.
    QTest::newRow("dossiers sous-entendus")
        << tar({fichier("a/b/c.txt", "c")}) << QString() << false << QString() << QStringLiteral("a/b/c.txt")
        << Arbre{
               {QStringLiteral("a/"), ""}, {QStringLiteral("a/b/"), ""}, {QStringLiteral("a/b/c.txt"), "c"}};
    // The "./" entry stands for the destination itself, so it is neither listed nor created, and
    // the prefix is dropped from the other name.
    QTest::newRow("préfixe ./") << tar({dossier("./"), fichier("./a.txt", "a")}) << QString() << false
                                << QString() << QStringLiteral("a.txt")
                                << Arbre{{QStringLiteral("a.txt"), "a"}};
    QTest::newRow("nom Windows-1252 sans drapeau UTF-8")
        << zip({fichier("caf\xE9.txt", "x", false)}) << QString() << false << QString()
        << QStringLiteral("café.txt") << Arbre{{QStringLiteral("café.txt"), "x"}};
    // Without the mark, the bytes C3 A9 are read as Windows-1252, "Ã" then "©", even though they
    // would form a valid "é" in UTF-8. The mark decides, not a guess from the bytes; the next row
    // has the same bytes with the mark.
    QTest::newRow("nom Windows-1252 qui se lit aussi en UTF-8")
        << zip({fichier("\xC3\xA9.txt", "x", false)}) << QString() << false << QString()
        << QStringLiteral("Ã©.txt") << Arbre{{QStringLiteral("Ã©.txt"), "x"}};
    QTest::newRow("nom UTF-8 marqué")
        << zip({fichier("\xC3\xA9t\xC3\xA9.txt", "x")}) << QString() << false << QString()
        << QStringLiteral("été.txt") << Arbre{{QStringLiteral("été.txt"), "x"}};
    // Here the bytes themselves decide: E9 followed by "t" is not valid UTF-8, so the name is read
    // as Windows-1252, where E9 is "é".
    QTest::newRow("nom non UTF-8 dans un tar")
        << tar({fichier("\xE9t\xE9.txt", "x")}) << QString() << false << QString()
        << QStringLiteral("été.txt") << Arbre{{QStringLiteral("été.txt"), "x"}};
    // Entries with permission bits but no file type, as some 7z writers make them.
    QTest::newRow("7z : fichiers sans type")
        << septZipSansTypeDeFichier({fichier("Btn.ini", "[Param]"), fichier("images/Main.jpg", "JPEG")})
        << QString() << false << QString() << QStringLiteral("Btn.ini\nimages/Main.jpg")
        << Arbre{{QStringLiteral("Btn.ini"), "[Param]"},
                 {QStringLiteral("images/"), ""},
                 {QStringLiteral("images/Main.jpg"), "JPEG"}};
    // With no type to go by, the final "/" makes it a folder.
    QTest::newRow("7z : sans type, nommé comme un dossier")
        << septZipSansTypeDeFichier({fichier("x/", "")}) << QString() << false << QString()
        << QStringLiteral("x/") << Arbre{{QStringLiteral("x/"), ""}};
    // "*" does not cross a "/": sous/c.txt is left out although its extension matches, and its
    // folder is not created.
    QTest::newRow("filtre sans égard à la casse ni aux sous-dossiers")
        << zip({fichier("a.txt", "a"), fichier("b.jpg", "b"), fichier("sous/c.txt", "c")}) << QString()
        << false << QStringLiteral("*.TXT") << QStringLiteral("a.txt")
        << Arbre{{QStringLiteral("a.txt"), "a"}};
    QTest::newRow("filtre d'un sous-dossier")
        << zip({fichier("a.txt", "a"), fichier("sous/c.txt", "c")}) << QString() << false
        << QStringLiteral("sous/*") << QStringLiteral("sous/c.txt")
        << Arbre{{QStringLiteral("sous/"), ""}, {QStringLiteral("sous/c.txt"), "c"}};
    // The content goes from "ancien" to "nouveau" to "dernier". Both entries were extracted, so
    // the name is listed twice.
    QTest::newRow("remplacement permis")
        << zip({fichier("a.txt", "nouveau"), fichier("a.txt", "dernier")}) << QStringLiteral("fichier")
        << true << QString() << QStringLiteral("a.txt\na.txt") << Arbre{{QStringLiteral("a.txt"), "dernier"}};
    // Its first 32 KiB are zeros, which read as the end of an empty tar: nothing to expand.
    QTest::newRow("ISO 9660, lue comme un tar vide")
        << fabriquerArchive({fichier("Btn.ini")}, FormatArchive::Iso9660) << QString() << false << QString()
        << QString() << Arbre();
    // Replacing is off, yet a folder already there is no conflict, unlike a file: the new file
    // simply goes into it.
    QTest::newRow("dossier déjà présent")
        << zip({fichier("menu/Btn.ini", "b")}) << QStringLiteral("dossier") << false << QString()
        << QStringLiteral("menu/Btn.ini")
        << Arbre{{QStringLiteral("menu/"), ""}, {QStringLiteral("menu/Btn.ini"), "b"}};
}

void TestDesarchiveur::extrait()
{
    QFETCH(QByteArray, archive);
    QFETCH(QString, dejaLa);
    QFETCH(bool, remplacer);
    QFETCH(QString, filtre);
    QFETCH(QString, liste);
    QFETCH(Arbre, attendu);
    preparer(archive, dejaLa);
    const Arbre dehorsAvant = arbre(dehors());

    Ref<_Desarchiveur> desarchiveur = creerDesarchiveur(LimitesDeTest);
    QString obtenue;
    QCOMPARE(extraire(desarchiveur, remplacer, filtre, obtenue), 0);
    QCOMPARE(desarchiveur->TexteErreur(), QString());
    QCOMPARE(obtenue, liste);
    QCOMPARE(arbre(destination()), attendu);
    QCOMPARE(arbre(dehors()), dehorsAvant);

    // Plain modes whatever the archive said, the umask having its say.
    const mode_t masque = ::umask(0);
    ::umask(masque);
    for (auto element = attendu.cbegin(); element != attendu.cend(); ++element) {
        struct stat etat = {};
        // lstat does not follow links, so a link left in place of a file would be seen as a link
        // and fail the comparison of modes.
        QCOMPARE(
            ::lstat(QFile::encodeName(destination() + QLatin1Char('/') + element.key()).constData(), &etat),
            0);
        // The type and the permissions are checked together; the umask only takes permission bits
        // away. Under 022 the modes stay 0755 and 0644, under 077 they become 0700 and 0600.
        const mode_t voulu = element.key().endsWith(QLatin1Char('/')) ? (S_IFDIR | 0755) : (S_IFREG | 0644);
        QCOMPARE(etat.st_mode, voulu & ~masque);
    }
}

// One object and one liste serve a refused extraction and then a good one: the error text of the
// first must be gone after the second, and the list must hold only the new name.
void TestDesarchiveur::secondeExtractionRepartDeZero()
{
    Ref<_Desarchiveur> desarchiveur = creerDesarchiveur(LimitesDeTest);
    QVERIFY(!desarchiveur->RemplacerExistants());
    QString liste;
    preparer(tar({special(Type::Fifo, "tube")}), {});
    QCOMPARE(extraire(desarchiveur, false, {}, liste), static_cast<int>(Echec::EntreeInterdite));
    QVERIFY(!desarchiveur->TexteErreur().isEmpty());

    // init does not run between the two halves. The destination is still empty because the refusal
    // left nothing in it.
    preparer(zip({fichier("a.txt", "a")}), {});
    QCOMPARE(extraire(desarchiveur, false, {}, liste), 0);
    QCOMPARE(desarchiveur->TexteErreur(), QString());
    QCOMPARE(liste, QStringLiteral("a.txt"));
    QCOMPARE(arbre(destination()), (Arbre{{QStringLiteral("a.txt"), "a"}}));
}

void TestDesarchiveur::refuseUnFiltreIncorrect()
{
    preparer(zip({fichier("a.txt")}), {});
    Ref<_Desarchiveur> desarchiveur = creerDesarchiveur(LimitesDeTest);
    QString liste;
    // The bracket is not closed, so the pattern is invalid. The archive is sound, which leaves the
    // filter as the only cause of refusal.
    QCOMPARE(extraire(desarchiveur, false, QStringLiteral("[a"), liste),
             static_cast<int>(Echec::ValeurIncorrecte));
    QVERIFY(desarchiveur->TexteErreur().startsWith(descriptionDe(Echec::ValeurIncorrecte)));
    QCOMPARE(arbre(destination()), Arbre());
}

// No stream is ever handed to another program: each compressor libarchive knows of is here a script that
// leaves a mark, found first through PATH.
void TestDesarchiveur::nAppelleAucunProgramme()
{
    const QString programmes = m_bac.filePath(QStringLiteral("programmes"));
    const QString marque = m_bac.filePath(QStringLiteral("marque"));
    QVERIFY(QDir().mkpath(programmes));
    for (const QString &nom : ProgrammesExternes) {
        QFile script(programmes + u'/' + nom);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The script appends its own path to the mark, so that if the last check fails its message
        // names the programs that ran.
        script.write("#!/bin/sh\necho \"$0\" >> '" + QFile::encodeName(marque) + "'\n");
        script.close();
        QVERIFY(script.setPermissions(script.permissions() | QFile::ExeOwner));
    }
    const QByteArray chemin = qgetenv("PATH");
    // Placed first, these scripts are found before the real programs of the same names. The former
    // value is put back after the loop, since the environment is shared by the whole process.
    qputenv("PATH", QFile::encodeName(programmes) + ':' + chemin);
    for (const QByteArray &archive : {enteteCompresseurExterne("lzop"), enteteCompresseurExterne("lrzip"),
                                      enteteCompresseurExterne("grzip"), gzipEnCouches(1)}) {
        // Qt Test calls init once for this function, which has no rows, so the loop resets the
        // destination itself for each archive.
        init();
        preparer(archive, {});
        Ref<_Desarchiveur> desarchiveur = creerDesarchiveur(LimitesDeTest);
        QString liste;
        QCOMPARE(extraire(desarchiveur, false, {}, liste), static_cast<int>(Echec::ArchiveIllisible));
    }
    qputenv("PATH", chemin);
    QVERIFY2(!QFile::exists(marque), lireFichier(marque).constData());
}

// Past its processor time, or once the caller asks it to stop, the helper is stopped at once, nothing of it
// stays, and the message says which: a gigabyte of zeros takes the decoder far longer than the time given.
// (The memory bound: the 7z of absurd counts above.)
void TestDesarchiveur::tientSonBudget_data()
{
    QTest::addColumn<bool>("arreter");
    QTest::addColumn<Echec>("echec");
    QTest::addColumn<QString>("dit");
    // The figure in the message is the limit set in tientSonBudget, 200 ms shown as 0.2 s: the two
    // must change together.
    QTest::newRow("temps de calcul") << false << Echec::ExtractionHorsBudget
                                     << QStringLiteral("Elle a demandé plus de 0.2 s de calcul.");
    QTest::newRow("arrêt demandé") << true << Echec::ExtractionInterrompue
                                   << QStringLiteral("L'extraction a été interrompue.");
}

void TestDesarchiveur::tientSonBudget()
{
    QFETCH(bool, arreter);
    QFETCH(Echec, echec);
    QFETCH(QString, dit);
    // A gigabyte of zeros from a few megabytes: let through by the bounds on size, for the budget to stop.
    Limites limites;
    limites.rapport = qint64(1) << 20;
    limites.duree = std::chrono::milliseconds(200);
    const Descripteur arret(::eventfd(0, EFD_CLOEXEC));
    if (arreter) {
        // An eventfd takes writes of eight bytes, hence the 64-bit type. Its counter starts at 0,
        // and adding 1 makes it readable before the extraction begins, so the request to stop is
        // already waiting.
        const quint64 un = 1;
        QCOMPARE(::write(arret.fd(), &un, sizeof un), ssize_t(sizeof un));
        limites.arret = arret.fd();
        // A minute is far more than the test should use, so the request to stop, not the time
        // limit, has to end the extraction.
        limites.duree = std::chrono::minutes(1);
    }
    preparer(zipDeZeros(qint64(1) << 30), {});
    const Arbre avant = arbre(m_bac.path());

    Ref<_Desarchiveur> desarchiveur = creerDesarchiveur(limites);
    QString liste;
    // The counter also includes the helpers of earlier tests, so only the difference counts. It
    // grows once a child has ended and been waited for.
    const qint64 debut = tempsDesEnfants();
    QCOMPARE(extraire(desarchiveur, false, {}, liste), static_cast<int>(echec));
    QCOMPARE(desarchiveur->TexteErreur(), descriptionDe(echec) + u' ' + dit);
    QCOMPARE(arbre(m_bac.path()), avant);
    // Stopped as soon as asked, or at its budget whatever the machine's load: its own processor time.
    QVERIFY2(tempsDesEnfants() - debut < (arreter ? 200 : 600),
             qPrintable(QString::number(tempsDesEnfants() - debut)));
}

// What a menu can come in: the menu builder's ZIP, 7-Zip's 7z, a plain tar.
void TestDesarchiveur::litLesFormatsDesMenus_data()
{
    QTest::addColumn<FormatArchive>("format");
    QTest::newRow("zip") << FormatArchive::Zip;
    QTest::newRow("7z") << FormatArchive::SeptZip;
    QTest::newRow("tar") << FormatArchive::Tar;
}

void TestDesarchiveur::litLesFormatsDesMenus()
{
    // The same two entries are expected from each format. None of the archives lists images/, so
    // the component has to create it.
    QFETCH(FormatArchive, format);
    preparer(fabriquerArchive({fichier("Btn.ini", "[Param]"), fichier("images/Main.jpg", "JPEG")}, format),
             {});
    Ref<_Desarchiveur> desarchiveur = creerDesarchiveur(LimitesDeTest);
    QString liste;
    QCOMPARE(extraire(desarchiveur, false, {}, liste), 0);
    QCOMPARE(arbre(destination()), (Arbre{{QStringLiteral("Btn.ini"), "[Param]"},
                                          {QStringLiteral("images/"), ""},
                                          {QStringLiteral("images/Main.jpg"), "JPEG"}}));
}

// A core application is enough, as nothing here opens a window, so the tests run without a
// display.
QTEST_GUILESS_MAIN(TestDesarchiveur)
#include "test_desarchiveur.moc"
