// The line in place on a terminal: measured in the terminal's columns, the name elided in its middle and
// the counts kept, redrawn at most ten times a second and never the same text twice, its latest state
// drawn in the end. Widths are checked against the C library's own wcswidth, under C.UTF-8.

#include "Colonnes.h"
#include "CompteRendu.h"
#include "Essai.h"
#include "Lancement.h"
#include "LigneEnPlace.h"
#include "erreurs/Catalogue.h"

#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <atomic>
#include <chrono>
#include <clocale>
#include <cwchar>
#include <filesystem>
#include <vector>

#include <locale.h>
#include <unistd.h>

namespace {

// What a terminal under C.UTF-8 counts for the text, or -1 for what it cannot draw.
int wcswidthDe(const QString &texte)
{
    const locale_t utf8 = ::newlocale(LC_CTYPE_MASK, "C.UTF-8", nullptr);
    if (!utf8)
        return -2;
    const locale_t avant = ::uselocale(utf8);
    const std::wstring large = texte.toStdWString();
    const int largeur = ::wcswidth(large.c_str(), large.size());
    ::uselocale(avant);
    ::freelocale(utf8);
    return largeur;
}

// The texts drawn in place, in order: what lies between erasures, lines ended by a line feed left out.
QStringList dessins(const QString &terminal)
{
    QStringList textes;
    for (const QString &morceau : terminal.split(QStringLiteral("\r\033[K")))
        for (const QString &ligne : morceau.split(u'\n'))
            if (!ligne.isEmpty() && !morceau.contains(ligne + u'\n'))
                textes << ligne;
    return textes;
}

const QString Cjk = QString::fromUtf8("漢字仮名交じり文の見出しを三十二文字で書いた長い名前の最後");

} // namespace

