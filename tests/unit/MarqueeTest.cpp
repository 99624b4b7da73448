/*
 * Checks RotateMarquee, which changes the text passed to it and returns what the label shows. Each
 * tick moves the first character to the end, and the returned string leaves out the character just
 * moved. The test feeds the same string through several ticks, so an error in one carries into the
 * next.
 */
#include "forms/Marquee.h"

#include <QTest>

using namespace Qt::StringLiterals;

class MarqueeTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rotatesOneCharacterPerTick_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown"); // what the label shows after each tick
        QTest::addColumn<QStringList>("after"); // the text after each tick
        // The first tick turns "ab-" into "b-a" and shows "b-"; after the third the text is back
        // to "ab-".
        QTest::newRow("three characters")
            << QStringLiteral("ab-") << QStringList { u"b-"_s, u"-a"_s, u"ab"_s }
            << QStringList { u"b-a"_s, u"-ab"_s, u"ab-"_s };
        QTest::newRow("turkish letters")
            << QStringLiteral("/müzik/şarkı.mp3-")
            << QStringList { u"müzik/şarkı.mp3-"_s, u"üzik/şarkı.mp3-/"_s }
            << QStringList { u"müzik/şarkı.mp3-/"_s, u"üzik/şarkı.mp3-/m"_s };
        // "ş" written as "s" and a combining cedilla moves as one letter.
        QTest::newRow("decomposed letter")
            << QStringLiteral("s\u0327a-") << QStringList { u"a-"_s, u"-s\u0327"_s }
            << QStringList { u"a-s\u0327"_s, u"-s\u0327a"_s };
        // The only character is the one just moved, so nothing is shown while the text stays the
        // same.
        QTest::newRow("one character") << QStringLiteral("-") << QStringList { u""_s, u""_s }
                                       << QStringList { u"-"_s, u"-"_s };
        QTest::newRow("empty") << QString() << QStringList { u""_s } << QStringList { u""_s };
    }
    void rotatesOneCharacterPerTick()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        QFETCH(QStringList, after);
        for (qsizetype tick = 0; tick < shown.size(); ++tick) {
            // The call has to come first, because it moves `text` on to the state compared on the
            // next line.
            QCOMPARE(RotateMarquee(text), shown[tick]);
            QCOMPARE(text, after[tick]);
        }
    }
};

QTEST_APPLESS_MAIN(MarqueeTest)
#include "MarqueeTest.moc"
