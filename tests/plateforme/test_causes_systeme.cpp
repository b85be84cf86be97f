// What the system refused, as every part reports it: the catalogue's number, the catalogue's sentence, what
// was being done and on which path, quoted and escaped, and a French cause, never the system's English.

#include "erreurs/CausesSysteme.h"

#include <QTest>

#include <cerrno>

class TestCausesSysteme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void erreurSysteme_data()
    {
        QTest::addColumn<int>("numero");
        QTest::addColumn<int>("echec");
        QTest::addColumn<QString>("cause");
        QTest::newRow("disque plein")
            << ENOSPC << int(Echec::DisquePlein) << QStringLiteral("le disque est plein");
        // Same catalogue number as a full disk: only the cause at the end of the sentence tells
        // the two apart.
        QTest::newRow("quota") << EDQUOT << int(Echec::DisquePlein)
                               << QStringLiteral("le quota de disque est atteint");
        QTest::newRow("permission") << EACCES << int(Echec::PermissionRefusee)
                                    << QStringLiteral("permission refusée");
        QTest::newRow("lecture seule")
            << EROFS << int(Echec::PermissionRefusee) << QStringLiteral("le disque est en lecture seule");
        QTest::newRow("introuvable") << ENOENT << int(Echec::CheminIntrouvable)
                                     << QStringLiteral("il est introuvable");
        QTest::newRow("sans support") << ENOMEDIUM << int(Echec::PeripheriqueIndisponible)
                                      << QStringLiteral("aucun support n'est inséré");
        QTest::newRow("entrée/sortie")
            << EIO << int(Echec::ErreurEntreeSortie) << QStringLiteral("erreur d'entrée/sortie");
        // Nothing of strerror, which is English under C.UTF-8.
        QTest::newRow("numéro sans phrase") << EOVERFLOW << int(Echec::ErreurEntreeSortie)
                                            << QStringLiteral("erreur système n° %1").arg(EOVERFLOW);
    }
    void erreurSysteme()
    {
        QFETCH(int, numero);
        QFETCH(int, echec);
        QFETCH(QString, cause);
        // The leading :: is needed, as this slot has the same name and hides the function under
        // test. The path holds a real line feed and a real escape byte, which must come out as the
        // visible texts \n and \x1B.
        const Erreur erreur = ::erreurSysteme(numero, QStringLiteral("En écrivant"),
                                              QStringLiteral("/tmp/a\nb\x1b/Bouton0.bmp"));
        QCOMPARE(erreur.numero(), echec);
        // For ENOSPC this gives the catalogue's sentence for DisquePlein, then the action, the
        // quoted path and "le disque est plein". arg() applies to the second literal alone, so the
        // catalogue's sentence is not searched for markers.
        const QString attendu =
            descriptionDe(Echec(echec)) +
            QStringLiteral(" En écrivant « /tmp/a\\nb\\x1B/Bouton0.bmp » : %1").arg(cause);
        // Only the start and the final full stop are compared, which leaves room for more text
        // after the cause.
        QVERIFY2(erreur.description().startsWith(attendu), qPrintable(erreur.description()));
        QVERIFY(erreur.description().endsWith(u'.'));
    }
};

QTEST_GUILESS_MAIN(TestCausesSysteme)
#include "test_causes_systeme.moc"
