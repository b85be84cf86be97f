// Passerel's command line, read as getopt_long reads it, and its manual page, which names the options it
// takes and no other.

#include "Appel.h"
#include "Essai.h"

#include <QRegularExpression>
#include <QSet>
#include <QTest>

#include <vector>

namespace {

// Turns a row's arguments into the argc and argv a main would get. The pointers in argv borrow the
// bytes held by `octets`, so that vector is filled completely before the first pointer is taken
// and outlives the call.
Appel lire(const QByteArrayList &arguments)
{
    // Option reading starts at argv[1]: without a name in front, the first argument would be
    // skipped.
    std::vector<QByteArray> octets{QByteArrayLiteral("passerel")};
    octets.insert(octets.end(), arguments.begin(), arguments.end());
    std::vector<char *> argv;
    for (QByteArray &argument : octets)
        argv.push_back(argument.data());
    // As in main, argv[argc] is null and not counted: for "a.qmb" alone, argc is 2 and argv holds
    // three pointers.
    argv.push_back(nullptr);
    return lireAppel(int(octets.size()), argv.data());
}

} // namespace

class TestPasserelAppel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lireAppel_data()
    {
        QTest::addColumn<QByteArrayList>("arguments");
        QTest::addColumn<int>("quoi");
        QTest::addColumn<QString>("fichier");
        QTest::addColumn<QString>("raison");
        const int fenetre = int(Appel::Quoi::Fenetre), aide = int(Appel::Quoi::Aide),
                  version = int(Appel::Quoi::Version), incorrect = int(Appel::Quoi::Incorrect);
        QTest::newRow("rien") << QByteArrayList{} << fenetre << QString() << QString();
        QTest::newRow("un menu") << QByteArrayList{"a.qmb"} << fenetre << "a.qmb" << QString();
        // The byte E9 followed by "." is not valid UTF-8. It is expected as the lone surrogate
        // 0xDC00 + 0xE9 = 0xDCE9, which keeps the byte's value where a replacement character would
        // lose it.
        QTest::newRow("un menu qui n'est pas UTF-8")
            << QByteArrayList{"caf\xE9.qmb"} << fenetre
            << QStringLiteral("caf") + QChar(0xDCE9) + QStringLiteral(".qmb") << QString();
        QTest::newRow("-V") << QByteArrayList{"-V"} << version << QString() << QString();
        QTest::newRow("--version") << QByteArrayList{"--version"} << version << QString() << QString();
        // getopt_long takes any unambiguous beginning of a long name.
        QTest::newRow("--vers") << QByteArrayList{"--vers"} << version << QString() << QString();
        QTest::newRow("-h") << QByteArrayList{"-h"} << aide << QString() << QString();
        // An option counts even after the menu, and the menu's name is then not reported:
        // `fichier` stays empty.
        QTest::newRow("--he après le menu")
            << QByteArrayList{"a.qmb", "--he"} << aide << QString() << QString();
        QTest::newRow("un menu nommé --help, après --")
            << QByteArrayList{"--", "--help"} << fenetre << "--help" << QString();
        QTest::newRow("-v") << QByteArrayList{"-v"} << incorrect << QString() << "option inconnue : « -v »";
        QTest::newRow("--inconnue") << QByteArrayList{"--inconnue"} << incorrect << QString()
                                    << "option inconnue : « --inconnue »";
        // The message names the option alone, without "=1"; a known option given a value, as in
        // the next row, has a reason of its own.
        QTest::newRow("--inconnue=1")
            << QByteArrayList{"--inconnue=1"} << incorrect << QString() << "option inconnue : « --inconnue »";
        QTest::newRow("--version=2") << QByteArrayList{"--version=2"} << incorrect << QString()
                                     << "l'option « --version » ne prend pas de valeur";
        QTest::newRow("deux menus") << QByteArrayList{"a.qmb", "b.qmb"} << incorrect << QString()
                                    << "un seul menu à la fois";
    }
    // Inside the class this name hides the function under test, which is reached through `lire`.
    void lireAppel()
    {
        QFETCH(QByteArrayList, arguments);
        QFETCH(int, quoi);
        QFETCH(QString, fichier);
        QFETCH(QString, raison);
        const Appel appel = lire(arguments);
        QCOMPARE(int(appel.quoi), quoi);
        QCOMPARE(appel.fichier, fichier);
        QCOMPARE(appel.raison, raison);
    }

    // Each name the page gives is read as its option; the names read and not given would be undocumented.
    void pageDeManuel()
    {
        const QString page = QString::fromUtf8(lireFichier(QStringLiteral(CHEMIN_PAGE_PASSEREL)));
        // Keeps the text between the OPTIONS heading and the next .SH. Without that heading the
        // section is empty, no name is found and the comparison of the sets fails.
        const QString section =
            page.section(QStringLiteral("\n.SH OPTIONS\n"), 1).section(QStringLiteral("\n.SH "), 0, 0);
        // Once C++ has read the escapes, this matches \fB\-\-help\fR and captures \-\-help;
        // removing the backslashes leaves --help.
        static const QRegularExpression nom(QStringLiteral("\\\\fB((?:\\\\-)+[A-Za-z]+)\\\\fR"));
        QSet<QString> noms;
        for (const QRegularExpressionMatch &trouve : nom.globalMatch(section))
            noms << trouve.captured(1).remove(u'\\');
        // Sets, so a name the page repeats counts once, while a missing or an extra one fails.
        QCOMPARE(noms, (QSet<QString>{QStringLiteral("-h"), QStringLiteral("--help"), QStringLiteral("-V"),
                                      QStringLiteral("--version")}));
        for (const QString &option : std::as_const(noms))
            QVERIFY2(lire({option.toUtf8()}).quoi != Appel::Quoi::Incorrect, qPrintable(option));
    }
};

QTEST_GUILESS_MAIN(TestPasserelAppel)
#include "test_passerel_appel.moc"
