#include "backends/pulse/PulseDeviceVolumes.h"
#include "PlayingStream.h"
#include "StreamRestoreProbe.h"
#include "backends/pulse/PulseConnection.h"
#include "platform/MidiStream.h"
#include "support/PactlProbe.h"
#include "support/PrivateSoundServer.h"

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
const QString SynthId = QString::fromStdString(platform::midiStreamRestoreId());
const QString SynthRole = QString::fromLatin1(platform::MidiStreamRole);
const QString OtherPlayer = u"ezgivar-test-other-player"_s;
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

// A stored entry's channel volumes as a text that a failed comparison shows.
QString shown(const std::optional<QList<quint32>>& entry)
{
    if (!entry)
        return u"no entry"_s;
    QStringList channels;
    for (quint32 channel : *entry)
        channels.append(QString::number(channel));
    return u'[' + channels.join(u", "_s) + u']';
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
    return kind == VolumeClass::WaveOut ? PrivateSoundServer::sinkName()
                                        : PrivateSoundServer::sourceName();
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
    void synthesizerLevelLeavesOtherStreamsAlone_data();
    void synthesizerLevelLeavesOtherStreamsAlone();
    void synthesizerLevelFollowsItsStoredEntry();
    void storingTheSynthesizerLevelKeepsOtherEntries_data();
    void storingTheSynthesizerLevelKeepsOtherEntries();
    void noStoredStreamVolumesMeansNoSynthesizer();
    void synthesizerComesAndGoesWithStoredStreamVolumes();

    void connectionMadeAheadIsFollowedBeforeItsFirstUse();
    void goneServerMeansNoDevicesUntilItIsBack();
    void hungServerCostsOneBoundedWait();

private:
    bool loadDevice(VolumeClass kind, const QString& name)
    {
        return kind == VolumeClass::WaveOut ? m_pactl.loadSink(name) : m_pactl.loadSource(name);
    }
    bool onPipeWire() const { return m_server->kind() == PrivateSoundServer::Kind::PipeWire; }

    const std::unique_ptr<PrivateSoundServer> m_server = startPrivateSoundServer();
    PactlProbe m_pactl { *m_server };
};

void PulseDeviceVolumesTest::initTestCase()
{
    QVERIFY2(m_server->isRunning(), qPrintable(m_server->failure()));
    qInfo("against %s", qPrintable(nameOf(m_server->kind())));
}

void PulseDeviceVolumesTest::cleanup()
{
    // A test that failed half-way may have left the server stopped or gone.
    if (m_server->isRunning())
        ::kill(static_cast<pid_t>(m_server->pid()), SIGCONT);
    QVERIFY2(m_server->start(), qPrintable(m_server->failure()));
    m_pactl.restore();
    QVERIFY2(m_server->forgetStoredStreamVolumes(), qPrintable(m_server->failure()));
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
    QVERIFY(m_pactl.loadSink(sink, layout));
    QVERIFY(m_pactl.makeDefault(PulseDevice::Sink, sink));
    const std::unique_ptr<platform::DeviceVolumes> volumes = platform::createPulseDeviceVolumes();

    QVERIFY(volumes->setVolume(VolumeClass::WaveOut, 0, written));

    QCOMPARE(m_pactl.volume(PulseDevice::Sink, sink), channels);
    QCOMPARE(shown(volumes->volume(VolumeClass::WaveOut, 0)), shown(read));
}

void PulseDeviceVolumesTest::defaultDeviceComesFirst_data()
{
    QTest::addColumn<VolumeClass>("kind");
    QTest::addColumn<QString>("second");
    QTest::newRow("wave: sinks") << VolumeClass::WaveOut << u"ezgivar_second_sink"_s;
    QTest::newRow("aux: sources") << VolumeClass::Auxiliary << u"ezgivar_second_source"_s;
}

