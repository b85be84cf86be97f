// Faults around the output folder and of the system: the conversion fails, says so, and the earlier
// project stays whole.

#include "Archive.h"
#include "Conversion.h"
#include "Essai.h"
#include "Lanceur.h"
#include "erreurs/Catalogue.h"
#include "erreurs/Erreur.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <unistd.h>

namespace {

// Plain pictures compress to almost nothing, while the button's bitmap is large: a bound on the size
// of files can let the archive expand and stop the conversion's own writes.
QList<EntreeArchive> menu()
{
    const QByteArray ini =
        btnIni({QStringLiteral("[Param]"), QStringLiteral("Title=Pannes"), QStringLiteral("[Bouton1]"),
                QStringLiteral("PosX=10"), QStringLiteral("PosY=10"), QStringLiteral("Width=300"),
                QStringLiteral("Height=200")});
    QImage uni(320, 240, QImage::Format_RGB32);
    uni.fill(qRgb(40, 90, 160));
    const QByteArray image = jpeg(uni);
    return {{"Btn.ini", ini}, {"Main.jpg", image}, {"Hover.jpg", image}, {"Clic.jpg", image}};
}

constexpr qint64 TailleMaxFichier = 64 * 1024;

// Stops the run at its first bitmap by moving the output folder away, as a user may do.
class StatutDeplaceur : public Statut
{
public:
    StatutDeplaceur(QString de, QString vers) : m_de(std::move(de)), m_vers(std::move(vers)) {}
    void mess(const QString &) override {}
    void avantEcriture(const QString &) override { QVERIFY(QDir().rename(m_de, m_vers)); }

private:
    QString m_de, m_vers;
};

} // namespace

class TestPannes : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void projetEnLectureSeule();
    void dossierEnLectureSeule();
    void disquePlein();
    void dossierRetireEnCours();
    void filsRefuses();
    void disqueEnPanneALaFin_data();
    void disqueEnPanneALaFin();

private:
    QString chemin(const QString &nom) const { return m_bac->filePath(nom); }
    QString qmb() const { return chemin(QStringLiteral("menu.qmb")); }
    QString sortie() const { return chemin(QStringLiteral("sortie")); }
    // A first conversion that leaves a whole project in the output folder.
    void projetAnterieur();
    void echoueSansRienPerdre(const Execution &e, Echec attendu, const Arbre &avant);

    std::unique_ptr<QTemporaryDir> m_bac;
};

void TestPannes::init()
{
    m_bac = std::make_unique<QTemporaryDir>();
    QVERIFY(m_bac->isValid());
    ecrireFichier(qmb(), fabriquerArchive(menu()));
}

void TestPannes::projetAnterieur()
{
    const Execution e = lancerQmb2kel({qmb(), sortie()});
    QCOMPARE(e.code, 0);
    QVERIFY(QFileInfo::exists(chemin(QStringLiteral("sortie/Pannes.kel"))));
}

void TestPannes::echoueSansRienPerdre(const Execution &e, Echec attendu, const Arbre &avant)
{
    QVERIFY(e.termine);
    QCOMPARE(e.code, 1);
    QVERIFY2(e.sortie.isEmpty(), "no project path is printed");
    const QString debut =
        QStringLiteral("Erreur n°%1 : %2").arg(static_cast<int>(attendu)).arg(descriptionDe(attendu));
    QVERIFY2(e.message().startsWith(debut), qPrintable(e.erreurs));
    QCOMPARE(arbre(sortie()), avant);
    QVERIFY(QDir::temp().entryList({QStringLiteral("qmb2kel-*")}, QDir::Dirs).isEmpty());
}

void TestPannes::projetEnLectureSeule()
{
    projetAnterieur();
    QVERIFY(QFile::setPermissions(chemin(QStringLiteral("sortie/Pannes.kel")), QFile::ReadOwner));
    const Arbre avant = arbre(sortie());
    echoueSansRienPerdre(lancerQmb2kel({qmb(), sortie()}), Echec::PermissionRefusee, avant);
}

