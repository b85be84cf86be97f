// tKEL end to end, loaded through the component service with the real unpacking component: what the
// user sees in each box, what is returned and what stays on disk.

#include "Archive.h"
#include "Essai.h"
#include "composants/Exports.h"
#include "composants/Fabrique.h"
#include "ecran/FacteursEcran.h"
#include "lib_Desarchiveur.h"
#include "lib_tKEL.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLabel>
#include <QLibrary>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTime>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// The smallest menu the tests convert: one 8 by 6 button at (1, 2), so it ends at (9, 8), well
// inside the 32 by 24 images. Without the background, Main.jpg is missing and the run fails after
// the unpacking has succeeded, which the failure tests rely on.
QByteArray menuSimple(bool avecFond = true)
{
    QList<EntreeArchive> entrees{
        {"Btn.ini", btnIni({QStringLiteral("[Param]"), QStringLiteral("Title=Accueil"), QStringLiteral("[B]"),
                            QStringLiteral("PosX=1"), QStringLiteral("PosY=2"), QStringLiteral("Width=8"),
                            QStringLiteral("Height=6")})},
        {"Hover.jpg", jpeg(imageMotif(32, 24))}};
    if (avecFond)
        entrees.append({"Main.jpg", jpeg(imageMotif(32, 24))});
    return fabriquerArchive(entrees);
}

// Hidden entries are listed too, so a forgotten dot file makes an "is empty" check fail. The list
// comes back sorted by name, which lets tests compare it with a fixed one.
QStringList contenu(const QString &dossier)
{
    return QDir(dossier).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Follows the conversion window while it lives: its owner, its flags and size, whether the window itself was
// painted before the run set any status, the statuses painted, in order, and those painted only once their
// bitmap was written. The window is activated as soon as it shows, before it is painted, as some desktops do.
class Temoin : public QObject
{
public:
    // The conversion creates its window itself and the tests get no pointer to it, so the filter
    // sits on the application, where the events of all its widgets pass first.
    Temoin() { qApp->installEventFilter(this); }
    ~Temoin() override { qApp->removeEventFilter(this); }

    QWidget *proprietaire = nullptr;
    Qt::WindowFlags drapeaux;
    QSize taille;
    bool peinteAvantLeTravail = false;
    QStringList peints;

protected:
    bool eventFilter(QObject *objet, QEvent *evenement) override
    {
        auto *fenetre = qobject_cast<QDialog *>(objet);
        if (fenetre && fenetre->windowTitle() == QStringLiteral("Conversion")) {
            if (evenement->type() == QEvent::Show) {
                proprietaire = fenetre->parentWidget();
                drapeaux = fenetre->windowFlags();
                taille = fenetre->size();
                QCoreApplication::postEvent(fenetre, new QEvent(QEvent::WindowActivate),
                                            Qt::HighEventPriority);
            } else if (evenement->type() == QEvent::Paint && !m_peinte) {
                m_peinte = true;
                peinteAvantLeTravail = fenetre->findChild<QLabel *>()->text().isEmpty();
            }
        }
        auto *ligne = qobject_cast<QLabel *>(objet);
        if (ligne && evenement->type() == QEvent::Paint &&
            ligne->window()->windowTitle() == QStringLiteral("Conversion") && !ligne->text().isEmpty() &&
            (peints.isEmpty() || peints.last() != ligne->text())) {
            peints.append(ligne->text());
        }
        return QObject::eventFilter(objet, evenement);
    }

private:
    bool m_peinte = false;
};

} // namespace

class TestTKEL : public QObject
{
    Q_OBJECT

    QTemporaryDir m_tmp, m_sortie;
    // One path for all the tests; convertir() writes the archive there anew at each call.
    QString m_qmb;

    // Converts the archive into a fresh output folder without a final "/".
    QString convertir(const QByteArray &archive, QString &repSortie)
    {
        ecrireFichier(m_qmb, archive);
        // The object is released on return, after its result has been copied out. repSortie is
        // passed on by reference, so the tests can see whether the call changed it.
        Ref<_tKEL> kel = Fabrique::creer<_tKEL>(QString::fromLatin1(CLSID_tKEL));
        QString qmb = m_qmb;
        const QString resultat = kel->Convergo(qmb, repSortie);
        return resultat;
    }

