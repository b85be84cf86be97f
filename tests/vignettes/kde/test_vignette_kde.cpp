// Dolphin's thumbnail plugin as KIO's thumbnail worker loads it: found among the kf5/thumbcreator plugins
// for application/x-qmb, its creator made through new_creator, asked for the thumbnail of the sample and
// of menus it must refuse.

#include <KIO/PreviewJob>
#include <KIO/ThumbCreator>
#include <KPluginMetaData>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLibrary>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

// initTestCase runs first and fills the three members, which the other tests share; if it fails,
// QTest runs none of them.
class TestVignetteKde : public QObject
{
    Q_OBJECT

private slots:
    // The build's plugin, or an installed one: DOSSIER_MODULES_KDE names the Qt plugin folder that holds
    // it.
    void initTestCase()
    {
        // The folder named by the environment is made canonical because the loop below compares it
        // with canonical plugin paths: a link in it would otherwise match nothing.
        const QString dossier = qEnvironmentVariableIsSet("DOSSIER_MODULES_KDE")
                                    ? QDir(qEnvironmentVariable("DOSSIER_MODULES_KDE")).canonicalPath()
                                    : QStringLiteral(DOSSIER_MODULES);
        // Must come before the search, which looks for plugins in the library paths.
        QCoreApplication::addLibraryPath(dossier);
        // Another copy of the plugin may be installed on the system: only one below dossier is
        // kept, so that the test does not load the wrong one. The added slash stops a folder
        // "plugins" from matching "plugins2".
        for (const KPluginMetaData &module : KIO::PreviewJob::availableThumbnailerPlugins())
            if (module.pluginId() == QStringLiteral("qmbthumbnail") &&
                QFileInfo(module.fileName()).canonicalFilePath().startsWith(dossier + u'/'))
                m_module = module;
        QVERIFY2(m_module.isValid(), qPrintable(QStringLiteral("qmbthumbnail n'est pas parmi les modules de "
                                                               "vignettes de KIO dans %1")
                                                    .arg(dossier)));
        QVERIFY(m_module.mimeTypes().contains(QStringLiteral("application/x-qmb")));
        QVERIFY(!m_module.name().isEmpty());
        m_bibliotheque.setFileName(m_module.fileName());
        QVERIFY2(m_bibliotheque.load(), qPrintable(m_bibliotheque.errorString()));
        const auto creer = reinterpret_cast<newCreator>(m_bibliotheque.resolve("new_creator"));
        QVERIFY(creer);
        // The creator comes from a plain function that returns a bare pointer; from here the test
        // owns it.
        m_createur.reset(creer());
        QVERIFY(m_createur);
    }

    // The picture qmb2kel --vignette draws at the size asked, for any name, none of it read by a shell.
    void vignetteDuMenu_data()
    {
        // The sample is 640 × 480 and the size asked bounds its longer side: 256 gives a height of
        // 256 × 480 / 640 = 192.
        QTest::addColumn<QString>("nom");
        QTest::addColumn<int>("taille");
        QTest::addColumn<QSize>("attendue");
        QTest::newRow("128") << QStringLiteral("Accueil.qmb") << 128 << QSize(128, 96);
        QTest::newRow("256") << QStringLiteral("Accueil.qmb") << 256 << QSize(256, 192);
        QTest::newRow("nom à lire par un shell")
            << QStringLiteral("menu $(touch pris) ; `touch pris` 'é\".qmb") << 128 << QSize(128, 96);
    }
    void vignetteDuMenu()
    {
        QFETCH(QString, nom);
        QFETCH(int, taille);
        QFETCH(QSize, attendue);
        QTemporaryDir dossier;
        const QString menu = dossier.filePath(nom);
        QVERIFY(QFile::copy(QStringLiteral(CHEMIN_EXEMPLE), menu));
        QImage image;
        QVERIFY(m_createur->create(menu, taille, taille, image));
        QCOMPARE(image.size(), attendue);

        const QString reference = dossier.filePath(QStringLiteral("reference.png"));
        // execute gives a negative number when the program cannot start or crashes, so comparing
        // with 0 catches these as well as an error code.
        QCOMPARE(QProcess::execute(QStringLiteral(CHEMIN_QMB2KEL),
                                   {QStringLiteral("--taille"), QString::number(taille),
                                    QStringLiteral("--vignette"), reference, QStringLiteral("--"), menu}),
                 0);
        // Images of different formats never compare equal, so both are brought to RGB32 and only
        // the colours count.
        QCOMPARE(image.convertToFormat(QImage::Format_RGB32),
                 QImage(reference).convertToFormat(QImage::Format_RGB32));
        // A shell reading the name would run its touch in the current folder, or in the menu's if
        // the command had moved there; both are checked.
        QVERIFY(!QFile::exists(QStringLiteral("pris")) &&
                !QFile::exists(dossier.filePath(QStringLiteral("pris"))));
        // The copied menu and the reference: any other visible file would be something the plugin
        // left behind.
        QCOMPARE(QDir(dossier.path()).entryList(QDir::Files).size(), 2);
    }

    // What is no menu gets no thumbnail, which the worker answers as a failure.
    void refus_data()
    {
        QTest::addColumn<QByteArray>("contenu");
        QTest::newRow("texte") << QByteArray("Ceci n'est pas une archive.");
        QTest::newRow("vide") << QByteArray();
        // A marker, not content: refus writes no file for it, so the path given to the creator
        // names nothing.
        QTest::newRow("absent") << QByteArray("absent");
    }
    void refus()
    {
        QFETCH(QByteArray, contenu);
        QTemporaryDir dossier;
        const QString menu = dossier.filePath(QStringLiteral("casse.qmb"));
        if (contenu != "absent") {
            // The file lives in this block so that it is closed, and its bytes written out, before
            // the creator reads it.
            QFile fichier(menu);
            QVERIFY(fichier.open(QIODevice::WriteOnly));
            fichier.write(contenu);
        }
        QImage image;
        QVERIFY(!m_createur->create(menu, 128, 128, image));
        // A refusal must also leave the image untouched, not partly drawn.
        QVERIFY(image.isNull());
    }

private:
    KPluginMetaData m_module;
    QLibrary m_bibliotheque;
    // Its code lies in the loaded library, which must stay loaded as long as it lives. It is
    // declared last, so it is destroyed first.
    std::unique_ptr<ThumbCreator> m_createur;
};

// No display is needed: QImage works without a GUI application.
QTEST_GUILESS_MAIN(TestVignetteKde)
#include "test_vignette_kde.moc"
