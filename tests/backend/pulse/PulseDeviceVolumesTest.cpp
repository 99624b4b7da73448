#include "platform/pulse/PulseDeviceVolumes.h"
#include "PactlProbe.h"
#include "PlayingStream.h"
#include "StreamRestoreProbe.h"
#include "platform/pulse/PulseConnection.h"
#include "support/PrivatePulse.h"

#include <QElapsedTimer>
#include <QScopeGuard>
#include <QTest>

#include <atomic>
#include <csignal>
#include <memory>
#include <optional>

using namespace Qt::StringLiterals;
using platform::VolumeClass;

Q_DECLARE_METATYPE(platform::VolumeClass)
Q_DECLARE_METATYPE(test::PulseDevice)

namespace test {
namespace {
const QString SynthId = QString::fromLatin1(platform::MidiSynthStreamId);
const QString OtherPlayerId = u"ezgivar-test-other-player"_s;
// Far above the one-second bound on every wait: a call that takes longer hangs.
constexpr qint64 CallBoundMs = 2500;

constexpr quint32 word(quint32 left, quint32 right)
{
    return left | right << 16;
}

QString shown(std::optional<quint32> volumeWord)
{
    return volumeWord ? u"0x%1"_s.arg(*volumeWord, 8, 16, QChar(u'0')) : u"nothing"_s;
}

QList<quint32> values(std::initializer_list<quint32> channels)
{
    return QList<quint32>(channels);
}

QStringList texts(std::initializer_list<quint32> channels)
{
    QStringList result;
    for (quint32 channel : channels)
        result.append(QString::number(channel));
    return result;
}

PulseDevice deviceOf(VolumeClass kind)
{
    return kind == VolumeClass::WaveOut ? PulseDevice::Sink : PulseDevice::Source;
}

QString testDeviceOf(VolumeClass kind)
{
    return kind == VolumeClass::WaveOut ? PrivatePulse::sinkName() : PrivatePulse::sourceName();
}

const char* labelOf(VolumeClass kind)
{
    return kind == VolumeClass::WaveOut ? "wave" : kind == VolumeClass::Auxiliary ? "aux" : "midi";
}

// Counts the connections it was asked to follow; its copy is always current.
class FollowCounter final : public platform::pulse::ContextWatcher
{
public:
    void follow(pa_context*, pa_threaded_mainloop*) override { ++follows; }
    void forget() override { }
    Sync sync() const override { return Sync::Current; }

    std::atomic<int> follows = 0;
};
} // namespace

class PulseDeviceVolumesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void eachClassHasItsDevices_data();
    void eachClassHasItsDevices();
    void writtenLevelsReachTheDevice_data();
    void writtenLevelsReachTheDevice();
    void levelsSetElsewhereAreRead_data();
    void levelsSetElsewhereAreRead();
    void channelLayoutsTakeBothChannels_data();
    void channelLayoutsTakeBothChannels();
    void defaultDeviceComesFirst_data();
    void defaultDeviceComesFirst();
    void devicesComingAndGoingAreFollowed_data();
    void devicesComingAndGoingAreFollowed();
    void monitorsAreNoAuxiliaryDevices_data();
    void monitorsAreNoAuxiliaryDevices();

    void synthesizerReadsFullUntilALevelIsStored();
    void synthesizerLevelReachesItsStream();
    void synthesizerLevelFollowsItsStream();
    void synthesizerLevelFollowsItsStoredEntry();
    void storingTheSynthesizerLevelKeepsOtherEntries();
    void noStoredStreamVolumesMeansNoSynthesizer();
    void synthesizerComesAndGoesWithStoredStreamVolumes();

    void connectionMadeAheadIsFollowedBeforeItsFirstUse();
    void goneServerMeansNoDevicesUntilItIsBack();
    void hungServerCostsOneBoundedWait();

private:
    PrivatePulse m_pulse;
    PactlProbe m_pactl { m_pulse };
};

void PulseDeviceVolumesTest::initTestCase()
{
    QVERIFY2(m_pulse.isRunning(), qPrintable(m_pulse.failure()));
}