void PulseDeviceVolumesTest::defaultDeviceComesFirst()
{
    QFETCH(VolumeClass, kind);
    QFETCH(QString, second);
    const PulseDevice device = deviceOf(kind);
    const QString first = testDeviceOf(kind);
    QVERIFY(loadDevice(kind, second));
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
    QFETCH(QString, second);
    const PulseDevice device = deviceOf(kind);
    QVERIFY(m_pactl.setVolume(device, testDeviceOf(kind), texts({ 10000, 10000 })));
    const std::unique_ptr<platform::DeviceVolumes> volumes = platform::createPulseDeviceVolumes();
    QCOMPARE(volumes->deviceCount(kind), 1);

    // A device that appears while the object is in use is read with its own level...
    QVERIFY(loadDevice(kind, second));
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
    QVERIFY(m_pactl.loadSink(u"ezgivar_monitored_sink"_s));
    QVERIFY(m_pactl.makeDefault(PulseDevice::Source, monitor));
    QVERIFY(m_pactl.setVolume(PulseDevice::Source, monitor, texts({ 54321, 54321 })));
    QVERIFY(m_pactl.setVolume(
        PulseDevice::Source, PrivateSoundServer::sourceName(), texts({ 12345, 12345 })));
    if (!inUseBefore)
        volumes = platform::createPulseDeviceVolumes();

    // A monitor as the default source: the first source that is no monitor takes its place.
    QTRY_COMPARE(shown(volumes->volume(VolumeClass::Auxiliary, 0)), shown(word(12345, 12345)));
    QCOMPARE(volumes->deviceCount(VolumeClass::Auxiliary), 1);
    QVERIFY(volumes->setVolume(VolumeClass::Auxiliary, 0, word(1000, 1000)));
    QCOMPARE(m_pactl.volume(PulseDevice::Source, PrivateSoundServer::sourceName()),
        values({ 1000, 1000 }));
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
    QTRY_COMPARE(shown(restore.volume(SynthId)), shown(values({ 65535, 32768 })));
    QCOMPARE(shown(volumes->volume(VolumeClass::MidiOut, 0)), shown(word(65535, 32768)));
}

void PulseDeviceVolumesTest::synthesizerLevelReachesItsStream()
{
    const std::unique_ptr<platform::DeviceVolumes> volumes = platform::createPulseDeviceVolumes();
    QVERIFY(volumes->setVolume(VolumeClass::MidiOut, 0, word(25600, 25600)));

    // A synthesizer stream that starts later plays at the stored level...
    const PlayingStream synth(m_server->serverAddress(), PlayingStream::roleKey(), SynthRole);
    QTRY_COMPARE(
        m_pactl.streamVolume(PlayingStream::roleKey(), SynthRole), values({ 25600, 25600 }));
    QCOMPARE(shown(volumes->volume(VolumeClass::MidiOut, 0)), shown(word(25600, 25600)));

    // ...and one that plays takes a new level at once.
    QVERIFY(volumes->setVolume(VolumeClass::MidiOut, 0, word(65280, 32768)));
    QTRY_COMPARE(
        m_pactl.streamVolume(PlayingStream::roleKey(), SynthRole), values({ 65280, 32768 }));
    QCOMPARE(shown(volumes->volume(VolumeClass::MidiOut, 0)), shown(word(65280, 32768)));
}

void PulseDeviceVolumesTest::synthesizerLevelFollowsItsStream()
{
    const PlayingStream synth(m_server->serverAddress(), PlayingStream::roleKey(), SynthRole);
    QTRY_VERIFY(!m_pactl.streamVolume(PlayingStream::roleKey(), SynthRole).isEmpty());
    const std::unique_ptr<platform::DeviceVolumes> volumes = platform::createPulseDeviceVolumes();
    QVERIFY(volumes->volume(VolumeClass::MidiOut, 0));

    // Another program (a mixer) turns the playing synthesizer down...
    QVERIFY(m_pactl.setStreamVolume(PlayingStream::roleKey(), SynthRole, texts({ 30000, 40000 })));
    QTRY_COMPARE(shown(volumes->volume(VolumeClass::MidiOut, 0)), shown(word(30000, 40000)));

    // ...and the level is kept for the next synthesizer stream, and read by a start meanwhile.
    const PlayingStream next(m_server->serverAddress(), PlayingStream::roleKey(), SynthRole);
    QTRY_COMPARE(m_pactl.streamVolumes(PlayingStream::roleKey(), SynthRole).size(), 2);
    QTRY_COMPARE(m_pactl.streamVolumes(PlayingStream::roleKey(), SynthRole).constLast(),
        values({ 30000, 40000 }));
    QCOMPARE(shown(platform::createPulseDeviceVolumes()->volume(VolumeClass::MidiOut, 0)),
        shown(word(30000, 40000)));
}