    // A new output folder, as Passerel makes one before it calls; empty when it cannot be made.
    QString dossierNeuf(const QString &nom) const
    {
        // mkdir fails on a folder that exists, and the output folder is not emptied between tests,
        // so every caller needs a name of its own.
        const QString dossier = m_sortie.filePath(nom);
        return QDir().mkdir(dossier) ? dossier : QString();
    }

    // The caller's window, shown and active, as Passerel's is when it calls.
    static bool montrerActive(QWidget &fenetre)
    {
        fenetre.show();
        return QTest::qWaitForWindowActive(&fenetre);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(appelerExport(CHEMIN_CONVERGO, "DllRegisterServer"), 0);
        QCOMPARE(appelerExport(CHEMIN_DESARCHIVEUR, "DllRegisterServer"), 0);
        FacteursEcran::imposer(FacteursEcran{15, 15});
        m_qmb = m_sortie.filePath(QStringLiteral("menu.qmb"));
    }
    void init() { qputenv("TMPDIR", QFile::encodeName(m_tmp.path())); }
    void cleanup()
    {
        QDir(m_tmp.path()).removeRecursively();
        // The user's own, as QTemporaryDir made it: used as it is.
        QDir().mkpath(m_tmp.path());
        QFile::setPermissions(m_tmp.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void succes()
    {
        BoiteEnregistree boite;
        QString repSortie = dossierNeuf(QStringLiteral("projet"));
        QVERIFY(!repSortie.isEmpty());
        const QString resultat = convertir(menuSimple(), repSortie);
        // The folder went in without a final slash and comes back with one; the path of the
        // project is built on that form.
        QCOMPARE(repSortie, m_sortie.filePath(QStringLiteral("projet/")));
        QCOMPARE(resultat, repSortie + QStringLiteral("Accueil.kel"));
        QVERIFY(lireFichier(resultat).startsWith("[Format]\r\n"));
        // The full contents are compared, so an unexpected extra file fails as surely as a missing
        // one. The single button gives two images, normal and hovered.
        QCOMPARE(contenu(repSortie),
                 (QStringList{QStringLiteral("Accueil.kel"), QStringLiteral("Bouton0_normal.bmp"),
                              QStringLiteral("Bouton0_survol.bmp"), QStringLiteral("ImageFond.jpg")}));
        QVERIFY(boite.demandes.isEmpty());
        QVERIFY2(contenu(m_tmp.path()).isEmpty(), "the workspace is removed after success");
    }

    // The window is painted before the run starts, each status as soon as it is set; the window belongs
    // to the caller's and draws its own frame, without a button: its inside (309 x 23 pixels at 96 dpi)
    // with the border and caption the project file counts.
    void fenetreDeConversion()
    {
        BoiteEnregistree boite;
        QWidget appelant;
        QVERIFY(montrerActive(appelant));
        QString repSortie = dossierNeuf(QStringLiteral("fenetre"));
        QVERIFY(!repSortie.isEmpty());
        Temoin temoin;
        QVERIFY(!convertir(menuSimple(), repSortie).isEmpty());

        QCOMPARE(temoin.proprietaire, &appelant);
        QVERIFY(!(temoin.drapeaux &
                  (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint)));
        QVERIFY(temoin.drapeaux & Qt::FramelessWindowHint);
        QCOMPARE(temoin.taille, QSize(309 + 8, 23 + 25));
        QVERIFY(temoin.peinteAvantLeTravail);
        QCOMPARE(temoin.peints, (QStringList{QStringLiteral("Lecture du fichier..."),
                                             QStringLiteral("Découpage Bouton0_normal.bmp ..."),
                                             QStringLiteral("Découpage Bouton0_survol.bmp ..."),
                                             QStringLiteral("Copie de l'image de fond..."),
                                             QStringLiteral("Icone..."), QStringLiteral("Musique de fond..."),
                                             QStringLiteral("Filtre transparence...")}));
    }

    // Once the conversion window has closed no window is active: the box still belongs to the caller's.
    void boiteAuProprietaire()
    {
        BoiteEnregistree boite;
        QWidget appelant;
        QVERIFY(montrerActive(appelant));
        QString repSortie = dossierNeuf(QStringLiteral("proprietaire"));
        QVERIFY(!repSortie.isEmpty());
        // The archive without a background makes the run fail once its window has been shown,
        // which is what brings up the box.
        QCOMPARE(convertir(menuSimple(false), repSortie), QString());
        QCOMPARE(boite.demandes.size(), 1);
        QCOMPARE(boite.demandes[0].proprietaire, &appelant);
    }

    void archiveRefusee()
    {
        BoiteEnregistree boite;
        QString repSortie = m_sortie.path();
        QCOMPARE(convertir("pas une archive", repSortie), QString());
        // A refused archive leaves the caller's folder as it was given, without the final slash
        // that a success adds.
        QCOMPARE(repSortie, m_sortie.path());
        QCOMPARE(boite.demandes.size(), 1);
        QCOMPARE(boite.demandes[0].titre, QStringLiteral("Erreur !"));
        QCOMPARE(boite.demandes[0].icone, Icone::Erreur);
        QCOMPARE(boite.demandes[0].boutons, Boutons::Ok);
        QCOMPARE(boite.demandes[0].modalite, Modalite::Application);
        // The French description leads; libarchive's English words follow as a detail.
        QVERIFY2(QRegularExpression(QStringLiteral("^L'archive ne peut pas être lue\\. .*\\. Détail : \\S"))
                     .match(boite.demandes[0].texte)
                     .hasMatch(),
                 qPrintable(boite.demandes[0].texte));
        QVERIFY2(contenu(m_tmp.path()).isEmpty(), "the workspace is removed after a refused archive");
    }

    // A failing run after a successful one must not hand back the earlier project.
    void echecDuRunApresUnSucces()
    {
        BoiteEnregistree boite;
        QString premier = dossierNeuf(QStringLiteral("premier"));
        QVERIFY(!premier.isEmpty());
        QVERIFY(!convertir(menuSimple(), premier).isEmpty());

        QString second = dossierNeuf(QStringLiteral("second"));
        QVERIFY(!second.isEmpty());
        // The second call must return an empty string. Since convertir() creates its object anew,
        // an earlier result could come back only through something that outlives a call.
        QCOMPARE(convertir(menuSimple(false), second), QString());
        QCOMPARE(boite.demandes.size(), 1);
        QCOMPARE(boite.demandes[0].titre, QStringLiteral("Erreur n°53"));
        QCOMPARE(boite.demandes[0].modalite, Modalite::Systeme);
        QVERIFY(boite.demandes[0].texte.contains(QStringLiteral("Main.jpg")));
        QVERIFY2(contenu(m_tmp.path()).isEmpty(), "the unpacked menu is removed after a failed run");
    }

    void espaceDejaPris()
    {
        BoiteEnregistree boite;
        // The call lands in one of the next few seconds: take them all.
        const int maintenant = QTime::currentTime().msecsSinceStartOfDay() / 1000;
        // The folders are named after the second of the day: at 10:00:00 they are 36000, 36001 and
        // 36002. The modulo covers midnight, where 86399 is followed by 0 and 1.
        for (int s = maintenant; s < maintenant + 3; ++s) {
            const QString nom = QString::number(s % 86400);
            QVERIFY(QDir(m_tmp.path()).mkdir(nom));
            ecrireFichier(m_tmp.filePath(nom + QStringLiteral("/temoin")), "x");
        }
        QString repSortie = m_sortie.path();
        QCOMPARE(convertir(menuSimple(), repSortie), QString());
        QCOMPARE(boite.demandes.size(), 1);
        QCOMPARE(boite.demandes[0].titre, QStringLiteral("Erreur n°75"));
        QCOMPARE(boite.demandes[0].modalite, Modalite::Systeme);
        // The folder found in place still holds its file and nothing more: the failed call neither
        // emptied nor removed what it had not created.
        QCOMPARE(contenu(m_tmp.filePath(QString::number(maintenant))), QStringList{QStringLiteral("temoin")});
        QCOMPARE(repSortie, m_sortie.path());
    }

    // Folders of the user's that bear a name of ours (a year, a second of the day), private and full,
    // survive any conversion, whether one that succeeds or one killed beforehand.
    void dossiersDeLUtilisateur()
    {
        BoiteEnregistree boite;
        const int maintenant = QTime::currentTime().msecsSinceStartOfDay() / 1000;
        const QStringList noms{QStringLiteral("2024"), QString::number((maintenant + 43200) % 86400),
                               QStringLiteral("0")};
        for (const QString &nom : noms) {
            QVERIFY(QDir(m_tmp.path()).mkdir(nom));
            ecrireFichier(m_tmp.filePath(nom + QStringLiteral("/these.odt")), "x");
            QVERIFY(QFile::setPermissions(m_tmp.filePath(nom),
                                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
        }
        QString repSortie = dossierNeuf(QStringLiteral("utilisateur"));
        QVERIFY(!convertir(menuSimple(), repSortie).isEmpty());
        QVERIFY(boite.demandes.isEmpty());
        for (const QString &nom : noms)
            QCOMPARE(contenu(m_tmp.filePath(nom)), QStringList{QStringLiteral("these.odt")});
    }

    // A temporary folder shared by every user, as /tmp is, where another user took every name of the
    // next seconds first: the conversion runs in the user's private folder inside it all the same, and
    // leaves nothing there.
    void temporairePartage()
    {
        if (::geteuid() != 0)
            QSKIP("another user's folders need root to be made");
        BoiteEnregistree boite;
        QTemporaryDir racine;
        const QString partage = racine.filePath(QStringLiteral("tmp"));
        QVERIFY(QDir().mkdir(partage));
        QCOMPARE(::chmod(QFile::encodeName(partage).constData(), 01777), 0);
        const int maintenant = QTime::currentTime().msecsSinceStartOfDay() / 1000;
        for (int s = maintenant; s < maintenant + 3; ++s)
            for (const QString &nom :
                 {QString::number(s % 86400), QString::number(s % 86400) + QStringLiteral("tmpexe")}) {
                QVERIFY(QDir(partage).mkdir(nom));
                QCOMPARE(::chown(QFile::encodeName(partage + u'/' + nom).constData(), 65534, 65534), 0);
            }
        const QStringList pris = contenu(partage);
        qputenv("TMPDIR", QFile::encodeName(partage));
        QString repSortie = dossierNeuf(QStringLiteral("partage"));
        QVERIFY(!convertir(menuSimple(), repSortie).isEmpty());
        QVERIFY(boite.demandes.isEmpty());
        const QString prive = QStringLiteral("passerel-%1").arg(::geteuid());
        QCOMPARE(contenu(partage), QStringList(pris) << prive);
        QCOMPARE(QFileInfo(partage + u'/' + prive).permissions() & (QFile::ReadOther | QFile::ReadGroup),
                 QFile::Permissions());
        QCOMPARE(contenu(partage + u'/' + prive), QStringList());
    }

    void desarchiveurNonInscrit()
    {
        BoiteEnregistree boite;
        QCOMPARE(appelerExport(CHEMIN_DESARCHIVEUR, "DllUnregisterServer"), 0);
        QString repSortie = m_sortie.path();
        const QString resultat = convertir(menuSimple(), repSortie);
        // Registered again before anything is checked: a failing QCOMPARE returns at once, and the
        // tests that follow would then find no unpacking component.
        QCOMPARE(appelerExport(CHEMIN_DESARCHIVEUR, "DllRegisterServer"), 0);
        QCOMPARE(resultat, QString());
        QCOMPARE(boite.demandes.size(), 1);
        QCOMPARE(boite.demandes[0].titre, QStringLiteral("Erreur n°429"));
        QVERIFY(contenu(m_tmp.path()).isEmpty());
    }

    void dossierDeSortieAvecBarre()
    {
        BoiteEnregistree boite;
        // The folder is not created: the bar in its path is enough for the refusal, and no
        // workspace remains afterwards.
        QString repSortie = m_sortie.filePath(QStringLiteral("a|b"));
        QCOMPARE(convertir(menuSimple(), repSortie), QString());
        QCOMPARE(boite.demandes.size(), 1);
        QCOMPARE(boite.demandes[0].titre, QStringLiteral("Erreur n°52"));
        QVERIFY(contenu(m_tmp.path()).isEmpty());
    }

    // Files beside subfolders: the conversion works, and the subfolders go with the workspace.
    void sousDossiersDansLArchive()
    {
        BoiteEnregistree boite;
        // This menu declares no button and has no Hover.jpg, yet it converts. Its title "S" gives
        // the project its name, S.kel.
        QList<EntreeArchive> entrees{
            {"Btn.ini", btnIni({QStringLiteral("[Param]"), QStringLiteral("Title=S")})},
            {"Main.jpg", jpeg(imageMotif(8, 8))},
            {"extra/note.txt", "x"}};
        QString repSortie = m_sortie.path();
        QCOMPARE(convertir(fabriquerArchive(entrees), repSortie), m_sortie.filePath(QStringLiteral("S.kel")));
        QVERIFY(contenu(m_tmp.path()).isEmpty());
    }

    void kelVersQmbRefuse()
    {
        BoiteEnregistree boite;
        Ref<_tKEL> kel = Fabrique::creer<_tKEL>(QString::fromLatin1(CLSID_tKEL));
        // Both arguments go by reference, so the checks below also establish that the refusal
        // leaves them untouched.
        QString fichier = QStringLiteral("a.kel"), dossier;
        QCOMPARE(kel->KELversQMB(fichier, dossier), QString());
        QCOMPARE(fichier, QStringLiteral("a.kel"));
        QCOMPARE(dossier, QString());
        QCOMPARE(boite.demandes.size(), 1);
        QCOMPARE(boite.demandes[0].texte, QStringLiteral("Impossible de procéder à la conversion !"));
        QCOMPARE(boite.demandes[0].titre, QStringLiteral("Erreur n°-45"));
        QCOMPARE(boite.demandes[0].modalite, Modalite::Application);
    }

    void dechargeableSansObjet()
    {
        QLibrary convergo(QString::fromUtf8(CHEMIN_CONVERGO));
        auto peutDecharger = reinterpret_cast<int (*)()>(convergo.resolve("DllCanUnloadNow"));
        // resolve() gives null when the library or the symbol cannot be found; checking here
        // avoids a call through a null pointer.
        QVERIFY(peutDecharger);
        {
            // The inner block sets the object's lifetime: the answer is 1, not unloadable, while
            // it is held, and 0 once the brace has released it. A reference kept by an earlier
            // test would spoil the second answer.
            Ref<_tKEL> kel = Fabrique::creer<_tKEL>(QString::fromLatin1(CLSID_tKEL));
            QCOMPARE(peutDecharger(), 1);
        }
        QCOMPARE(peutDecharger(), 0);
    }

    // The component service is not the only caller of an export: a null identity is a refusal, not a crash.
    void identiteNulleRefusee_data()
    {
        QTest::addColumn<bool>("classe");
        QTest::addColumn<bool>("interface");
        QTest::addColumn<bool>("objet");
        QTest::addColumn<int>("attendu");
        QTest::newRow("classe nulle") << false << true << true << 1;
        QTest::newRow("interface nulle") << true << false << true << 1;
        QTest::newRow("objet nul") << true << true << false << int(Echec::AppelIncorrect);
    }

    void identiteNulleRefusee()
    {
        QFETCH(bool, classe);
        QFETCH(bool, interface);
        QFETCH(bool, objet);
        QFETCH(int, attendu);
        QLibrary convergo(QString::fromUtf8(CHEMIN_CONVERGO));
        const auto obtenir = reinterpret_cast<FonctionObtenirObjet>(convergo.resolve("DllGetClassObject"));
        QVERIFY(obtenir);
        void *cree = &convergo;
        QCOMPARE(obtenir(classe ? CLSID_tKEL : nullptr, interface ? _tKEL::Identite : nullptr,
                         objet ? &cree : nullptr),
                 attendu);
        if (objet)
            QCOMPARE(cree, nullptr);
    }
};

// A full QApplication is needed, as these tests show widgets. The moc output is included below
// because the classes with Q_OBJECT are declared in a source file.
QTEST_MAIN(TestTKEL)
#include "test_tkel.moc"
