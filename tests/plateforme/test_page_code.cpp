/*
 * Checks PageCode's byte-to-text conversion in both directions, first over all 256 byte values at
 * once, then on chosen pairs whose exact character matters.
 */
#include "pagecode/PageCode.h"

#include <QtTest>

class TestPageCode : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void tousLesOctetsFontLAllerRetour()
    {
        QByteArray octets;
        for (int octet = 0; octet < 256; ++octet)
            octets.append(static_cast<char>(octet));
        const QString texte = PageCode::decoder(octets);
        // One UTF-16 unit per byte, the NUL at index 0 included: a dropped or expanded byte shows
        // here.
        QCOMPARE(texte.size(), 256);
        QCOMPARE(PageCode::encoder(texte), octets);
    }

    void correspondances_data()
    {
        QTest::addColumn<QString>("texte");
        QTest::addColumn<int>("octet");
        QTest::newRow("ASCII") << QStringLiteral("A") << 0x41;
        QTest::newRow("é") << QStringLiteral("é") << 0xE9;
        // Latin-1 would give U+0080 here; the euro sign is U+20AC, so a plain widening of the byte
        // fails.
        QTest::newRow("euro") << QStringLiteral("€") << 0x80;
        QTest::newRow("Ÿ") << QStringLiteral("Ÿ") << 0x9F;
        QTest::newRow("ÿ") << QStringLiteral("ÿ") << 0xFF;
        // Undefined bytes keep their own number as a code point, which lets them be encoded back.
        QTest::newRow("octet non défini 0x81") << QStringLiteral("\u0081") << 0x81;
        QTest::newRow("octet non défini 0x9D") << QStringLiteral("\u009D") << 0x9D;
    }

    void correspondances()
    {
        QFETCH(QString, texte);
        QFETCH(int, octet);
        const QByteArray octets(1, static_cast<char>(octet));
        QCOMPARE(PageCode::decoder(octets), texte);
        QCOMPARE(PageCode::encoder(texte), octets);
    }
};

QTEST_GUILESS_MAIN(TestPageCode)
#include "test_page_code.moc"
