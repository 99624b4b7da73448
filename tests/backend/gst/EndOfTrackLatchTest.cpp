/*
 * Feeds an EndOfTrackLatch plain millisecond values and checks how a length told during play
 * changes the length and the position it reports. The table tells one new length before or after
 * the end; the second test takes one latch past its first length, through its growth, to its end.
 */
#include "backends/gst/EndOfTrackLatch.h"

#include <QTest>

using platform::gst::EndOfTrackLatch;

namespace test {

// The latch's rule for a length that the medium tells anew while it plays.
class EndOfTrackLatchTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lengthToldWhilePlayingOnlyGrowsIt_data()
    {
        QTest::addColumn<qint64>("announcedMs");
        QTest::addColumn<bool>("ended");
        QTest::addColumn<qint64>("toldMs");
        QTest::addColumn<qint64>("lengthMs");
        QTest::newRow("longer: the file grew")
            << qint64(2000) << false << qint64(8000) << qint64(8000);
        QTest::newRow("shorter") << qint64(2000) << false << qint64(1500) << qint64(2000);
        QTest::newRow("unknown") << qint64(2000) << false << qint64(-1) << qint64(2000);
        QTest::newRow("none at open") << qint64(-1) << false << qint64(3000) << qint64(3000);
        QTest::newRow("longer after the end")
            << qint64(2000) << true << qint64(8000) << qint64(2000);
    }
    void lengthToldWhilePlayingOnlyGrowsIt()
    {
        QFETCH(qint64, announcedMs);
        QFETCH(bool, ended);
        QFETCH(qint64, toldMs);
        QFETCH(qint64, lengthMs);

        EndOfTrackLatch latch(announcedMs);
        // 1990 lies below the 2000 of most rows and comes back unchanged; with -1 at open there is
        // no length to hold it back either.
        QCOMPARE(latch.positionMs(1990), qint64(1990));
        if (ended)
            latch.reachEnd(1990);
        latch.extendTo(toldMs);
        QCOMPARE(latch.lengthMs(), lengthMs);
    }

    void grownMediumPlaysOnAndLatchesAtItsRealEnd()
    {
        EndOfTrackLatch latch(2000);
        // Past the length it had, the position stands just below it until the length grows.
        QCOMPARE(latch.positionMs(2300), qint64(1999));
        latch.extendTo(8000);
        QCOMPARE(latch.positionMs(2300), qint64(2300));
        QCOMPARE(latch.positionMs(7995), qint64(7995));
        // The end comes at 7990, short of the length, yet the position then reads 8000: at the end
        // the latch reports its length, not the value it is given.
        latch.reachEnd(7990);
        QCOMPARE(latch.lengthMs(), qint64(8000));
        QCOMPARE(latch.positionMs(7990), qint64(8000));
        QVERIFY(latch.atEnd());
    }
};

} // namespace test

QTEST_APPLESS_MAIN(test::EndOfTrackLatchTest)
#include "EndOfTrackLatchTest.moc"