void TestPannes::dossierEnLectureSeule()
{
    if (geteuid() == 0)
        QSKIP("root writes into a folder without write permission: a read-only output folder stops "
              "nothing for root; the read-only project file and the full disk cover root");
    projetAnterieur();
    QVERIFY(QFile::setPermissions(sortie(), QFile::ReadOwner | QFile::ExeOwner));
    const Arbre avant = arbre(sortie());
    const Execution e = lancerQmb2kel({qmb(), sortie()});
    QVERIFY(QFile::setPermissions(sortie(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    echoueSansRienPerdre(e, Echec::PermissionRefusee, avant);
}

void TestPannes::disquePlein()
{
    projetAnterieur();
    const Arbre avant = arbre(sortie());
    for (const EntreeArchive &entree : menu())
        QVERIFY2(entree.contenu.size() < TailleMaxFichier, "the archive still expands under the bound");
    const Execution e = lancerQmb2kel({qmb(), sortie()}, TailleMaxFichier);
    echoueSansRienPerdre(e, Echec::DisquePlein, avant);
    // What was being written, quoted.
    QVERIFY2(e.message().contains(QStringLiteral("En écrivant « %1/").arg(sortie())), qPrintable(e.erreurs));
}

void TestPannes::dossierRetireEnCours()
{
    QTemporaryDir espace;
    for (const EntreeArchive &entree : menu())
        ecrireFichier(espace.filePath(QString::fromLatin1(entree.nom)), entree.contenu);
    const TravailConversion travail{espace.path() + u'/', sortie() + u'/'};
    QVERIFY(QDir().mkpath(sortie()));
    StatutMemoire statut;
    Conversion(statut, FacteursEcran{}, QStringLiteral(",")).LanceConv(travail);
    const QString ailleurs = chemin(QStringLiteral("ailleurs"));
    const Arbre avant = arbre(sortie());

    StatutDeplaceur deplaceur(sortie(), ailleurs);
    try {
        Conversion(deplaceur, FacteursEcran{}, QStringLiteral(",")).LanceConv(travail);
        QFAIL("the run goes on without its output folder");
    } catch (const Erreur &erreur) {
        QCOMPARE(erreur.numero(), static_cast<int>(Echec::CheminIntrouvable));
        QVERIFY2(erreur.description().contains(sortie()), qPrintable(erreur.description()));
    }
    QVERIFY2(!QFileInfo::exists(sortie()), "the output folder is not made again");
    QCOMPARE(arbre(ailleurs), avant);
}

// The pictures decode on threads of their own: when the system refuses them, a numbered message, never
// terminate.
void TestPannes::filsRefuses()
{
    projetAnterieur();
    const Arbre avant = arbre(sortie());
    const Execution e = lancerQmb2kel({qmb(), sortie()}, 0, Refus::Fils);
    QVERIFY2(e.termine, qPrintable(e.erreurs));
    QCOMPARE(e.code, 1);
    QVERIFY2(e.sortie.isEmpty(), "no project path is printed");
    QVERIFY2(e.message().startsWith(QStringLiteral("Erreur n°%1 : ").arg(int(Echec::RessourceRefusee))),
             qPrintable(e.erreurs));
    QCOMPARE(arbre(sortie()), avant);
    QVERIFY(QDir::temp().entryList({QStringLiteral("qmb2kel-*")}, QDir::Dirs).isEmpty());
}

// Everything is written, and the flush that makes the projects durable fails: no project is named, none is
// reported converted, and the failure is the catalogue's. Alone, the earlier project stays whole; in a
// batch, every menu's files and folders go.
void TestPannes::disqueEnPanneALaFin_data()
{
    QTest::addColumn<bool>("lot");
    QTest::newRow("un menu") << false;
    QTest::newRow("deux menus, -j 2") << true;
}

void TestPannes::disqueEnPanneALaFin()
{
    QFETCH(bool, lot);
    projetAnterieur();
    const Arbre avant = arbre(sortie());
    if (!lot) {
        echoueSansRienPerdre(lancerQmb2kel({qmb(), sortie()}, 0, Refus::Synchronisation),
                             Echec::ErreurEntreeSortie, avant);
        return;
    }
    const QString second = chemin(QStringLiteral("second.qmb"));
    QVERIFY(QFile::copy(qmb(), second));
    const QString parent = chemin(QStringLiteral("parent"));
    const Execution e = lancerQmb2kel(
        {QStringLiteral("-j"), QStringLiteral("2"), QStringLiteral("-o"), parent, qmb(), second}, 0,
        Refus::Synchronisation);
    QVERIFY(e.termine);
    QCOMPARE(e.code, 1);
    QVERIFY2(e.sortie.isEmpty(), "no project path is printed");
    const QStringList lignes = e.erreurs.trimmed().split(u'\n');
    const QString echec = QStringLiteral(" : Erreur n°%1 : %2")
                              .arg(static_cast<int>(Echec::ErreurEntreeSortie))
                              .arg(descriptionDe(Echec::ErreurEntreeSortie));
    // The summary, then each failure named, in the order of the arguments.
    QCOMPARE(lignes.size(), 3);
    QCOMPARE(lignes.at(0), QStringLiteral("2 menus : 0 converti, 2 en échec."));
    QVERIFY2(lignes.at(1).startsWith(qmb() + echec), qPrintable(e.erreurs));
    QVERIFY2(lignes.at(2).startsWith(second + echec), qPrintable(e.erreurs));
    QVERIFY2(!QFileInfo::exists(parent), "the parent made for the batch goes with its menus");
    QCOMPARE(arbre(sortie()), avant);
    QVERIFY(QDir::temp().entryList({QStringLiteral("qmb2kel-*")}, QDir::Dirs).isEmpty());
}

QTEST_MAIN(TestPannes)
#include "test_pannes.moc"