void PulseDeviceVolumesTest::cleanup()
{
    // A test that failed half-way may have left the server stopped or gone.
    if (m_pulse.isRunning())
        ::kill(static_cast<pid_t>(m_pulse.pid()), SIGCONT);
    QVERIFY2(m_pulse.start(), qPrintable(m_pulse.failure()));
    m_pactl.restore();
    StreamRestoreProbe restore;
    restore.remove(SynthId);
    restore.remove(OtherPlayerId);
}

void PulseDeviceVolumesTest::eachClassHasItsDevices_data()
{
    QTest::addColumn<VolumeClass>("kind");
    QTest::addColumn<quint32>("volumeFlag");
    // The sink's monitor is a source too, but no auxiliary device.
    QTest::newRow("aux: the null source") << VolumeClass::Auxiliary << platform::AuxCapsVolume;
    QTest::newRow("wave: the null sink") << VolumeClass::WaveOut << platform::WaveCapsVolume;
    QTest::newRow("midi: the synthesizer") << VolumeClass::MidiOut << platform::MidiCapsVolume;
}

void PulseDeviceVolumesTest::eachClassHasItsDevices()
{
    QFETCH(VolumeClass, kind);
    QFETCH(quint32, volumeFlag);
    const std::unique_ptr<platform::DeviceVolumes> volumes = platform::createPulseDeviceVolumes();

    QCOMPARE(volumes->deviceCount(kind), 1);
    QCOMPARE(volumes->supportFlags(kind, 0).value_or(0), volumeFlag);
    QVERIFY(volumes->volume(kind, 0));
    for (int missing : { -1, 1 }) {
        QVERIFY(!volumes->supportFlags(kind, missing));
        QVERIFY(!volumes->volume(kind, missing));
        QVERIFY(!volumes->setVolume(kind, missing, 0));
    }
}

void PulseDeviceVolumesTest::writtenLevelsReachTheDevice_data()
{
    QTest::addColumn<VolumeClass>("kind");
    QTest::addColumn<quint32>("written");
    QTest::addColumn<QList<quint32>>("channels");
    for (VolumeClass kind : { VolumeClass::WaveOut, VolumeClass::Auxiliary }) {
        const char* label = labelOf(kind);
        QTest::addRow("%s: left full, right half", label)
            << kind << word(65535, 32768) << values({ 65535, 32768 });
        QTest::addRow("%s: 4660 on both", label)
            << kind << word(4660, 4660) << values({ 4660, 4660 });
        QTest::addRow("%s: silent", label) << kind << word(0, 0) << values({ 0, 0 });
        QTest::addRow("%s: top of a level bar", label)
            << kind << word(65280, 65280) << values({ 65280, 65280 });
        QTest::addRow("%s: right only", label) << kind << word(0, 65535) << values({ 0, 65535 });
    }
}

void PulseDeviceVolumesTest::writtenLevelsReachTheDevice()
{
    QFETCH(VolumeClass, kind);
    QFETCH(quint32, written);
    QFETCH(QList<quint32>, channels);
    const std::unique_ptr<platform::DeviceVolumes> volumes = platform::createPulseDeviceVolumes();

    QVERIFY(volumes->setVolume(kind, 0, written));

    QCOMPARE(m_pactl.volume(deviceOf(kind), testDeviceOf(kind)), channels);
    QCOMPARE(shown(volumes->volume(kind, 0)), shown(written));
}

void PulseDeviceVolumesTest::levelsSetElsewhereAreRead_data()
{
    QTest::addColumn<VolumeClass>("kind");
    QTest::addColumn<QStringList>("channels");
    QTest::addColumn<quint32>("read");
    for (VolumeClass kind : { VolumeClass::WaveOut, VolumeClass::Auxiliary }) {
        const char* label = labelOf(kind);
        // The server's full volume is 65536, one above the top of a channel word.
        QTest::addRow("%s: server's full volume", label)
            << kind << texts({ 65536, 65536 }) << word(65535, 65535);
        QTest::addRow("%s: amplified left", label)
            << kind << texts({ 98304, 32768 }) << word(65535, 32768);
        QTest::addRow("%s: quiet, unbalanced", label)
            << kind << texts({ 0, 4660 }) << word(0, 4660);
    }
}

