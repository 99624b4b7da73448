/*
 * Checks FormatPlayTime against a table of positions in milliseconds and the minutes:seconds text
 * expected for each. The rows show that part seconds are cut off, that minutes run on past 99
 * instead of turning into hours, and that negative positions read as zero.
 */
#include "forms/FormatPlayTime.h"

#include <QTest>

using namespace Qt::StringLiterals;

#include <limits>

class FormatPlayTimeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void formatsMinutesAndSeconds_data()
    {
        QTest::addColumn<qint64>("milliseconds");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << QStringLiteral("00:00");
        QTest::newRow("just under a second") << qint64(999) << QStringLiteral("00:00");
        QTest::newRow("just under a minute") << qint64(59'999) << QStringLiteral("00:59");
        QTest::newRow("a minute and a second") << qint64(61'000) << QStringLiteral("01:01");
        QTest::newRow("ten minutes") << qint64(600'000) << QStringLiteral("10:00");
        QTest::newRow("last two-digit minute") << qint64(5'999'999) << QStringLiteral("99:59");
        QTest::newRow("hundred minutes") << qint64(6'000'000) << QStringLiteral("100:00");
        // 2147483647 ms is 2147483 whole seconds, which is 35791 minutes and 23 seconds.
        QTest::newRow("largest 32-bit position")
            << qint64(std::numeric_limits<qint32>::max()) << QStringLiteral("35791:23");
        // 4294967296 ms is 4294967 seconds, or 71582:47; a position cut to 32 bits would give
        // 00:00 here.
        QTest::newRow("beyond 32 bits") << (qint64(1) << 32) << QStringLiteral("71582:47");
        QTest::newRow("largest 64-bit position")
            << std::numeric_limits<qint64>::max() << QStringLiteral("153722867280912:55");
        QTest::newRow("negative counts as zero") << qint64(-1000) << QStringLiteral("00:00");
    }
    void formatsMinutesAndSeconds()
    {
        QFETCH(qint64, milliseconds);
        QFETCH(QString, text);
        QCOMPARE(FormatPlayTime(milliseconds), text);
    }
};

// Makes a main() that creates no application object, as the test uses only plain functions.
QTEST_APPLESS_MAIN(FormatPlayTimeTest)
#include "FormatPlayTimeTest.moc"
