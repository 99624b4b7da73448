/*
 * Checks the conversion between PulseAudio channel volumes and a 32-bit word that holds a left and
 * a right volume of 16 bits each. The read table feeds channel values and a layout to volumeWord.
 * The write table spreads a word over a layout with channelVolumes, then reads the result back to
 * show what survives the round trip. Layouts are written as position names and parsed by the
 * helpers below.
 */
#include "backends/pulse/VolumeWord.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace test {
namespace {
// Left fills the low half and right the high half: word(100, 200) is 100 + 200 * 65536 = 13107300.
// Both must stay within 65535, or left would spill into right.
constexpr quint32 word(quint32 left, quint32 right)
{
    return left | right << 16;
}

pa_channel_map layout(const QString& positions)
{
    pa_channel_map map;
    // A list that does not parse becomes a map without channels, which the tests'
    // pa_channel_map_valid check then rejects.
    if (!pa_channel_map_parse(&map, positions.toLatin1().constData()))
        pa_channel_map_init(&map);
    return map;
}

pa_cvolume channelVolumes(const QList<quint32>& values)
{
    pa_cvolume volume;
    pa_cvolume_init(&volume);
    // The values must fit the fixed array of PA_CHANNELS_MAX entries; nothing here checks the
    // count.
    volume.channels = static_cast<uint8_t>(values.size());
    for (qsizetype channel = 0; channel < values.size(); ++channel)
        volume.values[channel] = values[channel];
    return volume;
}

// Copies just the channels in use, so that QCOMPARE compares the count and the values but not the
// unused rest of the array.
QList<quint32> valuesOf(const pa_cvolume& volume)
{
    QList<quint32> values;
    for (unsigned channel = 0; channel < volume.channels; ++channel)
        values.append(volume.values[channel]);
    return values;
}
} // namespace

// How channel volumes of every layout become a volume word and back.
class VolumeWordTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsFrontLeftAndFrontRight_data();
    void readsFrontLeftAndFrontRight();
    void writesEveryChannel_data();
    void writesEveryChannel();
};

void VolumeWordTest::readsFrontLeftAndFrontRight_data()
{
    QTest::addColumn<QString>("positions");
    QTest::addColumn<QList<quint32>>("values");
    QTest::addColumn<quint32>("expected");
    QTest::newRow("stereo") << u"front-left,front-right"_s << QList<quint32> { 100, 200 }
                            << word(100, 200);
    // Full volume, 65536, is one more than 16 bits can hold, so it reads as 65535, as does
    // anything louder.
    QTest::newRow("above full is capped")
        << u"front-left,front-right"_s << QList<quint32> { 65536, 131072 } << word(65535, 65535);
    QTest::newRow("mono reads one value for both")
        << u"mono"_s << QList<quint32> { 30000 } << word(30000, 30000);
    QTest::newRow("surround reads its fronts")
        << u"front-left,front-right,rear-left,rear-right,front-center,lfe"_s
        << QList<quint32> { 1, 2, 3, 4, 5, 6 } << word(1, 2);
    // (1000 + 3000) / 2 = 2000 goes into both halves.
    QTest::newRow("no front channels read their mean")
        << u"aux0,aux1"_s << QList<quint32> { 1000, 3000 } << word(2000, 2000);
}

void VolumeWordTest::readsFrontLeftAndFrontRight()
{
    QFETCH(QString, positions);
    QFETCH(QList<quint32>, values);
    QFETCH(quint32, expected);
    const pa_channel_map map = layout(positions);
    QVERIFY(pa_channel_map_valid(&map));

    QCOMPARE(platform::pulse::volumeWord(channelVolumes(values), map), expected);
}

void VolumeWordTest::writesEveryChannel_data()
{
    QTest::addColumn<QString>("positions");
    QTest::addColumn<quint32>("written");
    QTest::addColumn<QList<quint32>>("expected");
    // Kept apart from the written word because a layout without sides loses the balance: 20000 and
    // 40000 go to mono as 30000 and read back as 30000 twice.
    QTest::addColumn<quint32>("readBack");
    QTest::newRow("stereo") << u"front-left,front-right"_s << word(65535, 32768)
                            << QList<quint32> { 65535, 32768 } << word(65535, 32768);
    QTest::newRow("mono takes the mean")
        << u"mono"_s << word(20000, 40000) << QList<quint32> { 30000 } << word(30000, 30000);
    // The cap is not undone on the way out: 65535 is written as 65535, not raised to 65536.
    QTest::newRow("full mono") << u"mono"_s << word(65535, 65535) << QList<quint32> { 65535 }
                               << word(65535, 65535);
    // Every channel of a side follows that side; centre and bass take the mean.
    QTest::newRow("7.1")
        << u"front-left,front-right,rear-left,rear-right,front-center,lfe,side-left,side-right"_s
        << word(60000, 20000)
        << QList<quint32> { 60000, 20000, 60000, 20000, 40000, 40000, 60000, 20000 }
        << word(60000, 20000);
    QTest::newRow("no front channels take the mean")
        << u"aux0,aux1"_s << word(1000, 3000) << QList<quint32> { 2000, 2000 } << word(2000, 2000);
}

void VolumeWordTest::writesEveryChannel()
{
    QFETCH(QString, positions);
    QFETCH(quint32, written);
    QFETCH(QList<quint32>, expected);
    QFETCH(quint32, readBack);
    const pa_channel_map map = layout(positions);
    QVERIFY(pa_channel_map_valid(&map));

    const pa_cvolume volume = platform::pulse::channelVolumes(written, map);

    QVERIFY(pa_cvolume_valid(&volume));
    QCOMPARE(valuesOf(volume), expected);
    QCOMPARE(platform::pulse::volumeWord(volume, map), readBack);
}

} // namespace test

QTEST_APPLESS_MAIN(test::VolumeWordTest)
#include "VolumeWordTest.moc"
