// The player's reading of the media engine's answers: an answer cut short, or holding a flag
// our engine never writes, reads as no answer at all rather than as a medium or a yes made
// up from what is missing.
#include "backends/engine/EngineAnswer.h"

#include <QTest>

using namespace Qt::StringLiterals;
using platform::engine::message;
using platform::engine::OpenAnswer;

namespace {

using MaybeOpen = std::optional<OpenAnswer>;
using MaybeFlag = std::optional<bool>;

} // namespace

// QTest's data columns are typed through the metatype system; these declarations let addColumn and
// QFETCH carry the two optionals.
Q_DECLARE_METATYPE(MaybeOpen)
Q_DECLARE_METATYPE(MaybeFlag)

class EngineAnswerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // An empty MaybeOpen in the second column means that the answer must be rejected. The damaged
    // rows are made from the two whole messages, so each differs from a valid answer in one way.
    void openAnswerReadsWholeOrNotAtAll_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<MaybeOpen>("read");
        const QByteArray opened = message(true, quint32(7), qint64(215000));
        const QByteArray refused = message(false, u"Dosya bulunamadı"_s);
        QTest::newRow("opened") << opened << MaybeOpen(OpenAnswer { true, 7, 215000, {} });
        QTest::newRow("refused with a text")
            << refused << MaybeOpen(OpenAnswer { false, 0, 0, u"Dosya bulunamadı"_s });
        // QString compares null and empty as equal, so the row does not tell which of them the
        // reader returns.
        QTest::newRow("refused without a text")
            << message(false, QString()) << MaybeOpen(OpenAnswer { false, 0, 0, {} });
        QTest::newRow("bytes after it, which nobody reads")
            << opened + "xyz" << MaybeOpen(OpenAnswer { true, 7, 215000, {} });
        QTest::newRow("empty") << QByteArray() << MaybeOpen();
        // Keeps the flag byte alone: a yes without medium and length must not read as medium 0.
        QTest::newRow("opened, then nothing") << opened.left(1) << MaybeOpen();
        QTest::newRow("cut in the length") << opened.chopped(1) << MaybeOpen();
        QTest::newRow("refused, its text cut") << refused.chopped(2) << MaybeOpen();
        QTest::newRow("refused, no text at all") << refused.left(1) << MaybeOpen();
        // Swaps only the flag and leaves the rest valid, so nothing but the flag can cause the
        // rejection.
        QTest::newRow("flag neither 0 nor 1")
            << QByteArray(1, '\x02') + opened.mid(1) << MaybeOpen();
    }
    void openAnswerReadsWholeOrNotAtAll()
    {
        QFETCH(QByteArray, answer);
        QFETCH(MaybeOpen, read);
        const MaybeOpen got = platform::engine::readOpenAnswer(answer);
        // Compared first: QCOMPARE leaves the function on a mismatch, so past the next check both
        // optionals hold a value and may be dereferenced.
        QCOMPARE(got.has_value(), read.has_value());
        if (!got)
            return;
        // Compared field by field, so that a failure names the field that differs.
        QCOMPARE(got->opened, read->opened);
        QCOMPARE(got->medium, read->medium);
        QCOMPARE(got->lengthMs, read->lengthMs);
        QCOMPARE(got->error, read->error);
    }

    void flagIsZeroOrOne_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<MaybeFlag>("read");
        QTest::newRow("no") << message(false) << MaybeFlag(false);
        QTest::newRow("yes") << message(true) << MaybeFlag(true);
        // A plain conversion to bool would turn 2 and 0xff into true; the reader has to refuse
        // them.
        QTest::newRow("2") << QByteArray(1, '\x02') << MaybeFlag();
        QTest::newRow("0xff") << QByteArray(1, '\xff') << MaybeFlag();
        QTest::newRow("empty") << QByteArray() << MaybeFlag();
    }
    void flagIsZeroOrOne()
    {
        QFETCH(QByteArray, answer);
        QFETCH(MaybeFlag, read);
        QCOMPARE(platform::engine::readAnswer<bool>(answer), read);
    }

    // Checks the same rule for bare numbers: a length of 215000 without its last byte gives no
    // value, not a smaller or garbled number, and an empty answer is not 0.
    void valueCutShortIsNoValue()
    {
        const QByteArray length = message(qint64(215000));
        QCOMPARE(platform::engine::readAnswer<qint64>(length), std::optional<qint64>(215000));
        QCOMPARE(platform::engine::readAnswer<qint64>(length.chopped(1)), std::nullopt);
        QCOMPARE(platform::engine::readAnswer<quint8>(QByteArray()), std::nullopt);
    }
};

// Runs without an application object, as these tests only read byte arrays and need no event loop.
QTEST_APPLESS_MAIN(EngineAnswerTest)
#include "EngineAnswerTest.moc"
