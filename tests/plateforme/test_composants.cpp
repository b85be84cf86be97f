/*
 * Checks how a class name leads to a library and then to a live object. The component's own entry
 * points, Registre and the registration command write the composants.ini files, and Fabrique
 * creates objects from what those files say. The tests share these files through $XDG_CONFIG_HOME
 * and $XDG_CONFIG_DIRS, so both must name private folders before the program starts, and init()
 * resets the files before each test. Several helpers read or write the files without Registre, so
 * that the two sides are checked against each other. Failures thrown as Erreur are turned into
 * values the tests can compare.
 */
#include "IEssai.h"

#include "composants/Fabrique.h"
#include "composants/Registre.h"
#include "erreurs/Erreur.h"
#include "parametres/FichierIni.h"

#include <QLibrary>
#include <QProcess>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

namespace {

const QString CheminEssai = QStringLiteral(CHEMIN_COMPOSANT_ESSAI);
const QString CheminSansPointEntree = QStringLiteral(CHEMIN_SANS_POINT_ENTREE);
// The class names are constants and not literals, so QStringLiteral cannot take them.
const QString Premiere = QLatin1String(Essai::ClassePremiere);
const QString Seconde = QLatin1String(Essai::ClasseSeconde);

// One of the test component's own int() entry points, called as the registration tool calls it.
int appeler(const char *point)
{
    // The temporary QLibrary is gone after this statement, but its destructor does not unload the
    // library, so the pointer is still valid on the next line.
    auto fonction = reinterpret_cast<int (*)()>(QLibrary(CheminEssai).resolve(point));
    // -1 stands for a library or entry point that could not be resolved; the tests expect 0 or 1,
    // so it fails their comparison.
    return fonction ? fonction() : -1;
}

// The registry read straight from the private configuration folder, not through Registre.
QString inscriteDans(const QString &classe)
{
    // This repeats the layout that Registre::cheminFichier() gives when $XDG_CONFIG_HOME is
    // absolute; the two must change together.
    const QString fichier =
        qEnvironmentVariable("XDG_CONFIG_HOME") + QStringLiteral("/passerel/composants.ini");
    return FichierIni::lire(fichier).valeur(QStringLiteral("Classes"), classe);
}

// The failure of the creation, or nothing when the object was made.
std::optional<Erreur> echecDeCreation(const QString &classe, const char *interface = IEssai::Identite)
{
    try {
        // The cast checks nothing: an interface name other than IEssai::Identite is only usable
        // here when the creation is expected to fail. An exception other than Erreur goes through
        // to the test.
        Ref<IEssai> objet(static_cast<IEssai *>(Fabrique::creerObjet(classe, interface)));
        return std::nullopt;
    } catch (const Erreur &erreur) {
        return erreur;
    }
}

int numeroDeCreation(const QString &classe)
{
    // 0 means that the object was made; any other value is compared with an Echec number.
    const std::optional<Erreur> echec = echecDeCreation(classe);
    return echec ? echec->numero() : 0;
}

// Writes the system-wide registry, as an installed package does, under the first $XDG_CONFIG_DIRS folder.
void inscrireSysteme(const QString &classe, const QString &bibliotheque)
{
    // Only the first folder counts: "/a:/b" gives "/a/passerel".
    const QString dossier =
        qEnvironmentVariable("XDG_CONFIG_DIRS").section(QLatin1Char(':'), 0, 0) + QStringLiteral("/passerel");
    // QVERIFY leaves by a plain return, so this helper has to stay void.
    QVERIFY(QDir().mkpath(dossier));
    QFile fichier(dossier + QStringLiteral("/composants.ini"));
    // WriteOnly truncates the file, so each call replaces the whole system registry and leaves one
    // class in it. The text reaches the disk when the QFile is destroyed on return, before the
    // test reads it.
    QVERIFY(fichier.open(QIODevice::WriteOnly));
    fichier.write("[Classes]\n" + classe.toUtf8() + '=' + bibliotheque.toUtf8() + '\n');
}

// What a run of the command gave: its exit code and both outputs, or -1 and QProcess's own message
// when it did not start or did not end normally.
struct Execution
{
    int code;
    QString sortie;
    QString erreurs;
};

// With no configuration given, the command inherits this test's environment and so writes the very
// registry that inscriteDans() reads.
Execution lancerCommande(const QStringList &arguments, const QString &dossier = {},
                         const QString &configuration = {})
{
    QProcess commande;
    commande.setWorkingDirectory(dossier);
    if (!configuration.isEmpty()) {
        // setProcessEnvironment() replaces the whole environment, so the copy starts from the
        // current one; otherwise the command would lose $XDG_CONFIG_DIRS and the rest.
        QProcessEnvironment environnement = QProcessEnvironment::systemEnvironment();
        environnement.insert(QStringLiteral("XDG_CONFIG_HOME"), configuration);
        commande.setProcessEnvironment(environnement);
    }
    commande.start(QStringLiteral(CHEMIN_INSCRIRE_COMPOSANT), arguments);
    // -1 as a time limit waits without end. The exit status is tested too, because the exit code
    // of a crashed process means nothing.
    if (!commande.waitForFinished(-1) || commande.exitStatus() != QProcess::NormalExit)
        return {-1, {}, commande.errorString()};
    return {commande.exitCode(), QString::fromUtf8(commande.readAllStandardOutput()),
            QString::fromUtf8(commande.readAllStandardError())};
}

} // namespace