void PulseDeviceVolumesTest::synthesizerLevelLeavesOtherStreamsAlone_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::newRow("another program's stream") << PlayingStream::applicationKey() << OtherPlayer;
    // The player's wave stream carries its name and no role of its own.
    QTest::newRow("a stream of the player's name")
        << PlayingStream::applicationKey() << u"ezgivar"_s;
}

void PulseDeviceVolumesTest::synthesizerLevelLeavesOtherStreamsAlone()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    const PlayingStream synth(m_server->serverAddress(), PlayingStream::roleKey(), SynthRole);
    const PlayingStream other(m_server->serverAddress(), key, value);
    QTRY_VERIFY(!m_pactl.streamVolume(PlayingStream::roleKey(), SynthRole).isEmpty());
    QTRY_VERIFY(m_pactl.setStreamVolume(key, value, texts({ 49152, 49152 })));
    const std::unique_ptr<platform::DeviceVolumes> volumes = platform::createPulseDeviceVolumes();

    QVERIFY(volumes->setVolume(VolumeClass::MidiOut, 0, word(16384, 16384)));

    QTRY_COMPARE(
        m_pactl.streamVolume(PlayingStream::roleKey(), SynthRole), values({ 16384, 16384 }));
    QCOMPARE(m_pactl.streamVolume(key, value), values({ 49152, 49152 }));
    // The next stream of the other kind starts at its own level, not the synthesizer's.
    const PlayingStream next(m_server->serverAddress(), key, value);
    QTRY_COMPARE(m_pactl.streamVolumes(key, value).size(), 2);
    QTRY_COMPARE(m_pactl.streamVolumes(key, value).constLast(), values({ 49152, 49152 }));
}

void PulseDeviceVolumesTest::synthesizerLevelFollowsItsStoredEntry()
{
    StreamRestoreProbe restore;
    QVERIFY(restore.isConnected());
    const std::unique_ptr<platform::DeviceVolumes> volumes = platform::createPulseDeviceVolumes();
    QCOMPARE(shown(volumes->volume(VolumeClass::MidiOut, 0)), shown(word(65535, 65535)));

    // Another program stores a level for the synthesizer...
    QVERIFY(restore.store(SynthId, 32768, 49152));
    if (onPipeWire()) {
        // ...which pipewire-pulse tells no one of: the next connection reads it, and this one
        // once the next synthesizer stream plays at it.
        QCOMPARE(shown(platform::createPulseDeviceVolumes()->volume(VolumeClass::MidiOut, 0)),
            shown(word(32768, 49152)));
        const PlayingStream synth(m_server->serverAddress(), PlayingStream::roleKey(), SynthRole);
        QTRY_COMPARE(shown(volumes->volume(VolumeClass::MidiOut, 0)), shown(word(32768, 49152)));
        return;
    }
    QTRY_COMPARE(shown(volumes->volume(VolumeClass::MidiOut, 0)), shown(word(32768, 49152)));
    // ...then removes the entry.
    QVERIFY(restore.remove(SynthId));
    QTRY_COMPARE(shown(volumes->volume(VolumeClass::MidiOut, 0)), shown(word(65535, 65535)));

    // A write after that creates the entry again.
    QVERIFY(volumes->setVolume(VolumeClass::MidiOut, 0, word(16384, 32768)));
    QTRY_COMPARE(shown(restore.volume(SynthId)), shown(values({ 16384, 32768 })));
}

