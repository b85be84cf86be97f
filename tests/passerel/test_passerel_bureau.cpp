// Passerel under a real window manager on a private X server (test_bureau.sh starts both: Openbox, and
// KWin and Mutter where they are installed). The conversion window gets no frame of the desktop's, hence
// no button to minimise, maximise or close it; minimised or closed from the desktop all the same while it
// converts, the conversion goes on and the main window is shown again at its end. The desktop is driven as
// a user's tools drive it: xdotool and wmctrl; what it did is read back with xprop.

#include "Banc.h"
#include "Essai.h"
#include "Form1.h"
#include "ecran/FacteursEcran.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <functional>
#include <utility>

namespace {

QString executer(const QString &programme, const QStringList &arguments)
{
    QProcess processus;
    processus.start(programme, arguments);
    if (!processus.waitForFinished(10000))
        qWarning("%s did not answer", qPrintable(programme));
    return QString::fromUtf8(processus.readAllStandardOutput());
}

QString identite(WId fenetre)
{
    return QStringLiteral("0x%1").arg(fenetre, 0, 16);
}

// One property of a window as xprop writes it, without its name; empty while the window has none.
QString propriete(WId fenetre, const char *nom)
{
    const QString ligne = executer(QStringLiteral("xprop"),
                                   {QStringLiteral("-id"), identite(fenetre), QString::fromLatin1(nom)})
                              .simplified();
    const qsizetype egal = ligne.indexOf(QStringLiteral(" = "));
    if (egal >= 0)
        return ligne.mid(egal + 3);
    const qsizetype deuxPoints = ligne.indexOf(QStringLiteral("):"));
    return deuxPoints >= 0 ? ligne.mid(deuxPoints + 2).trimmed() : QString();
}

bool reduite(WId fenetre)
{
    return propriete(fenetre, "WM_STATE").contains(QStringLiteral("Iconic"));
}

// The window manager has taken the window in hand: it says so in WM_STATE, once it has set the rest.
bool geree(WId fenetre)
{
    return !propriete(fenetre, "WM_STATE").isEmpty();
}

// While the conversion is held, Qt's events may not run: the window manager answers on its own, and
// what it did is read again until it is there.
bool attendreSansEvenements(const std::function<bool()> &condition)
{
    QDeadlineTimer delai(10000);
    while (!condition()) {
        if (delai.hasExpired())
            return false;
        QThread::msleep(20);
    }
    return true;
}

// Runs an action once, while the conversion window shows its first cutting status: the run is held there
// until the action returns.
class PendantLaConversion : public QObject
{
public:
    std::function<void(WId)> action;

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override
    {
        const auto *ligne = qobject_cast<QLabel *>(objet);
        if (action && evenement->type() == QEvent::Paint && ligne &&
            ligne->window()->windowTitle() == QStringLiteral("Conversion") &&
            ligne->text().startsWith(QStringLiteral("Découpage"))) {
            const auto maintenant = std::exchange(action, {});
            maintenant(ligne->window()->winId());
        }
        return false;
    }
};

enum class Geste
{
    Aucun,
    ReduireParWmChangeState,
    ReduireParNetWmStateHidden,
    Fermer
};

} // namespace

class TestPasserelBureau : public QObject
{
    Q_OBJECT

    QTemporaryDir m_bac;
    QString m_qmb;

private Q_SLOTS:
    void initTestCase()
    {
        qInfo("window manager: %s",
              qPrintable(executer(QStringLiteral("wmctrl"), {QStringLiteral("-m")}).section(u'\n', 0, 0)));
        QCOMPARE(appelerExport(CHEMIN_CONVERGO, "DllRegisterServer"), 0);
        QCOMPARE(appelerExport(CHEMIN_DESARCHIVEUR, "DllRegisterServer"), 0);
        ecrireReglagesKEL({}, {});
        m_qmb = m_bac.filePath(QStringLiteral("menu.qmb"));
        ecrireMenu(m_qmb);
    }