class TestTerminal : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void colonnes_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::newRow("ASCII") << "accueil.qmb";
        QTest::newRow("accents composés") << QStringLiteral("e\u0301te\u0301.qmb");
        QTest::newRow("CJK") << Cjk;
        QTest::newRow("hangul") << QString::fromUtf8("한국어 메뉴");
        QTest::newRow("pleine chasse") << QString::fromUtf8("ＡＢＣ１２３");
        QTest::newRow("émoji hors du plan de base") << QString::fromUtf8("menu 😀🎉.qmb");
        QTest::newRow("octets échappés") << visible(QStringLiteral("a\033[31m\u009D.qmb"));
        QTest::newRow("espace sans chasse") << QStringLiteral("a\u200Bb");
    }
    void colonnes()
    {
        QFETCH(QString, texte);
        QCOMPARE(::colonnes(texte), wcswidthDe(texte));
    }

    // Elided to any width, the text keeps its start and its end and never takes more columns than given,
    // a wide character never cut in two.
    void eliderAuMilieu()
    {
        for (const QString &texte : {Cjk, QStringLiteral("dossier/") + Cjk + QStringLiteral(".qmb"),
                                     QStringLiteral("e\u0301").repeated(30), QString(100, u'x')}) {
            for (int largeur = 3; largeur <= ::colonnes(texte) + 2; ++largeur) {
                const QString elide = ::eliderAuMilieu(texte, largeur);
                QVERIFY2(::colonnes(elide) <= largeur && ::colonnes(elide) >= largeur - 2, qPrintable(elide));
                QCOMPARE(wcswidthDe(elide), ::colonnes(elide));
                if (::colonnes(texte) <= largeur) {
                    QCOMPARE(elide, texte);
                    continue;
                }
                const qsizetype marque = elide.indexOf(QStringLiteral("..."));
                QVERIFY(marque >= 0);
                QVERIFY(texte.startsWith(elide.left(marque)));
                QVERIFY(texte.endsWith(elide.mid(marque + 3)));
                QVERIFY(!elide.mid(marque + 3).startsWith(QStringLiteral("\u0301")));
            }
        }
    }

    // The width is read at each redraw; the counts stay whatever the width; the same text is not written
    // twice; a pipe gets no control code.
    void ligneEnPlace()
    {
        QString terminal;
        QTextStream flux(&terminal);
        int largeur = 80;
        LigneEnPlace ligne(flux, true, [&] { return largeur; });
        const QString debut = QStringLiteral("[37/300] "), fin = QStringLiteral(" : 40/101 boutons");
        QVERIFY(ligne.dessiner(debut, Cjk, fin));
        QVERIFY(!ligne.dessiner(debut, Cjk, fin));
        largeur = 60;
        QVERIFY(ligne.dessiner(debut, Cjk, fin));
        largeur = 30;
        QVERIFY(ligne.dessiner(debut, Cjk, fin));
        ligne.ecrire(QStringLiteral("au-dessus"));
        const QStringList textes = dessins(terminal);
        QCOMPARE(textes.size(), 3);
        for (qsizetype i = 0; i < textes.size(); ++i) {
            QVERIFY(textes.at(i).startsWith(debut) && textes.at(i).endsWith(fin));
            const int bornes[] = {79, 59, 29};
            QVERIFY2(wcswidthDe(textes.at(i)) <= bornes[i], qPrintable(textes.at(i)));
        }
        QVERIFY(terminal.endsWith(QStringLiteral("\r\033[Kau-dessus\n")));

        QString tube;
        QTextStream fluxTube(&tube);
        LigneEnPlace sansLigne(fluxTube, false, [] { return 80; });
        QVERIFY(!sansLigne.dessiner(debut, Cjk, fin));
        sansLigne.ecrire(QStringLiteral("une ligne"));
        QCOMPARE(tube, QStringLiteral("une ligne\n"));
    }

    // 40 menus of 101 buttons, four at a time, in 1.4 s of a clock the test moves: about one redraw per
    // tenth of a second, never twice the same text, and the run's latest state drawn before the line goes.
    void cadence()
    {
        std::atomic<std::chrono::steady_clock::rep> temps{0};
        const auto horloge = [&] {
            return std::chrono::steady_clock::time_point(std::chrono::steady_clock::duration(temps.load()));
        };
        QString terminal, sortie;
        QTextStream flux(&terminal), fluxSortie(&sortie);
        const qsizetype menus = 40;
        const int boutons = 101, taches = 4;
        const auto pas =
            std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::milliseconds(1400)) /
            (menus * (boutons + 1));
        QString dernier;
        {
            CompteRendu compte({true, false, true, [] { return 80; }, menus, false, horloge}, fluxSortie,
                               flux);
            for (qsizetype premier = 0; premier < menus; premier += taches)
                for (int faits = 0; faits <= boutons; ++faits)
                    for (qsizetype rang = premier; rang < premier + taches; ++rang) {
                        const QString nom = QStringLiteral("menu%1.qmb").arg(rang);
                        compte.progression(rang, nom, faits, faits == 0 ? 0 : boutons);
                        dernier = QStringLiteral("[%1/%2] %3").arg(rang + 1).arg(menus).arg(nom) +
                                  (faits == 0 ? QString()
                                              : QStringLiteral(" : %1/%2 boutons").arg(faits).arg(boutons));
                        temps += pas.count();
                    }
            compte.effacer();
        }
        const QStringList textes = dessins(terminal);
        QVERIFY2(textes.size() >= 10 && textes.size() <= 16, qPrintable(QString::number(textes.size())));
        for (qsizetype i = 1; i < textes.size(); ++i)
            QVERIFY(textes.at(i) != textes.at(i - 1));
        QCOMPARE(textes.constLast(), dernier);
        QVERIFY(terminal.endsWith(QStringLiteral("\r\033[K")));
    }

    // A name of 32 CJK characters on a terminal of 60 columns: every state of the line fits in the
    // terminal, so none is left behind by a wrap, and each keeps its counts.
    void nomLargeSurTerminalEtroit()
    {
        if (!terminalPossible())
            QSKIP("no pseudo-terminal here");
        QTemporaryDir dossier;
        const QByteArray qmb = QFile::encodeName(dossier.filePath(Cjk + QStringLiteral(".qmb")));
        ecrireFichier(QFile::decodeName(qmb), menu(QStringLiteral("Large"), 12));
        const ExecutionTerminal e = executerSurTerminal(
            {"-j1", "-o", QFile::encodeName(dossier.filePath(QStringLiteral("parent"))), qmb},
            {STDERR_FILENO}, 60);
        QVERIFY2(e.code == 0, e.terminal.constData());
        const QStringList textes = dessins(QString::fromUtf8(e.terminal));
        QVERIFY(!textes.isEmpty());
        for (const QString &texte : textes) {
            QVERIFY2(wcswidthDe(texte) >= 0 && wcswidthDe(texte) <= 59, qPrintable(texte));
            QVERIFY2(texte.startsWith(QStringLiteral("[1/1] ")), qPrintable(texte));
        }
        QVERIFY2(textes.constLast().endsWith(QStringLiteral(" : 12/12 boutons")),
                 qPrintable(textes.constLast()));
        QVERIFY(QString::fromUtf8(e.terminal).endsWith(QStringLiteral("1 menu : 1 converti, 0 en échec.\n")));
    }
};

QTEST_MAIN(TestTerminal)
#include "test_terminal.moc"
