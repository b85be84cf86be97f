// The button cutter, compared pixel by pixel with the source picture.

#include "Decoupe.h"
#include "Essai.h"
#include "erreurs/Erreur.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

// QtTest carries table values through Qt's meta-type system, so FacteursEcran has to be known
// there before it can be the type of a column.
Q_DECLARE_METATYPE(FacteursEcran)

class TestDecoupe : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the rectangle to cut, the two screen factors and the bitmap size to expect.
    // The width is the rectangle's own; the height is multiplied by the first factor and divided
    // by the second: 8 × 15 / 12 = 10 rows, 10 × 12 / 15 = 8 rows, and no change when the factors
    // are equal.
    void rectangle_data()
    {
        QTest::addColumn<QRect>("rectangle");
        QTest::addColumn<FacteursEcran>("facteurs");
        QTest::addColumn<QSize>("taille");
        const FacteursEcran egaux{15, 15};
        QTest::newRow("dedans") << QRect(5, 7, 10, 6) << egaux << QSize(10, 6);
        QTest::newRow("au-delà des bords droit et bas") << QRect(35, 25, 10, 10) << egaux << QSize(10, 10);
        // Bitmap pixel (3, 4) falls on source pixel (0, 0), so 3 columns on the left and 4 rows on
        // top stay white and only 5 × 4 pixels are copied.
        QTest::newRow("origine négative") << QRect(-3, -4, 8, 8) << egaux << QSize(8, 8);
        QTest::newRow("entièrement dehors") << QRect(100, 100, 5, 5) << egaux << QSize(5, 5);
        QTest::newRow("image entière") << QRect(0, 0, 40, 30) << egaux << QSize(40, 30);
        QTest::newRow("facteur vertical plus petit : surface plus haute")
            << QRect(2, 2, 6, 8) << FacteursEcran{15, 12} << QSize(6, 10);
        QTest::newRow("facteur vertical plus grand : premières lignes seules")
            << QRect(2, 2, 6, 10) << FacteursEcran{12, 15} << QSize(6, 8);
    }
    void rectangle()
    {
        QFETCH(QRect, rectangle);
        QFETCH(FacteursEcran, facteurs);
        QFETCH(QSize, taille);
        const QImage source = imageMotif(40, 30);
        const QImage bitmap = bitmapEcrit(source, rectangle.x(), rectangle.y(), rectangle.width(),
                                          rectangle.height(), facteurs);
        QCOMPARE(bitmap.size(), taille);
        for (int y = 0; y < bitmap.height(); ++y)
            for (int x = 0; x < bitmap.width(); ++x) {
                const QPoint p = rectangle.topLeft() + QPoint(x, y);
                // Being inside the source is not enough. With factors {15, 12} the surface has 10
                // rows for a rectangle of 8: rows 8 and 9 must be white, although the source does
                // have pixels at that height.
                const bool copie = source.rect().contains(p) && y < rectangle.height();
                const QRgb attendu = copie ? source.pixel(p) : qRgb(255, 255, 255);
                QVERIFY2(bitmap.pixel(x, y) == attendu,
                         qPrintable(QStringLiteral("pixel %1,%2").arg(x).arg(y)));
            }
    }

    // zoneBitmap is given sizes and no picture, so a bad size is refused before a pixel is needed.
    // Zero and negative sizes share one failure number.
    void tailleRefusee_data()
    {
        QTest::addColumn<int>("largeur");
        QTest::addColumn<int>("hauteur");
        QTest::addColumn<int>("numero");
        QTest::newRow("largeur nulle") << 0 << 5 << int(Echec::ValeurIncorrecte);
        QTest::newRow("hauteur négative") << 5 << -1 << int(Echec::ValeurIncorrecte);
    }
    void tailleRefusee()
    {
        QFETCH(int, largeur);
        QFETCH(int, hauteur);
        QFETCH(int, numero);
        try {
            zoneBitmap(QSize(4, 4), 0, 0, largeur, hauteur, {}, QStringLiteral("Bouton7_clc.bmp"));
            QFAIL("the size should be refused");
        } catch (const Erreur &erreur) {
            QCOMPARE(erreur.numero(), numero);
            // The name passed as last argument must come back in the message, since nothing else
            // in the call says which bitmap was refused.
            QVERIFY(erreur.description().contains(QStringLiteral("Bouton7_clc.bmp")));
        }
    }

    // The bytes of all the bitmaps together are bounded, whatever the picture: real large menus pass, a
    // hostile Btn.ini is refused by its first bitmap past the bound, before anything is written.
    void borneDeSortie_data()
    {
        // A bitmap counts for 54 bytes of header plus 3 bytes a pixel, rows padded to 4 bytes. At
        // 7680x4320 that is 99532854 bytes: ten make 995328540, under the bound of 1073741824, and
        // the eleventh brings 1094861394. With three bitmaps a button, the eleventh is the second
        // one of button 3, hence Bouton3_survol.bmp.
        QTest::addColumn<QSize>("bouton");
        QTest::addColumn<int>("boutons");
        QTest::addColumn<QString>("refuse");
        QTest::newRow("101 boutons sur 7680x4320") << QSize(1200, 600) << 101 << QString();
        QTest::newRow("3 boutons de 3840x2160") << QSize(3840, 2160) << 3 << QString();
        QTest::newRow("3 boutons de 7680x4320") << QSize(7680, 4320) << 3 << QString();
        QTest::newRow("4 boutons de 7680x4320")
            << QSize(7680, 4320) << 4 << QStringLiteral("Bouton3_survol.bmp");
        // 32767 is the largest size a qint16 holds, and one such bitmap takes more than 3 GB, so
        // the very first is refused.
        QTest::newRow("un bouton de 32767x32767")
            << QSize(32767, 32767) << 1 << QStringLiteral("Bouton0_normal.bmp");
    }
    void borneDeSortie()
    {
        QFETCH(QSize, bouton);
        QFETCH(int, boutons);
        QFETCH(QString, refuse);
        QTemporaryDir dossier;
        const QString source = dossier.filePath(QStringLiteral("Main.jpg"));
        // The picture is only 40 × 30 while the buttons go up to 32767 × 32767: the total depends
        // on the sizes asked for, not on what the picture can fill.
        ecrireFichier(source, jpeg(imageMotif(40, 30)));
        StatutMemoire statut;
        ImagesEtat images;
        Decoupeur decoupeur(statut, images, {});
        try {
            // The order of the loops matters: the refused name in the table is found by counting
            // normal, survol, clc for each button in turn.
            for (int n = 0; n < boutons; ++n)
                for (const QString &etat :
                     {QStringLiteral("normal"), QStringLiteral("survol"), QStringLiteral("clc")})
                    decoupeur.CreerImage(
                        source, 0, 0, qint16(bouton.width()), qint16(bouton.height()),
                        dossier.filePath(QStringLiteral("Bouton%1_%2.bmp").arg(n).arg(etat)));
            QVERIFY2(refuse.isEmpty(), "the menu should be refused");
        } catch (const Erreur &erreur) {
            QVERIFY2(!refuse.isEmpty(), qPrintable(erreur.description()));
            QCOMPARE(erreur.numero(), int(Echec::SortieTropVolumineuse));
            QVERIFY2(erreur.description().contains(citer(refuse)) &&
                         erreur.description().contains(
                             QStringLiteral("%1 × %2 pixels").arg(bouton.width()).arg(bouton.height())) &&
                         erreur.description().contains(QStringLiteral("au plus 1073741824 (1 Gio)")),
                     qPrintable(erreur.description()));
        }
        // This holds for the accepted rows too, because CreerImage only plans a bitmap and this
        // test never calls ecrire.
        QCOMPARE(QDir(dossier.path()).entryList(QDir::Files), QStringList{QStringLiteral("Main.jpg")});
    }

    // The targets handed to the delivery's check carry the sizes the files will have; checking the
    // pictures writes nothing, yet reads each to its end, so a stream cut short is refused all the same.
    void ciblesEtVerification_data()
    {
        QTest::addColumn<bool>("tronquee");
        QTest::newRow("image entière") << false;
        QTest::newRow("image tronquée après les boutons") << true;
    }
    void ciblesEtVerification()
    {
        QFETCH(bool, tronquee);
        QTemporaryDir dossier;
        const QString source = dossier.filePath(QStringLiteral("Main.jpg"));
        // The picture is 300 rows high, yet the cuts below end by row 6. Keeping three quarters of
        // the bytes leaves those rows intact, so a decoder that stopped at the last row it needs
        // would miss the cut.
        const QByteArray image = jpeg(imageMotif(40, 300));
        ecrireFichier(source, tronquee ? image.left(image.size() * 3 / 4) : image);
        // Each pass plans the same two bitmaps on a new Decoupeur, so listing, checking and
        // writing start from the same state and nothing carries over between them.
        const auto decouper = [&](const std::function<void(Decoupeur &)> &faire) {
            StatutMemoire statut;
            ImagesEtat images;
            Decoupeur decoupeur(statut, images, {});
            decoupeur.CreerImage(source, 1, 2, 7, 5, dossier.filePath(QStringLiteral("Bouton0_normal.bmp")));
            // Columns 38 and 39 exist and the ten after them do not. The target size must count
            // the white part as well: 12 × 3 pixels make 3 × 36 + 54 = 162 bytes.
            decoupeur.CreerImage(source, 38, 0, 12, 3,
                                 dossier.filePath(QStringLiteral("Bouton0_survol.bmp")));
            decoupeur.boutonLu();
            faire(decoupeur);
        };
        const auto avant = arbre(dossier.path());
        std::vector<Livraison::Cible> cibles;
        // This runs outside the try block, even for the shortened picture: planning and listing
        // must succeed there, which leaves decoder() as the one step that refuses it.
        decouper([&](Decoupeur &d) { cibles = d.cibles(); });
        QCOMPARE(cibles.size(), size_t(2));
        try {
            decouper([](Decoupeur &d) { d.decoder(); });
            QVERIFY2(!tronquee, "a picture cut short should be refused");
        } catch (const Erreur &erreur) {
            QVERIFY2(tronquee, qPrintable(erreur.description()));
        }
        // The snapshot dates from before cibles() and decoder(), so one comparison covers both.
        QCOMPARE(arbre(dossier.path()), avant);
        if (tronquee)
            return;
        decouper([](Decoupeur &d) {
            Livraison livraison;
            d.ecrire(livraison);
            livraison.livrer();
        });
        // The sizes were announced before a bitmap existed; here they are compared with the
        // delivered files.
        for (const Livraison::Cible &cible : cibles)
            QCOMPARE(QFileInfo(cible.chemin).size(), cible.octets);
    }

    // Through files: nothing written while the bitmap is only checked; then the status text, and a BMP
    // that replaces an earlier one.
    void creerImage()
    {
        QTemporaryDir dossier;
        const QString source = dossier.filePath(QStringLiteral("Hover.jpg"));
        const QString dest = dossier.filePath(QStringLiteral("Bouton7_survol.bmp"));
        ecrireFichier(source, jpeg(imageMotif(40, 30)));
        ecrireFichier(dest, "ancien");
        StatutMemoire statut;
        ImagesEtat images;
        Decoupeur decoupeur(statut, images, {});
        decoupeur.CreerImage(source, 3, 4, 20, 10, dest);
        QCOMPARE(lireFichier(dest), QByteArray("ancien"));
        Livraison livraison;
        // ecrire prepares the new bitmap without touching the target, which keeps its old content
        // until livrer() replaces it.
        decoupeur.ecrire(livraison);
        QCOMPARE(lireFichier(dest), QByteArray("ancien"));
        livraison.livrer();
        QCOMPARE(statut.textes, QStringList{QStringLiteral("Découpage Bouton7_survol.bmp ...")});
        QCOMPARE(lireFichier(dest).left(2), QByteArray("BM"));
        // JPEG loses detail, so the reference is the decoded file and not the pattern it was made
        // from.
        const QImage decodee = QImage(source).convertToFormat(QImage::Format_RGB32);
        QCOMPARE(QImage(dest).convertToFormat(QImage::Format_RGB32), decodee.copy(3, 4, 20, 10));
    }
};

QTEST_MAIN(TestDecoupe)
#include "test_decoupe.moc"
