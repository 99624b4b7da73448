// The volume component on the real sound server: bars follow levels another program sets,
// and the levels the bars set are what the server and the synthesizer's stream get.
#include "MediaFiles.h"
#include "MidiBytes.h"
#include "PactlProbe.h"
#include "support/PrivatePulse.h"

#include "framework/Form.h"
#include "framework/Layout.h"
#include "framework/TrackBar.h"
#include "platform/Platform.h"
#include "platform/gst/GstMediaControl.h"
#include "platform/pulse/PulseDeviceVolumes.h"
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

} // namespace

class VolumeOnPulseTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY2(m_pulse.isRunning(), qPrintable(m_pulse.failure()));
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
        test::PactlProbe pactl(m_pulse);
        QVERIFY(
            pactl.setVolume(PulseDevice::Sink, test::PrivatePulse::sinkName(), { before, before }));
        Host host;
        framework::TTrackBar* bar = host.volumeBar();
        host.volumes->SetWaveTrackBar(bar);

        QVERIFY(pactl.setVolume(PulseDevice::Sink, test::PrivatePulse::sinkName(), set));
        QTRY_COMPARE_WITH_TIMEOUT(bar->Position(), position, PollBound);
        QTRY_COMPARE_WITH_TIMEOUT(pactl.volume(PulseDevice::Sink, test::PrivatePulse::sinkName()),
            (QList<quint32> { reads, reads }), PollBound);
        QTest::qWait(600);
        QCOMPARE(pactl.volume(PulseDevice::Sink, test::PrivatePulse::sinkName()),
            (QList<quint32> { reads, reads }));
    }

    void draggingABarToItsTopWritesFullLevel()
    {
        test::PactlProbe pactl(m_pulse);
        Host host;
        framework::TTrackBar* bar = host.volumeBar();
        host.volumes->SetWaveTrackBar(bar);
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
        QCOMPARE(pactl.volume(PulseDevice::Sink, test::PrivatePulse::sinkName()),
            (QList<quint32> { 65280, 65280 }));
    }

    void theSynthesizerPlaysAtTheMidiLevel()
    {
        test::MediaFiles files;
        const QString tune = files.writeBytes(u"ezgi.mid"_s, test::tuneOfQuarterNotes(4));
        QVERIFY2(files.failure().isEmpty(), qPrintable(files.failure()));
        test::PactlProbe pactl(m_pulse);
        Host host;
        framework::TTrackBar* bar = host.volumeBar();
        host.volumes->SetMidiTrackBar(bar);
        bar->SetPosition(155); // level 100

        platform::MediaControl::OpenResult opened = platform::media()->open(tune);
        QVERIFY2(opened.device, qPrintable(opened.error));
        QVERIFY(opened.device->play());
        QTRY_COMPARE_WITH_TIMEOUT(
            pactl.streamVolume(u"module-stream-restore.id"_s, u"ezgivar-synth"_s),
            (QList<quint32> { 25600, 25600 }), PollBound);
        opened.device->close();
    }

    void withoutAServerTheBarsRestAtTheBottom()
    {
        m_pulse.kill();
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
        QVERIFY(m_pulse.start());
    }

private:
    test::PrivatePulse m_pulse;
};

QTEST_MAIN(VolumeOnPulseTest)
#include "VolumeOnPulseTest.moc"
