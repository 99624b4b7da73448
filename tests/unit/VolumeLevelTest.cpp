/*
 * Checks the conversions between a volume word and a level from 0 to 255. The word holds the left
 * channel in its low 16 bits and the right one in its high 16 bits. levelOfWord averages the two
 * and drops the remainder, while wordOfLevel writes the same value to both.
 */
#include "volumes/VolumeLevel.h"

#include <QTest>

using namespace Qt::StringLiterals;

class VolumeLevelTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void levelIsTheMeanOfBothChannelsOver256_data()
    {
        QTest::addColumn<quint32>("word");
        QTest::addColumn<int>("level");
        QTest::newRow("silent") << quint32(0) << 0;
        QTest::newRow("both full") << quint32(0xFFFFFFFF) << 255;
        // 65535 and 32768 average to 49151, and 49151 / 256 is 191 with the rest dropped.
        QTest::newRow("left full, right half") << quint32(0x8000FFFF) << 191;
        QTest::newRow("both 4660") << quint32(0x12341234) << 18;
        QTest::newRow("both 65280") << quint32(0xFF00FF00) << 255;
        // One full channel counts half: 65535 / 2 is 32767, which gives level 127.
        QTest::newRow("left only") << quint32(0x0000FFFF) << 127;
        QTest::newRow("right only") << quint32(0xFFFF0000) << 127;
        // Each channel is 255, one short of the 256 that makes level 1.
        QTest::newRow("just below one step") << quint32(0x00FF00FF) << 0;
    }
    void levelIsTheMeanOfBothChannelsOver256()
    {
        QFETCH(quint32, word);
        QFETCH(int, level);
        QCOMPARE(int(volumes::levelOfWord(word)), level);
    }

    void wordSetsBothChannelsToLevelTimes256_data()
    {
        QTest::addColumn<int>("level");
        QTest::addColumn<quint32>("word");
        QTest::newRow("silent") << 0 << quint32(0);
        // 255 times 256 is 65280, or 0xFF00, so the low byte of each channel stays zero.
        QTest::newRow("loudest is 65280, not 65535") << 255 << quint32(0xFF00FF00);
        QTest::newRow("18") << 18 << quint32(0x12001200);
        QTest::newRow("191") << 191 << quint32(0xBF00BF00);
    }
    void wordSetsBothChannelsToLevelTimes256()
    {
        QFETCH(int, level);
        QFETCH(quint32, word);
        QCOMPARE(volumes::wordOfLevel(quint8(level)), word);
        // The way back must give the same level: 191 becomes 0xBF00 in both channels, whose mean
        // over 256 is 191 again.
        QCOMPARE(int(volumes::levelOfWord(word)), level);
    }
};

QTEST_APPLESS_MAIN(VolumeLevelTest)
#include "VolumeLevelTest.moc"
