/*
 * Loads the component library by path, resolves its exported functions by name and drives the
 * object it hands out: a small zip is built, unpacked and compared. The unload answer is read
 * before, during and after that object's life. The second test goes through the registry instead:
 * register, look the path up, create by class identifier, unregister. Both tests share the one
 * library loaded at the start, so a failed load stops the run before either begins.
 */
#include "Archive.h"
#include "composants/Exports.h"
#include "composants/Fabrique.h"
#include "composants/Registre.h"
#include "lib_Desarchiveur.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The component library as programs find it: loaded by path, or through the registry once it has
// registered itself.
class TestModuleDesarchiveur : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void creeCompteEtExtrait();
    void sInscritCommeToutComposant();

private:
    QLibrary m_module{QStringLiteral(MODULE_DESARCHIVEUR)};
};

void TestModuleDesarchiveur::initTestCase()
{
    // Registration writes the per-user registry: never the real one, even when run outside CTest.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY2(m_module.load(), qPrintable(m_module.errorString()));
}

void TestModuleDesarchiveur::creeCompteEtExtrait()
{
    const auto obtenir = reinterpret_cast<FonctionObtenirObjet>(m_module.resolve("DllGetClassObject"));
    const auto peutDecharger = reinterpret_cast<int (*)()>(m_module.resolve("DllCanUnloadNow"));
    QVERIFY(obtenir && peutDecharger);
    // The answer follows the number of live objects: 0 means the library may go, which holds
    // before the first object; it turns to 1 while desarchiveur is held and back to 0 after
    // liberer().
    QCOMPARE(peutDecharger(), 0);

    void *objet = nullptr;
    QCOMPARE(obtenir("{00000000-0000-0000-0000-000000000000}", _Desarchiveur::Identite, &objet), 1);
    QCOMPARE(objet, nullptr);
    QCOMPARE(obtenir(CLSID_Desarchiveur, _Desarchiveur::Identite, &objet), 0);
    // Takes over the reference that obtenir returned. An extra one here would outlive the single
    // liberer() below, and the last check would still read 1.
    Ref<_Desarchiveur> desarchiveur(static_cast<_Desarchiveur *>(objet));
    QCOMPARE(peutDecharger(), 1);

    QTemporaryDir bac;
    QVERIFY(QDir(bac.path()).mkdir(QStringLiteral("destination")));
    EntreeArchive ini;
    ini.nom = "menu/Btn.ini";
    ini.contenu = "[Boutons]";
    QFile archive(bac.filePath(QStringLiteral("menu.zip")));
    QVERIFY(archive.open(QIODevice::WriteOnly));
    archive.write(fabriquerArchive({ini}));
    archive.close();
    desarchiveur->setCheminArchive(archive.fileName());
    desarchiveur->setRepDestination(bac.filePath(QStringLiteral("destination/")));
    QString filtre, liste;
    QCOMPARE(desarchiveur->Extraire(filtre, liste), 0);
    QCOMPARE(liste, QStringLiteral("menu/Btn.ini"));
    QFile extrait(bac.filePath(QStringLiteral("destination/menu/Btn.ini")));
    QVERIFY(extrait.open(QIODevice::ReadOnly));
    QCOMPARE(extrait.readAll(), QByteArray("[Boutons]"));

    desarchiveur.liberer();
    QCOMPARE(peutDecharger(), 0);
}

void TestModuleDesarchiveur::sInscritCommeToutComposant()
{
    const auto inscrire = reinterpret_cast<int (*)()>(m_module.resolve("DllRegisterServer"));
    const auto desinscrire = reinterpret_cast<int (*)()>(m_module.resolve("DllUnregisterServer"));
    QVERIFY(inscrire && desinscrire);

    QCOMPARE(inscrire(), 0);
    const QString inscrite = Registre::bibliothequeDe(QString::fromLatin1(CLSID_Desarchiveur));
    // Canonical paths are compared because the same file may be reached through a symbolic link or
    // a differently written path.
    QCOMPARE(QFileInfo(inscrite).canonicalFilePath(), QFileInfo(m_module.fileName()).canonicalFilePath());
    QVERIFY(Fabrique::creer<_Desarchiveur>(QString::fromLatin1(CLSID_Desarchiveur)));

    QCOMPARE(desinscrire(), 0);
    QCOMPARE(Registre::bibliothequeDe(QString::fromLatin1(CLSID_Desarchiveur)), QString());
}

QTEST_GUILESS_MAIN(TestModuleDesarchiveur)
#include "test_desarchiveur_module.moc"