void PulseDeviceVolumesTest::levelsSetElsewhereAreRead()
{
    QFETCH(VolumeClass, kind);
    QFETCH(QStringList, channels);
    QFETCH(quint32, read);
    const std::unique_ptr<platform::DeviceVolumes> volumes = platform::createPulseDeviceVolumes();
    QVERIFY(volumes->volume(kind, 0));

    QVERIFY(m_pactl.setVolume(deviceOf(kind), testDeviceOf(kind), channels));

    // Read once the server's notice of the change has arrived.
    QTRY_COMPARE(shown(volumes->volume(kind, 0)), shown(read));
}

void PulseDeviceVolumesTest::channelLayoutsTakeBothChannels_data()
{
    QTest::addColumn<QString>("layout");
    QTest::addColumn<quint32>("written");
    QTest::addColumn<QList<quint32>>("channels");
    QTest::addColumn<quint32>("read");
    QTest::newRow("mono takes the mean, reads it on both")
        << u"channels=1 channel_map=mono"_s << word(20000, 40000) << values({ 30000 })
        << word(30000, 30000);
    // Rear channels follow their side; centre and bass the mean of the two.
    QTest::newRow("5.1")
        << u"channels=6 channel_map=front-left,front-right,rear-left,rear-right,front-center,lfe"_s
        << word(65535, 32768) << values({ 65535, 32768, 65535, 32768, 49151, 49151 })
        << word(65535, 32768);
}

void PulseDeviceVolumesTest::channelLayoutsTakeBothChannels()
{
    QFETCH(QString, layout);
    QFETCH(quint32, written);
    QFETCH(QList<quint32>, channels);
    QFETCH(quint32, read);
    const QString sink = u"ezgivar_layout_sink"_s;
    QVERIFY(m_pactl.load(u"module-null-sink norewinds=1 sink_name="_s + sink + u' ' + layout));
    QVERIFY(m_pactl.makeDefault(PulseDevice::Sink, sink));
    const std::unique_ptr<platform::DeviceVolumes> volumes = platform::createPulseDeviceVolumes();

    QVERIFY(volumes->setVolume(VolumeClass::WaveOut, 0, written));

    QCOMPARE(m_pactl.volume(PulseDevice::Sink, sink), channels);
    QCOMPARE(shown(volumes->volume(VolumeClass::WaveOut, 0)), shown(read));
}

void PulseDeviceVolumesTest::defaultDeviceComesFirst_data()
{
    QTest::addColumn<VolumeClass>("kind");
    QTest::addColumn<QString>("module");
    QTest::addColumn<QString>("second");
    QTest::newRow("wave: sinks") << VolumeClass::WaveOut
                                 << u"module-null-sink norewinds=1 sink_name="_s
                                 << u"ezgivar_second_sink"_s;
    QTest::newRow("aux: sources") << VolumeClass::Auxiliary << u"module-null-source source_name="_s
                                  << u"ezgivar_second_source"_s;
}

void PulseDeviceVolumesTest::defaultDeviceComesFirst()
{
    QFETCH(VolumeClass, kind);
    QFETCH(QString, module);
    QFETCH(QString, second);
    const PulseDevice device = deviceOf(kind);
    const QString first = testDeviceOf(kind);
    QVERIFY(m_pactl.load(module + second));
    QVERIFY(m_pactl.setVolume(device, first, texts({ 10000, 10000 })));
    QVERIFY(m_pactl.setVolume(device, second, texts({ 20000, 20000 })));
    const std::unique_ptr<platform::DeviceVolumes> volumes = platform::createPulseDeviceVolumes();

    QCOMPARE(volumes->deviceCount(kind), 2);
    QCOMPARE(shown(volumes->volume(kind, 0)), shown(word(10000, 10000)));
    QCOMPARE(shown(volumes->volume(kind, 1)), shown(word(20000, 20000)));

    // The same object follows a new default as soon as the server tells.
    QVERIFY(m_pactl.makeDefault(device, second));
    QTRY_COMPARE(shown(volumes->volume(kind, 0)), shown(word(20000, 20000)));
    QCOMPARE(shown(volumes->volume(kind, 1)), shown(word(10000, 10000)));
    QVERIFY(volumes->setVolume(kind, 0, word(30000, 30000)));
    QCOMPARE(m_pactl.volume(device, second), values({ 30000, 30000 }));
    QCOMPARE(m_pactl.volume(device, first), values({ 10000, 10000 }));
}

