/*
 * Checks, against volumes read back from a server, what six-decimal storage does to a PulseAudio
 * volume and how far that can be undone. One table goes forward through throughSixDecimals and
 * another goes back through beforeSixDecimals, as a single value and as a two-channel pa_cvolume.
 * A last loop runs both in turn over the levels, which are multiples of 256.
 */
#include "backends/pulse/SixDecimalVolumes.h"

#include <QTest>

namespace test {

class SixDecimalVolumesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void givesBackWhatPipeWirePulseGivesBack_data();
    void givesBackWhatPipeWirePulseGivesBack();
    void undoesItForTheLevelBarsVolumes_data();
    void undoesItForTheLevelBarsVolumes();
    void everyLevelAboveTheLowestTwoComesBackAsItself();
};

void SixDecimalVolumesTest::givesBackWhatPipeWirePulseGivesBack_data()
{
    QTest::addColumn<quint32>("stored");
    QTest::addColumn<quint32>("returned");
    // Read back from pipewire-pulse 0.3.65 after a stream-restore write.
    QTest::newRow("level 1 becomes silence") << 256u << 0u;
    QTest::newRow("level 2 becomes silence") << 512u << 0u;
    // The rows fit a cubed volume rounded to six decimals: (1280/65536)^3 is about 0.00000745,
    // kept as 0.000007, whose cube root times 65536 rounds to 1254.
    QTest::newRow("level 5") << 1280u << 1254u;
    QTest::newRow("level 15") << 3840u << 3839u;
    QTest::newRow("level 16") << 4096u << 4095u;
    QTest::newRow("not a level's, rounded up") << 4660u << 4662u;
    QTest::newRow("not a level's, far off") << 1234u << 1254u;
    QTest::newRow("level 100 survives") << 25600u << 25600u;
    QTest::newRow("the top of a bar survives") << 65280u << 65280u;
}

void SixDecimalVolumesTest::givesBackWhatPipeWirePulseGivesBack()
{
    QFETCH(quint32, stored);
    QFETCH(quint32, returned);
    QCOMPARE(platform::pulse::throughSixDecimals(stored), returned);
}

void SixDecimalVolumesTest::undoesItForTheLevelBarsVolumes_data()
{
    QTest::addColumn<quint32>("returned");
    QTest::addColumn<quint32>("before");
    QTest::newRow("level 16") << 4095u << 4096u;
    QTest::newRow("level 15") << 3839u << 3840u;
    QTest::newRow("level 5") << 1254u << 1280u;
    QTest::newRow("silence stays silence") << 0u << 0u;
    // 4662 lies between levels 18 (4608) and 19 (4864) and is not what either gives back, so it
    // must pass unchanged.
    QTest::newRow("what no level gives back") << 4662u << 4662u;
    QTest::newRow("full volume") << 65536u << 65536u;
    QTest::newRow("above full volume") << 98304u << 98304u;
}

void SixDecimalVolumesTest::undoesItForTheLevelBarsVolumes()
{
    QFETCH(quint32, returned);
    QFETCH(quint32, before);
    QCOMPARE(platform::pulse::beforeSixDecimals(returned), before);

    pa_cvolume channels;
    pa_cvolume_set(&channels, 2, returned);
    const pa_cvolume undone = platform::pulse::beforeSixDecimals(channels);
    QCOMPARE(undone.channels, 2);
    QCOMPARE(undone.values[0], before);
    QCOMPARE(undone.values[1], before);
}

void SixDecimalVolumesTest::everyLevelAboveTheLowestTwoComesBackAsItself()
{
    // Levels 1 and 2 both come back as 0, the same as silence, so the way back can only be exact
    // from level 3 on.
    for (quint32 level = 3; level <= 255; ++level) {
        const quint32 stored = level * 256;
        QCOMPARE(platform::pulse::beforeSixDecimals(platform::pulse::throughSixDecimals(stored)),
            stored);
    }
}

} // namespace test

QTEST_GUILESS_MAIN(test::SixDecimalVolumesTest)
#include "SixDecimalVolumesTest.moc"