void PulseDeviceVolumesTest::storingTheSynthesizerLevelKeepsOtherEntries_data()
{
    QTest::addColumn<QString>("other");
    QTest::newRow("another program's") << u"sink-input-by-application-name:"_s + OtherPlayer;
    QTest::newRow("the player's wave stream's") << u"sink-input-by-application-name:ezgivar"_s;
    QTest::newRow("music of every program") << u"sink-input-by-media-role:music"_s;
}

void PulseDeviceVolumesTest::storingTheSynthesizerLevelKeepsOtherEntries()
{
    QFETCH(QString, other);
    StreamRestoreProbe restore;
    QVERIFY(restore.store(other, 16384, 49152));
    const std::unique_ptr<platform::DeviceVolumes> volumes = platform::createPulseDeviceVolumes();

    QVERIFY(volumes->setVolume(VolumeClass::MidiOut, 0, word(65535, 32768)));
    QVERIFY(volumes->setVolume(VolumeClass::MidiOut, 0, word(32768, 16384)));

    QTRY_COMPARE(shown(restore.volume(SynthId)), shown(values({ 32768, 16384 })));
    QCOMPARE(shown(restore.volume(other)), shown(values({ 16384, 49152 })));
}

void PulseDeviceVolumesTest::noStoredStreamVolumesMeansNoSynthesizer()
{
    if (onPipeWire())
        QSKIP("pipewire-pulse offers stored stream volumes always; no module to unload");
    m_server->pactl({ u"unload-module"_s, u"module-stream-restore"_s });
    QVERIFY(!m_server->pactl({ u"list"_s, u"short"_s, u"modules"_s })
                 .contains(u"module-stream-restore"_s));
    const auto reload = qScopeGuard([this] {
        m_server->pactl({ u"load-module"_s, u"module-stream-restore"_s });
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
    if (onPipeWire())
        QSKIP("pipewire-pulse offers stored stream volumes always; no module to unload");
    const std::unique_ptr<platform::DeviceVolumes> volumes = platform::createPulseDeviceVolumes();
    QCOMPARE(volumes->deviceCount(VolumeClass::MidiOut), 1);

    m_server->pactl({ u"unload-module"_s, u"module-stream-restore"_s });
    auto reload = qScopeGuard([this] {
        m_server->pactl({ u"load-module"_s, u"module-stream-restore"_s });
    });
    QTRY_COMPARE(volumes->deviceCount(VolumeClass::MidiOut), 0);
    QVERIFY(!volumes->volume(VolumeClass::MidiOut, 0));
    QVERIFY(!volumes->setVolume(VolumeClass::MidiOut, 0, word(100, 100)));

    reload.dismiss();
    m_server->pactl({ u"load-module"_s, u"module-stream-restore"_s });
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

    m_server->kill();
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

    QVERIFY2(m_server->start(), qPrintable(m_server->failure()));
    // A missing server is looked for again only after a pause of a second, not at every call.
    if (sinceFailure.elapsed() < 800)
        QCOMPARE(volumes->deviceCount(VolumeClass::WaveOut), 0);
    QTRY_COMPARE_WITH_TIMEOUT(volumes->deviceCount(VolumeClass::WaveOut), 1, 5000);
    QVERIFY(volumes->setVolume(VolumeClass::WaveOut, 0, word(4660, 4660)));
    QCOMPARE(
        m_pactl.volume(PulseDevice::Sink, PrivateSoundServer::sinkName()), values({ 4660, 4660 }));
    QCOMPARE(volumes->deviceCount(VolumeClass::MidiOut), 1);
    // The new server's notices are followed as the first one's were.
    QVERIFY(m_pactl.setVolume(
        PulseDevice::Source, PrivateSoundServer::sourceName(), texts({ 7000, 7000 })));
    QTRY_COMPARE(shown(volumes->volume(VolumeClass::Auxiliary, 0)), shown(word(7000, 7000)));
}

void PulseDeviceVolumesTest::hungServerCostsOneBoundedWait()
{
    const std::unique_ptr<platform::DeviceVolumes> volumes = platform::createPulseDeviceVolumes();
    QVERIFY(volumes->volume(VolumeClass::WaveOut, 0));
    const auto server = static_cast<pid_t>(m_server->pid());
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
