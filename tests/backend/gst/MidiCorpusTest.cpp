// The fuzzing corpus of the MIDI checks, replayed: whatever the checks let through, the MIDI
// parser reads safely as the media layer hands it over (a model of the parser tells where it
// reads); whatever they refuse, they refuse with nothing to play.
#include "MidiParserModel.h"
#include "backends/gst/MidiContainer.h"
#include "backends/gst/MidiFeed.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using platform::gst::MidiFault;

namespace test {

class MidiCorpusTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void whatPassesIsReadSafelyAndWhatFailsGivesNothing_data()
    {
        QTest::addColumn<QString>("file");
        int files = 0;
        for (const QString& folder :
            { u"seeds/fuzz_midi_container"_s, u"corpus/fuzz_midi_container"_s }) {
            const QDir dir(QStringLiteral(EZGIVAR_FUZZ_DIR) + u'/' + folder);
            for (const QFileInfo& entry : dir.entryInfoList(QDir::Files, QDir::Name)) {
                QTest::addRow("%s/%s", qPrintable(folder), qPrintable(entry.fileName()))
                    << entry.filePath();
                ++files;
            }
        }
        QVERIFY2(files > 0, "no corpus found");
    }
    void whatPassesIsReadSafelyAndWhatFailsGivesNothing()
    {
        QFETCH(QString, file);
        QFile input(file);
        QVERIFY(input.open(QIODevice::ReadOnly));
        const platform::gst::UnwrappedMidi midi = platform::gst::unwrapMidi(input.readAll());
        if (midi.fault != MidiFault::None) {
            QVERIFY(midi.smf.isEmpty());
            return;
        }
        const ParserWalk walk = walkMidiParser(platform::gst::bytesToFeed(midi.smf));
        QVERIFY(!walk.readOutsideBuffer);
        QVERIFY(!walk.readOutsideTrack);
        QVERIFY(!walk.spins);
        QVERIFY(!walk.fails);
        QVERIFY(!walk.endless);
    }

    // The parser hands the byte after an event in running status on with it: a file ending
    // in one is read past its end unless the media layer hands more over.
    void fileEndingInRunningStatusIsReadInsideWhatIsHandedOver()
    {
        QFile input(
            QStringLiteral(EZGIVAR_FUZZ_DIR) + u"/seeds/fuzz_midi_container/no-end-of-track.mid"_s);
        QVERIFY(input.open(QIODevice::ReadOnly));
        const platform::gst::UnwrappedMidi midi = platform::gst::unwrapMidi(input.readAll());
        QCOMPARE(midi.fault, MidiFault::None);

        QVERIFY(walkMidiParser(midi.smf).readOutsideBuffer);
        QVERIFY(walkMidiParser(platform::gst::bytesToFeed(midi.smf)).clean());
    }
};

} // namespace test

QTEST_APPLESS_MAIN(test::MidiCorpusTest)
#include "MidiCorpusTest.moc"
