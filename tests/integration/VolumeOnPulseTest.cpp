// The volume component on the real sound server: bars follow levels another program sets,
// and the levels the bars set are what the server and the synthesizer's stream get.
#include "support/MediaFiles.h"
#include "support/MidiBytes.h"
#include "support/PactlProbe.h"
#include "support/PrivateSoundServer.h"

#include "backends/gst/GstMediaControl.h"
#include "backends/pulse/PulseDeviceVolumes.h"
#include "framework/Form.h"
#include "framework/Layout.h"
#include "framework/TrackBar.h"
#include "platform/MidiStream.h"
#include "platform/Platform.h"
#include "volumes/volumes.h"

#include <QTest>

using namespace Qt::StringLiterals;
using test::PulseDevice;

namespace {

// A window that owns a volume component and its bars, as the player window does.
class Host : public framework::TForm
{
public:
    Host()
    {
        Create();
        volumes = new TVolumeControl(this);
        InsertComponent(volumes);
    }

    // A bar of the player's kind: vertical, 0..255.
    framework::TTrackBar* volumeBar()
    {
        auto* bar = new framework::TTrackBar(this);
        bar->SetVertical(true);
        bar->SetMax(255);
        InsertComponent(bar);
        return bar;
    }

    TVolumeControl* volumes = nullptr;

protected:
    const framework::FormLayout& Layout() const override
    {
        static const framework::FormLayout empty;
        return empty;
    }
};

// Polls come every 500 ms; the bound leaves room for a busy machine.
constexpr int PollBound = 3000;

const QString RoleKey = u"media.role"_s;
const QString SynthRole = QString::fromLatin1(platform::MidiStreamRole);

} // namespace

class VolumeOnPulseTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_pulse->isRunning(), qPrintable(m_pulse->failure()));
        qInfo("against %s", qPrintable(test::nameOf(m_pulse->kind())));
        platform::Services services;
        services.volumes = platform::createPulseDeviceVolumes();
        services.media = platform::createGstMediaControl();
        platform::install(std::move(services));
    }
    void cleanupTestCase() { platform::install({}); }

    void barFollowsALevelAnotherProgramSets_data()
    {
        QTest::addColumn<QString>("before"); // both channels when the bar is bound
        QTest::addColumn<QStringList>("set");
        QTest::addColumn<int>("position");
        QTest::addColumn<quint32>("reads"); // both channels afterwards
        QTest::newRow("uneven channels are evened out at their mean")
            << u"0"_s << QStringList { u"65535"_s, u"32768"_s } << 64 << quint32(48896);
        QTest::newRow("a level the bar shows is left alone")
            << u"4608"_s << QStringList { u"4660"_s, u"4660"_s } << 237 << quint32(4660);
    }
    void barFollowsALevelAnotherProgramSets()
    {
        QFETCH(QString, before);
        QFETCH(QStringList, set);
        QFETCH(int, position);
        QFETCH(quint32, reads);
        test::PactlProbe pactl(*m_pulse);
        QVERIFY(pactl.setVolume(
            PulseDevice::Sink, test::PrivateSoundServer::sinkName(), { before, before }));
        Host host;
        framework::TTrackBar* bar = host.volumeBar();
        host.volumes->SetWaveTrackBar(bar);

        QVERIFY(pactl.setVolume(PulseDevice::Sink, test::PrivateSoundServer::sinkName(), set));
        QTRY_COMPARE_WITH_TIMEOUT(bar->Position(), position, PollBound);
        QTRY_COMPARE_WITH_TIMEOUT(
            pactl.volume(PulseDevice::Sink, test::PrivateSoundServer::sinkName()),
            (QList<quint32> { reads, reads }), PollBound);
        QTest::qWait(600);
        QCOMPARE(pactl.volume(PulseDevice::Sink, test::PrivateSoundServer::sinkName()),
            (QList<quint32> { reads, reads }));
    }

    void draggingABarToItsTopWritesFullLevel()
    {
        test::PactlProbe pactl(*m_pulse);
        Host host;
        framework::TTrackBar* bar = host.volumeBar();
        host.volumes->SetWaveTrackBar(bar);
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
        QCOMPARE(pactl.volume(PulseDevice::Sink, test::PrivateSoundServer::sinkName()),
            (QList<quint32> { 65280, 65280 }));
    }

    void theSynthesizerPlaysAtTheMidiLevel_data()
    {
        QTest::addColumn<bool>("whilePlaying");
        QTest::addColumn<int>("position");
        QTest::addColumn<quint32>("channels");
        // pipewire-pulse keeps six decimals of the linear volume: low levels come back a little
        // lower (measured with 0.3.65), but still as the level that was set.
        QTest::addColumn<quint32>("restoredOnPipeWire");
        QTest::newRow("set before it plays: level 100")
            << false << 155 << quint32(25600) << quint32(25600);
        QTest::newRow("dragged from the top to the middle while it plays")
            << true << 127 << quint32(32768) << quint32(32768);
        QTest::newRow("a low level") << false << 239 << quint32(4096) << quint32(4095);
    }
    void theSynthesizerPlaysAtTheMidiLevel()
    {
        QFETCH(bool, whilePlaying);
        QFETCH(int, position);
        QFETCH(quint32, channels);
        QFETCH(quint32, restoredOnPipeWire);
        test::PactlProbe pactl(*m_pulse);
        Host host;
        framework::TTrackBar* bar = host.volumeBar();
        host.volumes->SetMidiTrackBar(bar);
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
        if (!whilePlaying)
            bar->SetPosition(position);

        std::unique_ptr<platform::MediaDevice> tune = playTune();
        QVERIFY(tune);
        if (whilePlaying) {
            QTRY_COMPARE_WITH_TIMEOUT(pactl.streamVolume(RoleKey, SynthRole),
                (QList<quint32> { 65280, 65280 }), PollBound);
            bar->SetPosition(position);
        }
        // A level set while the stream plays reaches it as written; a stream that starts gets
        // it from the server. On PipeWire a level comes back from the server's store a little
        // lower, unless the session manager stored it from a stream that had it as written:
        // the level's write reaches a stream that has just started too (a busy machine).
        const quint32 restored = m_pulse->kind() == test::PrivateSoundServer::Kind::PipeWire
            ? restoredOnPipeWire
            : channels;
        const QList<QList<quint32>> asWritten { { channels, channels } };
        const QList<QList<quint32>> kept { { restored, restored }, { channels, channels } };
        const auto streamVolume = [&] { return pactl.streamVolume(RoleKey, SynthRole); };
        const auto shown = [&] { return qPrintable(u"%1"_s.arg(streamVolume().value(0))); };
        QTRY_VERIFY2_WITH_TIMEOUT(
            (whilePlaying ? asWritten : kept).contains(streamVolume()), shown(), PollBound);
        QCOMPARE(bar->Position(), position);
        tune->close();

        // The server keeps the level for the next synthesizer stream, and the bar stays where
        // it is: nothing is written back.
        tune = playTune();
        QVERIFY(tune);
        QTRY_VERIFY2_WITH_TIMEOUT(kept.contains(streamVolume()), shown(), PollBound);
        const QList<quint32> keptLevel = streamVolume();
        QTest::qWait(1200);
        QCOMPARE(bar->Position(), position);
        QCOMPARE(streamVolume(), keptLevel);
        tune->close();
    }

    void barFollowsAMixerOnTheSynthesizer()
    {
        test::PactlProbe pactl(*m_pulse);
        Host host;
        framework::TTrackBar* bar = host.volumeBar();
        host.volumes->SetMidiTrackBar(bar);
        bar->SetPosition(0);
        std::unique_ptr<platform::MediaDevice> tune = playTune();
        QVERIFY(tune);
        QTRY_VERIFY_WITH_TIMEOUT(!pactl.streamVolume(RoleKey, SynthRole).isEmpty(), PollBound);

        // A desktop mixer turns the playing synthesizer to 25 %.
        QVERIFY(pactl.setStreamVolume(RoleKey, SynthRole, { u"16384"_s, u"16384"_s }));

        QTRY_COMPARE_WITH_TIMEOUT(bar->Position(), 255 - 64, PollBound);
        tune->close();
    }

    void withoutAServerTheBarsRestAtTheBottom()
    {
        m_pulse->kill();
        Host host;
        QList<framework::TTrackBar*> bars { host.volumeBar(), host.volumeBar(), host.volumeBar() };
        host.volumes->SetCDTrackBar(bars[0]);
        host.volumes->SetWaveTrackBar(bars[1]);
        host.volumes->SetMidiTrackBar(bars[2]);
        for (framework::TTrackBar* bar : bars) {
            bar->triggerAction(QAbstractSlider::SliderToMinimum);
            host.volumes->UpdateTrackBars(nullptr);
            QCOMPARE(bar->Position(), 255);
        }
        QVERIFY(m_pulse->start());
    }

private:
    // A MIDI tune playing on the media engine.
    std::unique_ptr<platform::MediaDevice> playTune()
    {
        const QString tune = m_files.writeBytes(u"ezgi.mid"_s, test::tuneOfQuarterNotes(16));
        if (!m_files.failure().isEmpty())
            return {};
        platform::MediaControl::OpenResult opened = platform::media()->open(tune);
        if (!opened.device || !opened.device->play())
            return {};
        return std::move(opened.device);
    }

    const std::unique_ptr<test::PrivateSoundServer> m_pulse = test::startPrivateSoundServer();
    test::MediaFiles m_files;
};

QTEST_MAIN(VolumeOnPulseTest)
#include "VolumeOnPulseTest.moc"