void PulseDeviceVolumesTest::devicesComingAndGoingAreFollowed_data()
{
    defaultDeviceComesFirst_data();
}

void PulseDeviceVolumesTest::devicesComingAndGoingAreFollowed()
{
    QFETCH(VolumeClass, kind);
    QFETCH(QString, module);
    QFETCH(QString, second);
    const PulseDevice device = deviceOf(kind);
    QVERIFY(m_pactl.setVolume(device, testDeviceOf(kind), texts({ 10000, 10000 })));
    const std::unique_ptr<platform::DeviceVolumes> volumes = platform::createPulseDeviceVolumes();
    QCOMPARE(volumes->deviceCount(kind), 1);

    // A device that appears while the object is in use is read with its own level...
    QVERIFY(m_pactl.load(module + second));
    QVERIFY(m_pactl.setVolume(device, second, texts({ 20000, 20000 })));
    QTRY_COMPARE(shown(volumes->volume(kind, 1)), shown(word(20000, 20000)));
    QCOMPARE(volumes->deviceCount(kind), 2);
    // ...and written to.
    QVERIFY(volumes->setVolume(kind, 1, word(25000, 25000)));
    QCOMPARE(m_pactl.volume(device, second), values({ 25000, 25000 }));
    QCOMPARE(m_pactl.volume(device, testDeviceOf(kind)), values({ 10000, 10000 }));

    // Once it is gone, only the first device is left, in place 0.
    m_pactl.restore();
    QTRY_COMPARE(volumes->deviceCount(kind), 1);
    QCOMPARE(shown(volumes->volume(kind, 0)), shown(word(10000, 10000)));
    QVERIFY(!volumes->volume(kind, 1));
    QVERIFY(!volumes->setVolume(kind, 1, word(100, 100)));
}

void PulseDeviceVolumesTest::monitorsAreNoAuxiliaryDevices_data()
{
    QTest::addColumn<bool>("inUseBefore");
    QTest::newRow("present when first asked") << false;
    QTest::newRow("appearing while in use") << true;
}

void PulseDeviceVolumesTest::monitorsAreNoAuxiliaryDevices()
{
    QFETCH(bool, inUseBefore);
    std::unique_ptr<platform::DeviceVolumes> volumes;
    if (inUseBefore) {
        volumes = platform::createPulseDeviceVolumes();
        QCOMPARE(volumes->deviceCount(VolumeClass::Auxiliary), 1);
    }
    // The new sink brings a monitor of its own.
    const QString monitor = u"ezgivar_monitored_sink.monitor"_s;
    QVERIFY(m_pactl.load(u"module-null-sink norewinds=1 sink_name=ezgivar_monitored_sink"_s));
    QVERIFY(m_pactl.makeDefault(PulseDevice::Source, monitor));
    QVERIFY(m_pactl.setVolume(PulseDevice::Source, monitor, texts({ 54321, 54321 })));
    QVERIFY(m_pactl.setVolume(
        PulseDevice::Source, PrivatePulse::sourceName(), texts({ 12345, 12345 })));
    if (!inUseBefore)
        volumes = platform::createPulseDeviceVolumes();

    // A monitor as the default source: the first source that is no monitor takes its place.
    QTRY_COMPARE(shown(volumes->volume(VolumeClass::Auxiliary, 0)), shown(word(12345, 12345)));
    QCOMPARE(volumes->deviceCount(VolumeClass::Auxiliary), 1);
    QVERIFY(volumes->setVolume(VolumeClass::Auxiliary, 0, word(1000, 1000)));
    QCOMPARE(
        m_pactl.volume(PulseDevice::Source, PrivatePulse::sourceName()), values({ 1000, 1000 }));
    QCOMPARE(m_pactl.volume(PulseDevice::Source, monitor), values({ 54321, 54321 }));
}