class TestComposants : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, first; a failure here makes QtTest skip the tests, which would otherwise delete
    // and overwrite registry files.
    void initTestCase()
    {
        // The registry must be the private one of this test, never the user's.
        const QString configuration = qEnvironmentVariable("XDG_CONFIG_HOME");
        QVERIFY2(!configuration.isEmpty(),
                 "XDG_CONFIG_HOME doit désigner un dossier privé (lancer par ctest).");
        // The added slash keeps a neighbour from passing: "/tmp/a" is a prefix of
        // "/tmp/ab/composants.ini", "/tmp/a/" is not.
        QVERIFY(Registre::cheminFichier().startsWith(configuration + QLatin1Char('/')));
        // An empty variable would make inscrireSysteme() write to "/passerel" at the root.
        QVERIFY2(!qEnvironmentVariableIsEmpty("XDG_CONFIG_DIRS"),
                 "XDG_CONFIG_DIRS doit désigner un dossier privé (lancer par ctest).");
    }

    // Runs before each test and each data row, so no row sees what another registered.
    void init()
    {
        // The result is ignored, as the file may well not exist yet.
        QFile::remove(Registre::cheminFichier());
        // Overwrites the system file with a class no test asks for, which drops the entries of the
        // previous test.
        inscrireSysteme(QStringLiteral("Passerel.Essai.Aucune"), QString());
    }

    // Relative folders in the XDG variables are invalid: ignored, never looked up from the current folder.
    void dossiersRelatifsIgnores()
    {
        const QString ailleurs = QStringLiteral("/ailleurs/libEssai.so");
        inscrireSysteme(Seconde, ailleurs);
        QTemporaryDir courant;
        // The trap sits where "piege" leads from the current folder. Premiere is registered there
        // alone, so finding it would betray a relative lookup; Seconde is in both places, so the
        // answer tells which file was read.
        QVERIFY(QDir(courant.path()).mkpath(QStringLiteral("piege/passerel")));
        QFile piege(courant.filePath(QStringLiteral("piege/passerel/composants.ini")));
        QVERIFY(piege.open(QIODevice::WriteOnly));
        piege.write("[Classes]\n" + Premiere.toUtf8() + "=/piege/libEssai.so\n" + Seconde.toUtf8() +
                    "=/piege/libEssai.so\n");
        piege.close();
        const QString dossier = QDir::currentPath();
        const QByteArray utilisateur = qgetenv("XDG_CONFIG_HOME"), systeme = qgetenv("XDG_CONFIG_DIRS");
        // Restores the process state even when a check returns early. Being declared after the
        // temporary folder, the guard runs before that folder is removed, so the current folder is
        // already back elsewhere by then.
        const auto retablir = qScopeGuard([&] {
            QDir::setCurrent(dossier);
            qputenv("XDG_CONFIG_HOME", utilisateur);
            qputenv("XDG_CONFIG_DIRS", systeme);
        });
        QVERIFY(QDir::setCurrent(courant.path()));
        qputenv("XDG_CONFIG_HOME", "piege");
        // Gives three entries: a relative one, an empty one and the real folder, which must still
        // be reached after the other two.
        qputenv("XDG_CONFIG_DIRS", "piege::" + systeme);

        QCOMPARE(Registre::bibliothequeDe(Premiere), QString());
        QCOMPARE(Registre::bibliothequeDe(Seconde), ailleurs);
        QCOMPARE(Registre::cheminFichier(),
                 QDir::homePath() + QStringLiteral("/.config/passerel/composants.ini"));
    }

    void inscriptionParLeComposant()
    {
        QCOMPARE(appeler("DllRegisterServer"), 0);
        QVERIFY(QFileInfo(CheminEssai).isAbsolute());
        QCOMPARE(inscriteDans(Premiere), CheminEssai);
        QCOMPARE(inscriteDans(Seconde), CheminEssai);
    }

    void creationParIdentite_data()
    {
        QTest::addColumn<QString>("classe");
        QTest::newRow("première classe") << Premiere;
        QTest::newRow("seconde classe") << Seconde;
    }

    void creationParIdentite()
    {
        QFETCH(QString, classe);
        // init() has removed the user's registry, so each row registers the component again.
        QCOMPARE(appeler("DllRegisterServer"), 0);
        const Ref<IEssai> objet = Fabrique::creer<IEssai>(classe);
        QVERIFY(objet);
        QCOMPARE(objet->classe(), classe);
    }

    void dechargementSelonLesObjetsVivants()
    {
        QCOMPARE(appeler("DllRegisterServer"), 0);
        // The entry point answers 0 when no object is alive and 1 otherwise. This first check also
        // needs the earlier tests to have released theirs.
        QCOMPARE(appeler("DllCanUnloadNow"), 0);
        Ref<IEssai> premier = Fabrique::creer<IEssai>(Premiere);
        // Shares the first object instead of making another. Once premier and second are released,
        // copie alone keeps that object alive, so the answer stays 1 until it goes too.
        Ref<IEssai> copie = premier;
        Ref<IEssai> second = Fabrique::creer<IEssai>(Seconde);
        QCOMPARE(appeler("DllCanUnloadNow"), 1);
        premier.liberer();
        second.liberer();
        QCOMPARE(appeler("DllCanUnloadNow"), 1);
        copie.liberer();
        QCOMPARE(appeler("DllCanUnloadNow"), 0);
    }

    void desinscriptionParLeComposant()
    {
        QCOMPARE(appeler("DllRegisterServer"), 0);
        QCOMPARE(appeler("DllUnregisterServer"), 0);
        QCOMPARE(inscriteDans(Premiere), QString());
        QCOMPARE(numeroDeCreation(Premiere), static_cast<int>(Echec::ClasseNonInscrite));
        QCOMPARE(numeroDeCreation(Seconde), static_cast<int>(Echec::ClasseNonInscrite));
    }

    void desinscrireUneClasseGardeLAutre()
    {
        QCOMPARE(appeler("DllRegisterServer"), 0);
        Registre::desinscrire({Premiere});
        QCOMPARE(numeroDeCreation(Premiere), static_cast<int>(Echec::ClasseNonInscrite));
        QCOMPARE(inscriteDans(Seconde), CheminEssai);
        QCOMPARE(numeroDeCreation(Seconde), 0);
    }

    // An installed system serves every user without a per-user step; a user's own entry still wins, and
    // the user's registrations never write into the system's file.
    void registreDuSysteme()
    {
        inscrireSysteme(Premiere, CheminEssai);
        QCOMPARE(numeroDeCreation(Premiere), 0);
        QCOMPARE(numeroDeCreation(Seconde), static_cast<int>(Echec::ClasseNonInscrite));

        // The user's entry hides the system's even though its library does not exist: the creation
        // fails and does not fall back. Once that entry is removed, the system's entry, left
        // intact, serves again.
        Registre::inscrire({Premiere}, QDir::temp().filePath(QStringLiteral("disparue.so")));
        QCOMPARE(numeroDeCreation(Premiere), static_cast<int>(Echec::BibliothequeIntrouvable));

        Registre::desinscrire({Premiere});
        QCOMPARE(numeroDeCreation(Premiere), 0);
    }

    // The registry an installation holds beside its libraries names libraries of that folder only, by
    // file name: anything that would lead elsewhere counts as no entry.
    void registreInstalle_data()
    {
        QTest::addColumn<QString>("ecrit");
        QTest::addColumn<QString>("attendu");
        QTest::newRow("nom de fichier") << "composant-essai.so"
                                        << "DOSSIER/composant-essai.so";
        // A null string means that no line is written for the class, while the empty but non-null
        // one of the next row writes a line with nothing after the equals sign.
        QTest::newRow("classe absente") << QString() << QString();
        QTest::newRow("nom vide") << "" << QString();
        QTest::newRow("dossier parent") << "../composant-essai.so" << QString();
        QTest::newRow("chemin absolu") << "/usr/lib/composant-essai.so" << QString();
        QTest::newRow("sous-dossier") << "sous/composant-essai.so" << QString();
        QTest::newRow("le dossier lui-même") << "." << QString();
        QTest::newRow("son parent") << ".." << QString();
    }
    void registreInstalle()
    {
        QFETCH(QString, ecrit);
        QFETCH(QString, attendu);
        QTemporaryDir dossier;
        QFile fichier(dossier.filePath(QStringLiteral("composants.ini")));
        QVERIFY(fichier.open(QIODevice::WriteOnly));
        // A valid neighbour, written first in the same section, shows that a refused entry does
        // not spoil the others.
        fichier.write("[Classes]\n" + Seconde.toUtf8() + "=autre.so\n");
        if (!ecrit.isNull())
            fichier.write(Premiere.toUtf8() + '=' + ecrit.toUtf8() + '\n');
        fichier.close();
        // DOSSIER stands for the temporary folder, whose path is not known when the rows are
        // built.
        QCOMPARE(Registre::bibliothequeInstallee(dossier.path(), Premiere),
                 QString(attendu).replace(QStringLiteral("DOSSIER"), dossier.path()));
        QCOMPARE(Registre::bibliothequeInstallee(dossier.path(), Seconde),
                 dossier.filePath(QStringLiteral("autre.so")));
        QCOMPARE(Registre::bibliothequeInstallee(QString(), Premiere), QString());
    }

    void echecsDeCreation_data()
    {
        QTest::addColumn<QString>("classe");
        QTest::addColumn<QString>("bibliotheque");
        QTest::addColumn<QByteArray>("interface");
        QTest::addColumn<Echec>("echec");
        // A plain const char * would be stored in the row as a QString and not match the
        // QByteArray column.
        const QByteArray essai = IEssai::Identite;
        QTest::newRow("classe jamais inscrite") << Premiere << QString() << essai << Echec::ClasseNonInscrite;
        QTest::newRow("bibliothèque disparue")
            << Premiere << QDir::temp().filePath(QStringLiteral("disparue.so")) << essai
            << Echec::BibliothequeIntrouvable;
        // The file exists, but a registered path must be absolute: the bare name is reported as a
        // library not found.
        QTest::newRow("chemin inscrit relatif")
            << Premiere << QFileInfo(CheminEssai).fileName() << essai << Echec::BibliothequeIntrouvable;
        QTest::newRow("bibliothèque sans DllGetClassObject")
            << Premiere << CheminSansPointEntree << essai << Echec::PointEntreeIntrouvable;
        QTest::newRow("interface inconnue")
            << Premiere << CheminEssai << QByteArray("Passerel.IInconnue") << Echec::CreationRefusee;
        QTest::newRow("classe que la bibliothèque ne sert pas")
            << QStringLiteral("Passerel.Essai.Autre") << CheminEssai << essai << Echec::CreationRefusee;
    }

    void echecsDeCreation()
    {
        QFETCH(QString, classe);
        QFETCH(QString, bibliotheque);
        QFETCH(QByteArray, interface);
        QFETCH(Echec, echec);
        // An empty library leaves the class unregistered, which is what the first row needs.
        if (!bibliotheque.isEmpty())
            Registre::inscrire({classe}, bibliotheque);
        const std::optional<Erreur> erreur = echecDeCreation(classe, interface.constData());
        // Has to come before the next lines, which dereference the optional.
        QVERIFY(erreur);
        QCOMPARE(erreur->numero(), static_cast<int>(echec));
        QVERIFY2(erreur->description().startsWith(descriptionDe(echec)), qPrintable(erreur->description()));
    }

    void commandeInscritPuisDesinscrit_data()
    {
        QTest::addColumn<QString>("argument");
        QTest::addColumn<QString>("dossier");
        QTest::newRow("chemin absolu") << CheminEssai << QDir::tempPath();
        // The command gets a bare name and finds it from its working folder, yet the registry must
        // end up with the full path.
        QTest::newRow("nom dans le dossier courant")
            << QFileInfo(CheminEssai).fileName() << QFileInfo(CheminEssai).path();
    }

    void commandeInscritPuisDesinscrit()
    {
        QFETCH(QString, argument);
        QFETCH(QString, dossier);
        const Execution inscription = lancerCommande({argument}, dossier);
        QCOMPARE(inscription.code, 0);
        QCOMPARE(inscription.erreurs, QString());
        QVERIFY(!inscription.sortie.isEmpty());
        QCOMPARE(inscriteDans(Premiere), CheminEssai);
        QCOMPARE(numeroDeCreation(Premiere), 0);

        const Execution desinscription = lancerCommande({QStringLiteral("--desinscrire"), argument}, dossier);
        QCOMPARE(desinscription.code, 0);
        QCOMPARE(desinscription.erreurs, QString());
        QCOMPARE(inscriteDans(Premiere), QString());
        QCOMPARE(inscriteDans(Seconde), QString());
    }

    void commandeEchoue_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("configuration");
        QTest::addColumn<Echec>("echec");
        const QString desinscrire = QStringLiteral("--desinscrire");
        QTest::newRow("bibliothèque absente")
            << QStringList{QDir::temp().filePath(QStringLiteral("absente.so"))} << QString()
            << Echec::BibliothequeIntrouvable;
        QTest::newRow("sans DllRegisterServer")
            << QStringList{CheminSansPointEntree} << QString() << Echec::PointEntreeIntrouvable;
        QTest::newRow("sans DllUnregisterServer")
            << QStringList{desinscrire, CheminSansPointEntree} << QString() << Echec::PointEntreeIntrouvable;
        QTest::newRow("aucune bibliothèque") << QStringList{} << QString() << Echec::AppelIncorrect;
        QTest::newRow("option inconnue")
            << QStringList{QStringLiteral("--inconnue"), CheminEssai} << QString() << Echec::AppelIncorrect;
        // The component's own failure, a registry that cannot be written, comes back with its number.
        QTest::newRow("registre impossible à écrire")
            << QStringList{CheminEssai} << CheminEssai + QStringLiteral("/config")
            << Echec::CheminIntrouvable;
    }

    void commandeEchoue()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, configuration);
        QFETCH(Echec, echec);
        // For the row with a configuration, the folder lies beneath the component's own file,
        // where no folder can be created, not even by root.
        const Execution execution = lancerCommande(arguments, QDir::tempPath(), configuration);
        // Excludes success, and also the -1 that lancerCommande() gives for a command that did not
        // run to its end.
        QVERIFY(execution.code > 0);
        // Both values go to one arg() call, which replaces in a single pass, so a percent sign in
        // the description is not taken for a marker.
        const QString attendu = QStringLiteral("Erreur n°%1 : %2")
                                    .arg(QString::number(static_cast<int>(echec)), descriptionDe(echec));
        QVERIFY2(execution.erreurs.startsWith(attendu), qPrintable(execution.erreurs));
        QCOMPARE(execution.sortie, QString());
        QCOMPARE(inscriteDans(Premiere), QString());
    }
};

// Runs without a display, on a QCoreApplication. The .moc include below is needed because the
// Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TestComposants)
#include "test_composants.moc"