    void conversion_data()
    {
        QTest::addColumn<Geste>("geste");
        QTest::newRow("laissée") << Geste::Aucun;
        QTest::newRow("réduite (WM_CHANGE_STATE)") << Geste::ReduireParWmChangeState;
        QTest::newRow("réduite (_NET_WM_STATE_HIDDEN)") << Geste::ReduireParNetWmStateHidden;
        QTest::newRow("fermée") << Geste::Fermer;
    }
    void conversion()
    {
        QFETCH(Geste, geste);
        BoiteEnregistree boite;
        Passerel::Form1 fenetre;
        fenetre.show();
        QVERIFY(QTest::qWaitForWindowActive(&fenetre));
        const WId principale = fenetre.winId();
        const QString projet = m_bac.filePath(QString::fromUtf8(QTest::currentDataTag()));
        controle<QLineEdit>(fenetre, "Text2")->setText(m_qmb);
        controle<QLineEdit>(fenetre, "Text3")->setText(m_bac.path());
        controle<QLineEdit>(fenetre, "Text4")->setText(QString::fromUtf8(QTest::currentDataTag()));

        bool gereeParLeBureau = false;
        QString cadre, actions;
        bool conversionReduite = false;
        PendantLaConversion pendant;
        pendant.action = [&](WId conversion) {
            gereeParLeBureau = attendreSansEvenements([&] { return geree(conversion); });
            cadre = propriete(conversion, "_NET_FRAME_EXTENTS");
            actions = propriete(conversion, "_NET_WM_ALLOWED_ACTIONS");
            switch (geste) {
            case Geste::Aucun:
                return;
            case Geste::ReduireParWmChangeState:
                executer(QStringLiteral("xdotool"), {QStringLiteral("windowminimize"), identite(conversion)});
                break;
            case Geste::ReduireParNetWmStateHidden:
                executer(QStringLiteral("wmctrl"),
                         {QStringLiteral("-i"), QStringLiteral("-r"), identite(conversion),
                          QStringLiteral("-b"), QStringLiteral("add,hidden")});
                break;
            case Geste::Fermer:
                executer(QStringLiteral("wmctrl"),
                         {QStringLiteral("-i"), QStringLiteral("-c"), identite(conversion)});
                return;
            }
            // Some managers do not minimise such a window at all (KWin, Mutter): they say so beforehand.
            if (actions.contains(QStringLiteral("MINIMIZE")))
                conversionReduite = attendreSansEvenements([&] { return reduite(conversion); });
            qInfo("conversion window minimised: %s; main window with it: %s",
                  conversionReduite ? "yes" : "no", reduite(principale) ? "yes" : "no");
        };
        qApp->installEventFilter(&pendant);
        QTest::mouseClick(controle<QPushButton>(fenetre, "Command6"), Qt::LeftButton);
        qApp->removeEventFilter(&pendant);

        QVERIFY2(!pendant.action, "the conversion never showed its cutting");
        QVERIFY(gereeParLeBureau);
        // No frame of the desktop's, so no button: the manager draws none (Openbox says 0 on every side,
        // KWin and Mutter say nothing). A fixed size, so nothing to maximise or resize.
        QVERIFY2(cadre.isEmpty() || cadre == QStringLiteral("0, 0, 0, 0"), qPrintable(cadre));
        QVERIFY2(!actions.contains(QStringLiteral("MAXIMIZE")) && !actions.contains(QStringLiteral("RESIZE")),
                 qPrintable(actions));
        QCOMPARE(boite.demandes.size(), 1);
        QCOMPARE(boite.demandes[0].texte, QStringLiteral("Conversion effectuée avec succès !"));
        QVERIFY(QFile::exists(projet + QStringLiteral("/Menu.kel")));
        QVERIFY2(QTest::qWaitFor([&] { return !reduite(principale) && !fenetre.isMinimized(); }),
                 qPrintable(propriete(principale, "WM_STATE")));
        QVERIFY(fenetre.isVisible());
    }
};

QTEST_MAIN(TestPasserelBureau)
#include "test_passerel_bureau.moc"