void PulseDeviceVolumesTest::synthesizerReadsFullUntilALevelIsStored()
{
    StreamRestoreProbe restore;
    QVERIFY(restore.isConnected());
    QVERIFY(!restore.volume(SynthId));
    const std::unique_ptr<platform::DeviceVolumes> volumes = platform::createPulseDeviceVolumes();

    QCOMPARE(volumes->deviceCount(VolumeClass::MidiOut), 1);
    QCOMPARE(shown(volumes->volume(VolumeClass::MidiOut, 0)), shown(word(65535, 65535)));
    QVERIFY(!restore.volume(SynthId)); // reading stores nothing

    QVERIFY(volumes->setVolume(VolumeClass::MidiOut, 0, word(65535, 32768)));
    QCOMPARE(restore.volume(SynthId), std::optional(values({ 65535, 32768 })));
    QCOMPARE(shown(volumes->volume(VolumeClass::MidiOut, 0)), shown(word(65535, 32768)));
}

void PulseDeviceVolumesTest::synthesizerLevelReachesItsStream()
{
    const std::unique_ptr<platform::DeviceVolumes> volumes = platform::createPulseDeviceVolumes();
    QVERIFY(volumes->setVolume(VolumeClass::MidiOut, 0, word(4660, 4660)));

    // A synthesizer stream that starts later plays at the stored level...
    const PlayingStream synth(m_pulse.serverAddress(), SynthId);
    QTRY_COMPARE(
        m_pactl.streamVolume(PlayingStream::restoreIdKey(), SynthId), values({ 4660, 4660 }));

    // ...and one that plays takes a new level at once.
    QVERIFY(volumes->setVolume(VolumeClass::MidiOut, 0, word(65280, 32768)));
    QCOMPARE(
        m_pactl.streamVolume(PlayingStream::restoreIdKey(), SynthId), values({ 65280, 32768 }));
}

void PulseDeviceVolumesTest::synthesizerLevelFollowsItsStream()
{
    const PlayingStream synth(m_pulse.serverAddress(), SynthId);
    QTRY_VERIFY(!m_pactl.streamVolume(PlayingStream::restoreIdKey(), SynthId).isEmpty());
    const std::unique_ptr<platform::DeviceVolumes> volumes = platform::createPulseDeviceVolumes();
    QVERIFY(volumes->volume(VolumeClass::MidiOut, 0));

    // Another program (a mixer) turns the playing synthesizer down.
    QVERIFY(
        m_pactl.setStreamVolume(PlayingStream::restoreIdKey(), SynthId, texts({ 30000, 40000 })));

    QTRY_COMPARE(shown(volumes->volume(VolumeClass::MidiOut, 0)), shown(word(30000, 40000)));
}

void PulseDeviceVolumesTest::synthesizerLevelFollowsItsStoredEntry()
{
    StreamRestoreProbe restore;
    QVERIFY(restore.isConnected());
    const std::unique_ptr<platform::DeviceVolumes> volumes = platform::createPulseDeviceVolumes();
    QCOMPARE(shown(volumes->volume(VolumeClass::MidiOut, 0)), shown(word(65535, 65535)));

    // Another program stores a level for the synthesizer, then removes the entry.
    QVERIFY(restore.store(SynthId, 1234, 5678));
    QTRY_COMPARE(shown(volumes->volume(VolumeClass::MidiOut, 0)), shown(word(1234, 5678)));
    QVERIFY(restore.remove(SynthId));
    QTRY_COMPARE(shown(volumes->volume(VolumeClass::MidiOut, 0)), shown(word(65535, 65535)));

    // A write after that creates the entry again.
    QVERIFY(volumes->setVolume(VolumeClass::MidiOut, 0, word(300, 400)));
    QCOMPARE(restore.volume(SynthId), std::optional(values({ 300, 400 })));
}

