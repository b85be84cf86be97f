/*
 * Checks the conversion between file names as raw bytes and as QString when the bytes are not
 * valid UTF-8, which Linux allows. The first test is a pure round trip through text; the second
 * creates such names on disk and passes the converted text to the listing, existence and path
 * functions; the third starts from text where Qt has already lost the bytes and recovers them from
 * the folders. Files are created with POSIX calls, since the names must hold exact bytes.
 */
#include "erreurs/Catalogue.h"
#include "fichiers/NomsLocaux.h"

#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <filesystem>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

class TestNomsLocaux : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Every byte string comes back from its text, and the text shows the stray bytes as \xNN.
    void allerRetour_data()
    {
        QTest::addColumn<QByteArray>("octets");
        QTest::addColumn<QString>("montre");
        QTest::newRow("vide") << QByteArray() << QString();
        QTest::newRow("ASCII") << QByteArray("menu.qmb") << QStringLiteral("menu.qmb");
        QTest::newRow("é en UTF-8") << QByteArray("caf\xC3\xA9") << QStringLiteral("café");
        // E9 opens a three-byte sequence in UTF-8, but the dot after it is no continuation byte,
        // so E9 stands alone.
        QTest::newRow("é en Latin-1") << QByteArray("caf\xE9.qmb") << QStringLiteral("caf\\xE9.qmb");
        QTest::newRow("caractère de 4 octets") << QByteArray("\xF0\x9F\x8E\xB5!") << QStringLiteral("🎵!");
        QTest::newRow("4 octets puis octet seul")
            << QByteArray("\xF0\x9F\x8E\xB5\xE9") << QStringLiteral("🎵\\xE9");
        // C0 AF would decode to "/" in a lax decoder. That would add a separator to the name, and
        // encoding it again would give one byte instead of two.
        QTest::newRow("forme trop longue de /") << QByteArray("\xC0\xAF") << QStringLiteral("\\xC0\\xAF");
        QTest::newRow("forme trop longue sur 3 octets")
            << QByteArray("\xE0\x80\xAF") << QStringLiteral("\\xE0\\x80\\xAF");
        QTest::newRow("forme trop longue sur 4 octets")
            << QByteArray("\xF0\x8F\xBF\xBF") << QStringLiteral("\\xF0\\x8F\\xBF\\xBF");
        // These bytes spell U+DCE9, a lone surrogate, which UTF-8 forbids; they are kept as three
        // stray bytes.
        QTest::newRow("surrogat encodé") << QByteArray("\xED\xB3\xA9") << QStringLiteral("\\xED\\xB3\\xA9");
        // The six bytes spell D83D then DCA9. Joined into one character they would be encoded
        // again as four bytes, and the round trip would fail.
        QTest::newRow("paire de surrogats encodée")
            << QByteArray("\xED\xA0\xBD\xED\xB2\xA9") << QStringLiteral("\\xED\\xA0\\xBD\\xED\\xB2\\xA9");
        // The value would be 0x110000, one past the last code point.
        QTest::newRow("au-delà de U+10FFFF")
            << QByteArray("\xF4\x90\x80\x80") << QStringLiteral("\\xF4\\x90\\x80\\x80");
        QTest::newRow("séquence coupée à la fin") << QByteArray("a\xE2\x82") << QStringLiteral("a\\xE2\\x82");
        // The sequence lacks its third byte; "z" ends it and must stay an ordinary letter, not be
        // swallowed with it.
        QTest::newRow("séquence coupée au milieu")
            << QByteArray("\xE2\x82z") << QStringLiteral("\\xE2\\x82z");
        QTest::newRow("suite sans tête") << QByteArray("\x80\xBF") << QStringLiteral("\\x80\\xBF");
        QTest::newRow("octets FE FF") << QByteArray("\xFE\xFF") << QStringLiteral("\\xFE\\xFF");
        // Valid UTF-8, yet visible() still escapes control characters: the tab as \t, the escape
        // byte as \x1B.
        QTest::newRow("contrôle") << QByteArray("a\tb\x1B") << QStringLiteral("a\\tb\\x1B");
        QByteArray tous;
        QString montres;
        // In rising order no byte completes a sequence: 80 to BF have no head before them, and
        // each later byte is followed by another non-continuation byte. All 128 must therefore
        // come out escaped.
        for (int octet = 0x80; octet <= 0xFF; ++octet) {
            tous += char(octet);
            montres += QStringLiteral("\\x") + QString::number(octet, 16).toUpper();
        }
        QTest::newRow("80 à FF seuls") << tous << montres;
    }

    void allerRetour()
    {
        QFETCH(QByteArray, octets);
        QFETCH(QString, montre);
        const QString nom = nomDepuisOctets(octets);
        QCOMPARE(octetsDuNom(nom), octets);
        QCOMPARE(visible(nom), montre);
        // Qt decodes a stray byte to U+FFFD, so this equality holds only for valid UTF-8. Such
        // names must be exactly the text Qt itself gives, so that they can be exchanged with Qt's
        // own functions.
        if (QString::fromUtf8(octets).toUtf8() == octets)
            QCOMPARE(nom, QString::fromUtf8(octets));
    }

    // A name that is not UTF-8 is found, walked and resolved to the same bytes.
    void leSystemeRendLesOctets()
    {
        QTemporaryDir racine;
        QVERIFY(racine.isValid());
        const QByteArray dossier = QFile::encodeName(racine.path()) + "/d\xE9";
        // Qt's removal would not find such names again.
        const auto nettoyage =
            qScopeGuard([&] { std::filesystem::remove_all(QFile::encodeName(racine.path()).toStdString()); });
        QCOMPARE(::mkdir(dossier.constData(), 0700), 0);
        // O_EXCL makes the call fail if the name is already there, so the entry listed below is
        // surely the one made here.
        const int fd =
            ::open((dossier + "/caf\xE9.qmb").constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);

        const QString nomDossier = nomDepuisOctets(dossier);
        QVERIFY(estDossier(nomDossier));
        const std::vector<EntreeDossier> entrees = lireDossier(nomDossier);
        QCOMPARE(entrees.size(), size_t(1));
        QVERIFY(entrees.front().fichier && !entrees.front().dossier && !entrees.front().lien);
        // Text converted in pieces and joined with "/" must give the same bytes as the joined
        // path.
        const QString fichier = nomDossier + u'/' + entrees.front().nom;
        QCOMPARE(octetsDuNom(fichier), dossier + "/caf\xE9.qmb");
        QVERIFY(existe(fichier) && !estDossier(fichier));
        // Enters the folder, goes up and enters it again by its last component, so resolving the
        // path has to handle the stray byte more than once.
        const QString detour =
            nomDossier + QStringLiteral("/../") + nomDossier.section(u'/', -1) + u'/' + entrees.front().nom;
        // The expected path starts from the canonical folder because the temporary folder may
        // itself be reached through a link.
        QCOMPARE(octetsDuNom(cheminReel(detour)),
                 QFile::encodeName(QFileInfo(racine.path()).canonicalFilePath()) + "/d\xE9/caf\xE9.qmb");
        // U+FFFD is a real character with its own bytes, so this name must not be taken for the
        // file whose stray byte Qt would show that way.
        QVERIFY(!existe(nomDossier + QStringLiteral("/caf\uFFFD.qmb")));

        // A link is said to be one, and typed by what it leads to.
        QCOMPARE(::symlink("d\xE9", (dossier + "/../lien\xE9").constData()), 0);
        // The link text is relative and resolved from the link's own folder, so it leads to the
        // folder made above. Access by index below also fixes the listing order: "d" before
        // "lien".
        const std::vector<EntreeDossier> racines = lireDossier(QFileInfo(racine.path()).filePath());
        QCOMPARE(racines.size(), size_t(2));
        QCOMPARE(octetsDuNom(racines[0].nom), QByteArray("d\xE9"));
        QVERIFY(racines[0].dossier && !racines[0].lien);
        QCOMPARE(octetsDuNom(racines[1].nom), QByteArray("lien\xE9"));
        QVERIFY(racines[1].dossier && racines[1].lien);
    }

    // What Qt's dialog gives for such names leads back to their bytes, unless two entries read the same.
    void nomsPerdusRetrouves()
    {
        QTemporaryDir racine;
        QVERIFY(racine.isValid());
        const QByteArray base = QFile::encodeName(QFileInfo(racine.path()).canonicalFilePath());
        // Declared after racine, so it is destroyed first and empties the folder before
        // QTemporaryDir tries its own removal.
        const auto nettoyage = qScopeGuard([&] { std::filesystem::remove_all(base.toStdString()); });
        // The parent comes first because mkdir creates one level at a time. The two inner names
        // differ only in their last byte, E8 or E9, and so read the same once Qt has decoded them.
        for (const QByteArray &dossier :
             {QByteArray("/d\xE9"), QByteArray("/d\xE9/deux\xE8"), QByteArray("/d\xE9/deux\xE9")})
            QCOMPARE(::mkdir((base + dossier).constData(), 0700), 0);
        const int fd =
            ::open((base + "/d\xE9/caf\xE9.qmb").constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        QVERIFY(fd >= 0);
        ::close(fd);

        // Imitates the loss: each stray byte becomes U+FFFD and the text no longer tells which
        // byte it was, so only the entries on disk can.
        const auto commeQt = [&](const QByteArray &suite) { return QString::fromUtf8(base + suite); };
        // Two components are damaged here, the folder and the file, and both must be recovered.
        QCOMPARE(octetsDuNom(retrouverNomsPerdus(commeQt("/d\xE9/caf\xE9.qmb"))),
                 base + "/d\xE9/caf\xE9.qmb");
        // Two entries fit this text, so no choice is made and the replacement character stays. The
        // five characters compared are "deux" and U+FFFD.
        QCOMPARE(retrouverNomsPerdus(commeQt("/d\xE9/deux\xE9")).right(5), QStringLiteral("deux\uFFFD"));
        // No entry fits, so the name is left as given even though its parent folder can be
        // recovered.
        QCOMPARE(retrouverNomsPerdus(commeQt("/d\xE9/absent\xE9.qmb")).right(11),
                 QStringLiteral("absent\uFFFD.qmb"));
        QCOMPARE(octetsDuNom(retrouverNomsPerdus(commeQt("/d\xE9"))), base + "/d\xE9");
    }
};

QTEST_GUILESS_MAIN(TestNomsLocaux)
#include "test_noms_locaux.moc"
