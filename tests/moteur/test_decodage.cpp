// Bitmaps cut from pictures decoded as a stream, byte for byte against a whole QImage decode, on every kind
// of JPEG a menu may hold; and what is not a readable 8-bit JPEG refused.

#include "BudgetDecodage.h"
#include "Decoupe.h"
#include "Essai.h"
#include "Hostiles.h"
#include "confinement/Sanitiseur.h"
#include "erreurs/Erreur.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstring>
#include <functional>
#include <thread>
#include <vector>

#include <sys/resource.h>

#include <jpeglib.h>

namespace {

struct Codage
{
    int h = 2, v = 2; // sampling of the first component
    J_COLOR_SPACE espace = JCS_YCbCr;
    bool progressif = false;
    bool arithmetique = false;
    int redemarrage = 0; // MCUs between restart markers
    std::vector<jpeg_scan_info> passes = {};
};

// Encoded by libjpeg itself, so that every kind of stream can be made: CMYK and YCCK, arithmetic coding,
// restart markers, any scan script.
QByteArray encoder(const QImage &image, const Codage &codage)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr erreurs{};
    info.err = jpeg_std_error(&erreurs);
    jpeg_create_compress(&info);
    unsigned char *octets = nullptr;
    unsigned long taille = 0;
    jpeg_mem_dest(&info, &octets, &taille);
    info.image_width = JDIMENSION(image.width());
    info.image_height = JDIMENSION(image.height());
    const bool cmjn = codage.espace == JCS_CMYK || codage.espace == JCS_YCCK;
    info.input_components = codage.espace == JCS_GRAYSCALE ? 1 : cmjn ? 4 : 3;
    info.in_color_space = codage.espace == JCS_GRAYSCALE ? JCS_GRAYSCALE : cmjn ? JCS_CMYK : JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_colorspace(&info, codage.espace);
    jpeg_set_quality(&info, 90, TRUE);
    info.comp_info[0].h_samp_factor = codage.h;
    info.comp_info[0].v_samp_factor = codage.v;
    info.arith_code = codage.arithmetique;
    info.restart_interval = JDIMENSION(codage.redemarrage);
    if (codage.progressif)
        jpeg_simple_progression(&info);
    if (!codage.passes.empty()) {
        info.scan_info = codage.passes.data();
        info.num_scans = int(codage.passes.size());
    }
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> rangee(size_t(image.width()) * size_t(info.input_components));
    while (info.next_scanline < info.image_height) {
        const auto *pixel = reinterpret_cast<const QRgb *>(image.constScanLine(int(info.next_scanline)));
        JSAMPLE *p = rangee.data();
        for (int x = 0; x < image.width(); ++x, ++pixel) {
            if (codage.espace == JCS_GRAYSCALE) {
                *p++ = JSAMPLE(qGray(*pixel));
            } else {
                *p++ = JSAMPLE(qRed(*pixel));
                *p++ = JSAMPLE(qGreen(*pixel));
                *p++ = JSAMPLE(qBlue(*pixel));
                if (cmjn)
                    *p++ = JSAMPLE(255 - (x * 7 + int(info.next_scanline) * 3) % 256);
            }
        }
        JSAMPROW ligne = rangee.data();
        jpeg_write_scanlines(&info, &ligne, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    QByteArray resultat(reinterpret_cast<const char *>(octets), qsizetype(taille));
    std::free(octets);
    return resultat;
}

// The bitmap as today's cutter gave it: the whole picture decoded by QImage, a white surface, the
// rectangle copied onto it, saved by Qt.
QByteArray bitmapDeReference(const QImage &image, const QRect &rectangle)
{
    QImage surface(rectangle.size(), QImage::Format_RGB32);
    surface.fill(Qt::white);
    const QRect copie = rectangle & image.rect();
    for (int y = copie.top(); y <= copie.bottom(); ++y)
        std::memcpy(surface.scanLine(y - rectangle.y()) + (copie.left() - rectangle.x()) * 4,
                    image.constScanLine(y) + copie.left() * 4, size_t(copie.width()) * 4);
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    surface.save(&tampon, "BMP");
    return octets;
}

// Cuts the rectangles from the picture in a fresh folder; returns the error's number, 0 when all went well.
struct Decoupe
{
    QTemporaryDir dossier;
    QString source = dossier.filePath(QStringLiteral("Main.jpg"));
    QString description;

    int couper(const QByteArray &jpeg, const QList<QRect> &rectangles)
    {
        ecrireFichier(source, jpeg);
        StatutMemoire statut;
        ImagesEtat images;
        Decoupeur decoupeur(statut, images, {});
        try {
            for (qsizetype i = 0; i < rectangles.size(); ++i) {
                const QRect &r = rectangles.at(i);
                decoupeur.CreerImage(source, qint16(r.x()), qint16(r.y()), qint16(r.width()),
                                     qint16(r.height()), bitmap(i));
            }
            Livraison livraison;
            decoupeur.ecrire(livraison);
            livraison.livrer();
        } catch (const Erreur &erreur) {
            description = erreur.description();
            return erreur.numero();
        }
        return 0;
    }
    QString bitmap(qsizetype i) const
    {
        return dossier.filePath(QStringLiteral("Bouton%1_normal.bmp").arg(i));
    }
};

const QSize Taille(97, 75);

// Where the entropy-coded data of the first scan starts and ends.
std::pair<qsizetype, qsizetype> donneesDePasse(const QByteArray &jpeg, qsizetype debutRecherche = 0)
{
    const qsizetype sos = jpeg.indexOf(QByteArray("\xFF\xDA", 2), debutRecherche);
    const qsizetype debut = sos + 2 + ((uchar(jpeg[sos + 2]) << 8) | uchar(jpeg[sos + 3]));
    qsizetype fin = debut;
    while (!(uchar(jpeg[fin]) == 0xFF && jpeg[fin + 1] != 0 && (uchar(jpeg[fin + 1]) & 0xF8) != 0xD0))
        ++fin;
    return {debut, fin};
}

// A JPEG of the pattern changed by `modifier`.
QByteArray modifie(const Codage &codage, const std::function<void(QByteArray &)> &modifier)
{
    QByteArray jpeg = encoder(imageMotif(Taille.width(), Taille.height()), codage);
    modifier(jpeg);
    return jpeg;
}
// Milliseconds of processor time of this process, all its threads, and of its children waited for: the
// decoding helper of each run.
qint64 tempsCalcul()
{
    qint64 total = 0;
    for (const int qui : {RUSAGE_SELF, RUSAGE_CHILDREN}) {
        rusage usage{};
        getrusage(qui, &usage);
        total += (qint64(usage.ru_utime.tv_sec) + usage.ru_stime.tv_sec) * 1000 +
                 (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000;
    }
    return total;
}

// The three state pictures of a menu, each cut by `boutons` buttons of 60 × 40 in a row; returns the
// error's number, 0 when all went well.
struct Menu3
{
    QTemporaryDir dossier;
    QString description;
    int ecrits = 0;

    int couper(const QList<QByteArray> &images, int boutons, const std::function<bool()> &arret = {},
               const BudgetAuxiliaire &budget = SessionDecodage::budgetOrdinaire())
    {
        StatutMemoire statut;
        ImagesEtat etats(arret, budget);
        Decoupeur decoupeur(statut, etats, {});
        try {
            for (qsizetype i = 0; i < images.size(); ++i) {
                const QString source = dossier.filePath(QStringLiteral("Etat%1.jpg").arg(i));
                ecrireFichier(source, images.at(i));
                for (int b = 0; b < boutons; ++b)
                    decoupeur.CreerImage(source, qint16(b * 70 % 7000), qint16(b * 70 / 7000 * 50), 60, 40,
                                         dossier.filePath(QStringLiteral("B%1_%2.bmp").arg(b).arg(i)));
            }
            Livraison livraison;
            decoupeur.ecrire(livraison);
            livraison.livrer();
        } catch (const Erreur &erreur) {
            description = erreur.description();
            ecrits = int(QDir(dossier.path()).entryList({QStringLiteral("*.bmp")}).size());
            return erreur.numero();
        }
        ecrits = int(QDir(dossier.path()).entryList({QStringLiteral("*.bmp")}).size());
        return 0;
    }
};

} // namespace

Q_DECLARE_METATYPE(Codage)
Q_DECLARE_METATYPE(BudgetAuxiliaire)

class TestDecodage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void commeQImage_data()
    {
        QTest::addColumn<Codage>("codage");
        QTest::addColumn<QList<QRect>>("rectangles");
        const QList<std::pair<const char *, Codage>> codages = {
            {"4:2:0", {}},
            {"4:2:2", {2, 1}},
            {"4:4:4", {1, 1}},
            {"4:1:1", {4, 1}},
            {"greyscale", {1, 1, JCS_GRAYSCALE}},
            {"progressive", {2, 2, JCS_YCbCr, true}},
            {"progressive greyscale", {1, 1, JCS_GRAYSCALE, true}},
            {"arithmetic", {2, 2, JCS_YCbCr, false, true}},
            {"restart markers", {2, 2, JCS_YCbCr, false, false, 1}},
            {"RGB", {1, 1, JCS_RGB}},
            {"CMYK", {1, 1, JCS_CMYK}},
            {"YCCK", {2, 2, JCS_YCCK}},
        };
        const QList<std::pair<const char *, QList<QRect>>> boutons = {
            {"on 16-px block edges",
             {{16, 16, 16, 16}, {15, 15, 18, 18}, {17, 31, 15, 2}, {32, 48, 16, 16}, {47, 0, 2, 75}}},
            {"1 px wide or high", {{40, 5, 1, 30}, {0, 0, 1, 1}, {96, 74, 1, 1}, {3, 50, 60, 1}}},
            {"past every edge", {{-5, -5, 20, 20}, {90, 70, 20, 20}, {-3, 30, 200, 5}, {50, -10, 5, 200}}},
            {"negative positions, outside or across", {{-20, -20, 10, 10}, {-1, -1, 3, 3}, {-40, 10, 41, 4}}},
            {"the whole picture", {{0, 0, 97, 75}}},
            {"overlapping, then rows skipped",
             {{10, 10, 30, 30}, {20, 20, 30, 30}, {60, 12, 10, 50}, {0, 70, 8, 3}}},
            {"far apart, crop and skip", {{80, 2, 9, 3}, {1, 60, 5, 9}}},
        };
        for (const auto &[nomCodage, codage] : codages)
            for (const auto &[nomBoutons, rectangles] : boutons)
                QTest::addRow("%s, %s", nomCodage, nomBoutons) << codage << rectangles;
    }
    void commeQImage()
    {
        QFETCH(Codage, codage);
        QFETCH(QList<QRect>, rectangles);
        const QByteArray jpeg = encoder(imageMotif(Taille.width(), Taille.height()), codage);
        const QImage entiere = QImage::fromData(jpeg, "JPEG").convertToFormat(QImage::Format_RGB32);
        QCOMPARE(entiere.size(), Taille);
        Decoupe decoupe;
        QCOMPARE(decoupe.couper(jpeg, rectangles), 0);
        for (qsizetype i = 0; i < rectangles.size(); ++i)
            QVERIFY2(lireFichier(decoupe.bitmap(i)) == bitmapDeReference(entiere, rectangles.at(i)),
                     qPrintable(QStringLiteral("bouton %1").arg(i)));
    }

    // What decoding would cost is read from the pictures' markers and bounded before any is decoded:
    // the memory of the coefficients a progressive picture holds, the blocks its scans walk over. A menu of
    // 101 buttons on progressive pictures of an 8K screen still converts.
    void borneAvantDecodage_data()
    {
        QTest::addColumn<QList<QByteArray>>("images");
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("cause");
        QTest::addColumn<qint64>("tempsMax"); // ms of processor time
        const QByteArray huitK = jpegProgressifVide(7680, 4320, 12);
        QTest::newRow("101 boutons sur trois 7680 × 4320 progressifs")
            << QList<QByteArray>{huitK, huitK, huitK} << 0 << QString() << qint64(4000);
        QTest::newRow("11000 × 11000 en 100 passes")
            << QList<QByteArray>{jpegProgressifVide(11000, 11000, 100)} << int(Echec::MemoireInsuffisante)
            << QStringLiteral("demande plus de 256 Mio pour être décodée") << qint64(300);
        for (const int longueur : {0, 1})
            QTest::addRow("11000 × 11000 derrière un commentaire de longueur %d", longueur)
                << QList<QByteArray>{avecCommentaireDeLongueur(jpegProgressifVide(11000, 11000, 100),
                                                               longueur)}
                << int(Echec::ImageIncorrecte) << QStringLiteral("une longueur de moins de deux octets")
                << qint64(300);
        const QByteArray lente = jpegProgressifVide(6000, 6000, 100);
        QTest::newRow("trois 6000 × 6000 en 100 passes")
            << QList<QByteArray>{lente, lente, lente} << int(Echec::ImageIncorrecte)
            << QStringLiteral("millions de blocs décodés") << qint64(300);
    }
    void borneAvantDecodage()
    {
        QFETCH(QList<QByteArray>, images);
        QFETCH(int, numero);
        QFETCH(QString, cause);
        QFETCH(qint64, tempsMax);
        Menu3 menu;
        const qint64 debut = tempsCalcul();
        QCOMPARE(menu.couper(images, 101), numero);
        const qint64 temps = tempsCalcul() - debut;
        qInfo("%lld ms", temps);
        QVERIFY2(menu.description.contains(cause), qPrintable(menu.description));
        QCOMPARE(menu.ecrits, numero == 0 ? 303 : 0);
        QVERIFY2(temps < tempsMax, qPrintable(QString::number(temps)));
    }

    // A stop asked by the caller ends the decoding at once, even inside the scans of a progressive
    // picture, which libjpeg reads in one call: the helper is stopped.
    void arretCoupeLeDecodage()
    {
        Menu3 menu;
        const QByteArray lente = jpegProgressifVide(6000, 6000, 100);
        std::atomic<int> regards = 0;
        const qint64 debut = tempsCalcul();
        QCOMPARE(menu.couper({lente}, 1, [&regards] { return ++regards > 3; }),
                 int(Echec::ConversionImpossible));
        const qint64 temps = tempsCalcul() - debut;
        QVERIFY2(menu.description.contains(QStringLiteral("interrompu")), qPrintable(menu.description));
        QCOMPARE(menu.ecrits, 0);
        // Decoding it whole takes seconds.
        QVERIFY2(temps < 1000, qPrintable(QString::number(temps)));
    }

    // What the markers let through, the decoding helper's kernel budget stops: past its processor time or
    // its memory, the run is refused with the bound named, and no bitmap is left. The bounds are lowered
    // here so that any machine passes them.
    void budgetDuNoyau_data()
    {
        QTest::addColumn<QByteArray>("image");
        QTest::addColumn<BudgetAuxiliaire>("budget");
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("cause");
        QTest::newRow("processeur") << jpegArithmetiqueCouteux(65500, 65500)
                                    << BudgetAuxiliaire{1, SessionDecodage::Memoire, 1 << 30}
                                    << int(Echec::ImageIncorrecte) << QStringLiteral("plus de 1 s de calcul");
        QTest::newRow("mémoire") << jpegProgressifVide(7680, 4320, 12)
                                 << BudgetAuxiliaire{SessionDecodage::SecondesCalcul, 64 << 20, 1 << 30}
                                 << int(Echec::MemoireInsuffisante) << QStringLiteral("pour être décodée");
    }
    void budgetDuNoyau()
    {
        QFETCH(QByteArray, image);
        QFETCH(BudgetAuxiliaire, budget);
        QFETCH(int, numero);
        QFETCH(QString, cause);
        if (SousSanitiseur && numero == int(Echec::MemoireInsuffisante))
            QSKIP("Le sanitiseur borne la mémoire résidente, pas l'espace d'adressage.");
        Menu3 menu;
        QCOMPARE(menu.couper({image}, 3, {}, budget), numero);
        QVERIFY2(menu.description.contains(cause), qPrintable(menu.description));
        QVERIFY(menu.description.contains(QStringLiteral("« Etat0.jpg »")));
        QCOMPARE(menu.ecrits, 0);
    }

    // Decodings under way share one memory budget, whatever the number of runs: a second reservation waits
    // until the first is given back, and a stop ends the wait.
    void memoirePartagee()
    {
        std::atomic<bool> rendue = false;
        std::atomic<bool> vueRendue = false;
        auto premiere =
            std::make_unique<ReservationMemoire>(MemoireDecodage * 3 / 4, std::function<bool()>());
        QVERIFY(premiere->obtenue());
        {
            const ReservationMemoire refusee(MemoireDecodage / 2, [] { return true; });
            QVERIFY(!refusee.obtenue());
        }
        std::thread seconde([&] {
            const ReservationMemoire reservation(MemoireDecodage / 2, {});
            vueRendue = rendue.load();
        });
        rendue = true;
        premiere.reset();
        seconde.join();
        QVERIFY(vueRendue);
    }

    void refus_data()
    {
        QTest::addColumn<QByteArray>("fichier");
        QTest::addColumn<int>("numero");
        QTest::addColumn<QString>("cause");
        const QImage image = imageMotif(Taille.width(), Taille.height());
        const QByteArray jpeg = encoder(image, {});
        const auto enregistre = [&image](const char *format) {
            QByteArray octets;
            QBuffer tampon(&octets);
            tampon.open(QIODevice::WriteOnly);
            image.save(&tampon, format);
            return octets;
        };
        const QString illisible = QStringLiteral("n'est pas une image JPEG lisible");
        const int incorrecte = int(Echec::ImageIncorrecte);
        QTest::newRow("PNG sous .jpg") << enregistre("PNG") << incorrecte << illisible;
        QTest::newRow("BMP sous .jpg") << enregistre("BMP") << incorrecte << illisible;
        QTest::newRow("GIF sous .jpg")
            << QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 13) << incorrecte << illisible;
        QTest::newRow("vide") << QByteArray() << incorrecte << illisible;
        QTest::newRow("tronqué") << jpeg.left(jpeg.size() * 2 / 3) << incorrecte << QStringLiteral("tronqué");
        // An end-of-picture marker in the middle of the scan.
        QByteArray coupe = jpeg;
        coupe.replace(coupe.size() / 2, 2, QByteArray("\xFF\xD9", 2));
        QTest::newRow("marqueur dans les données")
            << coupe << incorrecte << QStringLiteral("données endommagées. Détail : ");

        QByteArray douze = jpeg;
        const qsizetype sof = douze.indexOf(QByteArray("\xFF\xC0", 2));
        QVERIFY(sof > 0);
        douze[sof + 4] = 12;
        QTest::newRow("12 bits") << douze << incorrecte << QStringLiteral("12 bits");

        // Every AC coefficient of every component in a scan of its own: 190 scans.
        Codage passes;
        passes.passes.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 0});
        for (int composante = 0; composante < 3; ++composante)
            for (int k = 1; k < 64; ++k)
                passes.passes.push_back({1, {composante}, k, k, 0, 0});
        QTest::newRow("190 passes progressives")
            << encoder(image, passes) << incorrecte << QStringLiteral("passes progressives");
    }
    void refus()
    {
        QFETCH(QByteArray, fichier);
        QFETCH(int, numero);
        QFETCH(QString, cause);
        Decoupe decoupe;
        QCOMPARE(decoupe.couper(fichier, {QRect(0, 0, 97, 75)}), numero);
        QVERIFY2(decoupe.description.contains(cause), qPrintable(decoupe.description));
        QVERIFY(decoupe.description.contains(QStringLiteral("« Main.jpg »")));
        QVERIFY(!QFile::exists(decoupe.bitmap(0)));
    }

    // What libjpeg only warns about: a picture whose pixels are those of a QImage load converts; one whose
    // pixels it would make up is refused, wherever the fault lies, below the last row a button needs too.
    void avertissements_data()
    {
        QTest::addColumn<QByteArray>("fichier");
        QTest::addColumn<QString>("cause"); // empty: converted, as QImage loads it
        const QString tronque = QStringLiteral("le fichier est tronqué");
        const QString endommagees = QStringLiteral("données endommagées");
        // Offsets in the JFIF segment that libjpeg writes first.
        constexpr qsizetype Revision = 11, FinApp0 = 20;
        QTest::newRow("révision JFIF 2.01") << modifie({}, [](QByteArray &jpeg) {
            jpeg[Revision] = 2;
            jpeg[Revision + 1] = 1;
        }) << QString();
        QTest::newRow("octets parasites avant un marqueur")
            << modifie({}, [](QByteArray &jpeg) { jpeg.insert(FinApp0, QByteArray("\x00\x11\x22", 3)); })
            << QString();
        QTest::newRow("transformation Adobe inconnue") << modifie({}, [](QByteArray &jpeg) {
            jpeg.replace(2, FinApp0 - 2,
                         QByteArray("\xFF\xEE\x00\x0E"
                                    "Adobe\x00\x64\x00\x00\x00\x00\x07",
                                    16));
        }) << QString();

        QTest::newRow("coupé sous la dernière rangée utile")
            << modifie({}, [](QByteArray &jpeg) { jpeg.chop(jpeg.size() / 10); }) << tronque;
        // The end of the file stands for the end marker, as Qt takes it: data complete without it
        // convert, data cut inside a scan do not.
        QTest::newRow("sans marqueur de fin")
            << modifie({}, [](QByteArray &jpeg) { jpeg.chop(2); }) << QString();
        QTest::newRow("sans la fin du marqueur de fin")
            << modifie({}, [](QByteArray &jpeg) { jpeg.chop(1); }) << QString();
        QTest::newRow("progressive sans marqueur de fin")
            << modifie({2, 2, JCS_YCbCr, true}, [](QByteArray &jpeg) { jpeg.chop(2); }) << QString();
        QTest::newRow("progressive sans ses dernières passes")
            << modifie({2, 2, JCS_YCbCr, true},
                       [](QByteArray &jpeg) {
                           const qsizetype derniere = jpeg.lastIndexOf(QByteArray("\xFF\xDA", 2));
                           jpeg.truncate(jpeg.lastIndexOf(QByteArray("\xFF\xDA", 2), derniere - 1));
                       })
            << QString();
        QTest::newRow("coupé au milieu des données") << modifie({}, [](QByteArray &jpeg) {
            const auto [debut, fin] = donneesDePasse(jpeg);
            jpeg.truncate((debut + fin) / 2);
        }) << tronque;
        QTest::newRow("progressive coupée dans une passe")
            << modifie({2, 2, JCS_YCbCr, true},
                       [](QByteArray &jpeg) {
                           const auto [debut, fin] =
                               donneesDePasse(jpeg, jpeg.lastIndexOf(QByteArray("\xFF\xDA", 2)));
                           jpeg.truncate((debut + fin) / 2);
                       })
            << tronque;
        QTest::newRow("progressive coupée à la fin")
            << modifie({2, 2, JCS_YCbCr, true}, [](QByteArray &jpeg) { jpeg.chop(jpeg.size() / 10); })
            << tronque;
        QTest::newRow("code de Huffman incorrect") << modifie({}, [](QByteArray &jpeg) {
            const auto [debut, fin] = donneesDePasse(jpeg);
            qsizetype milieu = (debut + fin) / 2;
            while (uchar(jpeg[milieu - 1]) == 0xFF)
                ++milieu;
            jpeg.replace(milieu, 16, QByteArray("\xFF\x00", 2).repeated(8));
        }) << endommagees;
        QTest::newRow("marqueur de reprise inattendu")
            << modifie({2, 2, JCS_YCbCr, false, false, 1},
                       [](QByteArray &jpeg) {
                           const auto [debut, fin] = donneesDePasse(jpeg);
                           qsizetype rst = debut;
                           for (int n = 0; n < 3; ++n)
                               do
                                   rst = jpeg.indexOf(char(0xFF), rst + 1);
                               while ((uchar(jpeg[rst + 1]) & 0xF8) != 0xD0);
                           QVERIFY(rst < fin);
                           jpeg[rst + 1] = char(0xD0 | ((jpeg[rst + 1] + 3) & 7));
                       })
            << endommagees;
        // The first DC scan of a successive approximation taken out: its refinement comes alone.
        Codage approximations;
        approximations.passes = {{3, {0, 1, 2}, 0, 0, 0, 1},
                                 {3, {0, 1, 2}, 0, 0, 1, 0},
                                 {1, {0}, 1, 63, 0, 0},
                                 {1, {1}, 1, 63, 0, 0},
                                 {1, {2}, 1, 63, 0, 0}};
        QTest::newRow("passes dans le désordre") << modifie(approximations, [](QByteArray &jpeg) {
            const qsizetype sos = jpeg.indexOf(QByteArray("\xFF\xDA", 2));
            jpeg.remove(sos, donneesDePasse(jpeg).second - sos);
        }) << endommagees;
    }
    void avertissements()
    {
        QFETCH(QByteArray, fichier);
        QFETCH(QString, cause);
        // Buttons in the upper rows only: the rest of the picture is never shown.
        const QList<QRect> rectangles{{0, 0, 97, 8}, {40, 4, 20, 12}};
        Decoupe decoupe;
        const int numero = decoupe.couper(fichier, rectangles);
        if (!cause.isEmpty()) {
            QCOMPARE(numero, int(Echec::ImageIncorrecte));
            QVERIFY2(decoupe.description.contains(cause), qPrintable(decoupe.description));
            return;
        }
        QVERIFY2(numero == 0, qPrintable(decoupe.description));
        const QImage entiere = QImage::fromData(fichier, "JPEG").convertToFormat(QImage::Format_RGB32);
        QCOMPARE(entiere.size(), Taille);
        for (qsizetype i = 0; i < rectangles.size(); ++i)
            QVERIFY2(lireFichier(decoupe.bitmap(i)) == bitmapDeReference(entiere, rectangles.at(i)),
                     qPrintable(QStringLiteral("bouton %1").arg(i)));
    }
};

QTEST_MAIN(TestDecodage)
#include "test_decodage.moc"