void PulseDeviceVolumesTest::storingTheSynthesizerLevelKeepsOtherEntries()
{
    StreamRestoreProbe restore;
    QVERIFY(restore.store(OtherPlayerId, 1234, 5678));
    const std::unique_ptr<platform::DeviceVolumes> volumes = platform::createPulseDeviceVolumes();

    QVERIFY(volumes->setVolume(VolumeClass::MidiOut, 0, word(100, 200)));
    QVERIFY(volumes->setVolume(VolumeClass::MidiOut, 0, word(300, 400)));

    QCOMPARE(restore.volume(SynthId), std::optional(values({ 300, 400 })));
    QCOMPARE(restore.volume(OtherPlayerId), std::optional(values({ 1234, 5678 })));
}

void PulseDeviceVolumesTest::noStoredStreamVolumesMeansNoSynthesizer()
{
    m_pulse.pactl({ u"unload-module"_s, u"module-stream-restore"_s });
    QVERIFY(!m_pulse.pactl({ u"list"_s, u"short"_s, u"modules"_s })
                 .contains(u"module-stream-restore"_s));
    const auto reload = qScopeGuard([this] {
        m_pulse.pactl({ u"load-module"_s, u"module-stream-restore"_s });
    });
    const std::unique_ptr<platform::DeviceVolumes> volumes = platform::createPulseDeviceVolumes();

    QCOMPARE(volumes->deviceCount(VolumeClass::MidiOut), 0);
    QVERIFY(!volumes->supportFlags(VolumeClass::MidiOut, 0));
    QVERIFY(!volumes->volume(VolumeClass::MidiOut, 0));
    QVERIFY(!volumes->setVolume(VolumeClass::MidiOut, 0, word(100, 100)));
    // The refused requests leave the connection usable.
    QCOMPARE(volumes->deviceCount(VolumeClass::WaveOut), 1);
}

void PulseDeviceVolumesTest::synthesizerComesAndGoesWithStoredStreamVolumes()
{
    const std::unique_ptr<platform::DeviceVolumes> volumes = platform::createPulseDeviceVolumes();
    QCOMPARE(volumes->deviceCount(VolumeClass::MidiOut), 1);

    m_pulse.pactl({ u"unload-module"_s, u"module-stream-restore"_s });
    auto reload = qScopeGuard([this] {
        m_pulse.pactl({ u"load-module"_s, u"module-stream-restore"_s });
    });
    QTRY_COMPARE(volumes->deviceCount(VolumeClass::MidiOut), 0);
    QVERIFY(!volumes->volume(VolumeClass::MidiOut, 0));
    QVERIFY(!volumes->setVolume(VolumeClass::MidiOut, 0, word(100, 100)));

    reload.dismiss();
    m_pulse.pactl({ u"load-module"_s, u"module-stream-restore"_s });
    QTRY_COMPARE(volumes->deviceCount(VolumeClass::MidiOut), 1);
    // The module loaded anew tells of its changes too.
    StreamRestoreProbe restore;
    QVERIFY(restore.store(SynthId, 4321, 8765));
    QTRY_COMPARE(shown(volumes->volume(VolumeClass::MidiOut, 0)), shown(word(4321, 8765)));
}

void PulseDeviceVolumesTest::connectionMadeAheadIsFollowedBeforeItsFirstUse()
{
    FollowCounter watcher;
    platform::pulse::PulseConnection connection(watcher);
    connection.connectAhead();
    // The exchange with the server completes with no caller waiting for it...
    QTRY_COMPARE(watcher.follows.load(), 1);
    // ...and the first use takes that connection as it is.
    QVERIFY(connection.inspect([] {}));
    QCOMPARE(watcher.follows.load(), 1);
}

void PulseDeviceVolumesTest::goneServerMeansNoDevicesUntilItIsBack()
{
    const std::unique_ptr<platform::DeviceVolumes> volumes = platform::createPulseDeviceVolumes();
    QCOMPARE(volumes->deviceCount(VolumeClass::WaveOut), 1);

    m_pulse.kill();
    QElapsedTimer sinceFailure;
    sinceFailure.start();
    // The copy is dropped once the connection's end has reached the loop's thread.
    QTRY_COMPARE(volumes->deviceCount(VolumeClass::WaveOut), 0);
    for (VolumeClass kind :
        { VolumeClass::Auxiliary, VolumeClass::WaveOut, VolumeClass::MidiOut }) {
        QElapsedTimer call;
        call.start();
        QCOMPARE(volumes->deviceCount(kind), 0);
        QVERIFY(!volumes->supportFlags(kind, 0));
        QVERIFY(!volumes->volume(kind, 0));
        QVERIFY(!volumes->setVolume(kind, 0, word(100, 100)));
        QVERIFY2(call.elapsed() < CallBoundMs, labelOf(kind));
    }

    QVERIFY2(m_pulse.start(), qPrintable(m_pulse.failure()));
    // A missing server is looked for again only after a pause of a second, not at every call.
    if (sinceFailure.elapsed() < 800)
        QCOMPARE(volumes->deviceCount(VolumeClass::WaveOut), 0);
    QTRY_COMPARE_WITH_TIMEOUT(volumes->deviceCount(VolumeClass::WaveOut), 1, 5000);
    QVERIFY(volumes->setVolume(VolumeClass::WaveOut, 0, word(4660, 4660)));
    QCOMPARE(m_pactl.volume(PulseDevice::Sink, PrivatePulse::sinkName()), values({ 4660, 4660 }));
    QCOMPARE(volumes->deviceCount(VolumeClass::MidiOut), 1);
    // The new server's notices are followed as the first one's were.
    QVERIFY(
        m_pactl.setVolume(PulseDevice::Source, PrivatePulse::sourceName(), texts({ 7000, 7000 })));
    QTRY_COMPARE(shown(volumes->volume(VolumeClass::Auxiliary, 0)), shown(word(7000, 7000)));
}

void PulseDeviceVolumesTest::hungServerCostsOneBoundedWait()
{
    const std::unique_ptr<platform::DeviceVolumes> volumes = platform::createPulseDeviceVolumes();
    QVERIFY(volumes->volume(VolumeClass::WaveOut, 0));
    const auto server = static_cast<pid_t>(m_pulse.pid());
    ::kill(server, SIGSTOP);
    auto resume = qScopeGuard([server] { ::kill(server, SIGCONT); });

    // Reads give what the server last told; the first call that waits for it finds it hung.
    QElapsedTimer call;
    call.start();
    QVERIFY(!volumes->setVolume(VolumeClass::WaveOut, 0, word(100, 100)));
    QVERIFY(call.elapsed() < CallBoundMs);
    // The server did not answer: the next calls do not wait for it again, and read nothing.
    call.restart();
    QVERIFY(!volumes->volume(VolumeClass::WaveOut, 0));
    QCOMPARE(volumes->deviceCount(VolumeClass::Auxiliary), 0);
    QVERIFY(!volumes->setVolume(VolumeClass::WaveOut, 0, word(100, 100)));
    QVERIFY(call.elapsed() < 500);

    ::kill(server, SIGCONT);
    resume.dismiss();
    // It answers again, but is left alone for a while before it is tried again.
    QCOMPARE(volumes->deviceCount(VolumeClass::WaveOut), 0);
    QTRY_COMPARE_WITH_TIMEOUT(volumes->deviceCount(VolumeClass::WaveOut), 1, 10000);
    QVERIFY(volumes->volume(VolumeClass::Auxiliary, 0));
}

} // namespace test

QTEST_GUILESS_MAIN(test::PulseDeviceVolumesTest)
#include "PulseDeviceVolumesTest.moc"
