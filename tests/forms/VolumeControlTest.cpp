// The volume component on scripted devices: choosing devices, binding bars, polling and
// writing back.
#include "FakeDeviceVolumes.h"

#include "framework/Form.h"
#include "framework/Layout.h"
#include "framework/TrackBar.h"
#include "platform/Platform.h"
#include "volumes/volumes.h"

#include <QTest>

using namespace Qt::StringLiterals;
using platform::VolumeClass;
using test::FakeDevice;

namespace {

// A window that owns the component and its bars, as the player window does.
class Host : public framework::TForm
{
protected:
    // The layout is returned by reference, so it has to be static to outlive the call.
    const framework::FormLayout& Layout() const override
    {
        static const framework::FormLayout empty;
        return empty;
    }
};

// Order matters in the constructor: the services are installed before the component is made, so
// that it finds the scripted devices. The fake itself moves into the services, and volumes is only
// a borrowed pointer for changing device words and reading the log of writes.
struct Fixture
{
    explicit Fixture(std::map<VolumeClass, std::vector<FakeDevice>> devices)
    {
        auto fake = std::make_unique<test::FakeDeviceVolumes>();
        volumes = fake.get();
        volumes->devices = std::move(devices);
        platform::Services services;
        services.volumes = std::move(fake);
        platform::install(std::move(services));
        host.Create();
        control = new TVolumeControl(&host);
        host.InsertComponent(control);
        // With interval 0 no timer polls, so devices are read only when a test binds a bar, asks
        // for a level or calls UpdateTrackBars.
        control->SetInterval(0);
    }
    ~Fixture() { platform::install({}); }

    // The range 0 to 255 matches the levels. A vertical bar has position 0 at its top, so it shows
    // 255 minus the level, while a horizontal bar shows the level itself.
    framework::TTrackBar* bar(bool vertical = true)
    {
        auto* made = new framework::TTrackBar(&host);
        made->SetVertical(vertical);
        made->SetMax(255);
        host.InsertComponent(made);
        return made;
    }

    test::FakeDeviceVolumes* volumes = nullptr;
    Host host;
    TVolumeControl* control = nullptr;
};

// One device of each class, each with volume control.
std::map<VolumeClass, std::vector<FakeDevice>> oneOfEach(quint32 word = 0)
{
    return {
        { VolumeClass::Auxiliary, { { platform::AuxCapsVolume, word } } },
        { VolumeClass::WaveOut, { { platform::WaveCapsVolume, word } } },
        { VolumeClass::MidiOut, { { platform::MidiCapsVolume, word } } },
    };
}

} // namespace

class VolumeControlTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The first device whose capabilities include the volume flag of its class wins: index 2 for
    // auxiliary, after one without the flag and one whose query fails, and index 1 for wave,
    // although index 2 qualifies too. With no match the id is -1, the level reads 0 and setting it
    // writes nothing.
    void choosesTheFirstDeviceWithVolumeControl()
    {
        Fixture fixture({
            { VolumeClass::Auxiliary, { { 0x0, 0 }, { std::nullopt, 0 }, { 0x3, 0 } } },
            { VolumeClass::WaveOut, { { 0x1, 0 }, { 0xC, 0 }, { 0x4, 0 } } },
            { VolumeClass::MidiOut, { { 0x2, 0 } } },
        });
        QCOMPARE(fixture.control->DeviceId(0), 2); // a failed query counts as no control
        QCOMPARE(fixture.control->DeviceId(1), 1);
        QCOMPARE(fixture.control->DeviceId(2), -1);
        QCOMPARE(fixture.control->MidiVolume(), quint8(0));
        fixture.control->SetMidiVolume(200);
        QVERIFY(fixture.volumes->writes.isEmpty());
    }

    // Binding moves the bar, which could set off the same write as a user's move. It must not, or
    // merely opening the window would change the device.
    void bindingShowsTheLevelAndWritesNothing()
    {
        Fixture fixture(oneOfEach(0x12341234));
        framework::TTrackBar* bar = fixture.bar();
        bar->SetPosition(100);
        fixture.control->SetWaveTrackBar(bar);
        // Each channel is 0x1234, whose high byte 0x12 is level 18.
        QCOMPARE(bar->Position(), 255 - 18);
        QVERIFY(fixture.volumes->writes.isEmpty());
    }

    void aPollBringsAnUnevenDeviceToItsMeanLevel()
    {
        Fixture fixture(oneOfEach(0x12341234));
        framework::TTrackBar* bar = fixture.bar();
        fixture.control->SetCDTrackBar(bar);
        // A device at a level the bar already shows is not written.
        fixture.control->UpdateTrackBars(nullptr);
        QVERIFY(fixture.volumes->writes.isEmpty());
        QCOMPARE(fixture.volumes->device(VolumeClass::Auxiliary, 0).word, 0x12341234u);
        // Another program sets left 65535, right 32768: the bar moves to 191 and writes back.
        fixture.volumes->device(VolumeClass::Auxiliary, 0).word = 0x8000FFFF;
        fixture.control->UpdateTrackBars(nullptr);
        // The mean of 65535 and 32768 is 49151, whose high byte is 0xBF, or 191. The vertical bar
        // shows 255 - 191 = 64, and its move writes 0xBF00 to both channels.
        QCOMPARE(bar->Position(), 64);
        QCOMPARE(fixture.volumes->writes, QStringList { u"0 0 bf00bf00"_s });
        // The device now holds the level that the bar shows, so a second poll changes nothing and
        // the writes stop at one.
        fixture.control->UpdateTrackBars(nullptr);
        QCOMPARE(fixture.volumes->writes.size(), 1);
    }

    // A logged write is the class number, the device id and the word in hex. The level goes into
    // the high byte of both channels, so 255 becomes ff00ff00. The devices start at 0x8000, level
    // 128, so that each action really moves the bar.
    void movingABarWritesItsLevel_data()
    {
        QTest::addColumn<bool>("vertical");
        QTest::addColumn<int>("action");
        QTest::addColumn<QString>("written");
        QTest::newRow("vertical to its top")
            << true << int(QAbstractSlider::SliderToMinimum) << u"1 0 ff00ff00"_s;
        QTest::newRow("vertical to its bottom")
            << true << int(QAbstractSlider::SliderToMaximum) << u"1 0 00000000"_s;
        QTest::newRow("horizontal to its end")
            << false << int(QAbstractSlider::SliderToMaximum) << u"1 0 ff00ff00"_s;
    }
    void movingABarWritesItsLevel()
    {
        QFETCH(bool, vertical);
        QFETCH(int, action);
        QFETCH(QString, written);
        Fixture fixture(oneOfEach(0x80008000));
        framework::TTrackBar* bar = fixture.bar(vertical);
        fixture.control->SetWaveTrackBar(bar);
        bar->triggerAction(QAbstractSlider::SliderAction(action));
        QCOMPARE(fixture.volumes->writes, QStringList { written });
    }

    // The poll and the user's scroll differ here. The poll compares levels, and right only or left
    // only both give 127, so it writes nothing. A scroll writes even when the bar cannot move any
    // further, which is how an uneven device gets both channels equal.
    void aScrollThatLeavesTheBarStillWritesItsLevel()
    {
        Fixture fixture(oneOfEach(0xFFFF0000)); // right channel only: level 127
        framework::TTrackBar* bar = fixture.bar();
        fixture.control->SetMidiTrackBar(bar);
        fixture.volumes->device(VolumeClass::MidiOut, 0).word = 0x0000FFFF; // left only, 127
        fixture.control->UpdateTrackBars(nullptr);
        QVERIFY(fixture.volumes->writes.isEmpty());
        bar->SetPosition(0);
        // Drops whatever the move to 0 wrote, so that only the scroll step is counted.
        fixture.volumes->writes.clear();
        bar->triggerAction(QAbstractSlider::SliderSingleStepSub); // already at the top
        QCOMPARE(bar->Position(), 0);
        QCOMPARE(fixture.volumes->writes, QStringList { u"2 0 ff00ff00"_s });
    }

    // Binding the bar to a second class keeps the first binding. One move then writes to both
    // devices, auxiliary before wave.
    void aBarBoundTwiceDrivesBothDevices()
    {
        Fixture fixture(oneOfEach(0));
        framework::TTrackBar* bar = fixture.bar();
        fixture.control->SetCDTrackBar(bar);
        fixture.control->SetWaveTrackBar(bar);
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
        QCOMPARE(fixture.volumes->writes, (QStringList { u"0 0 ff00ff00"_s, u"1 0 ff00ff00"_s }));
    }

    void settingTheSameBarRunsNoPoll()
    {
        Fixture fixture(oneOfEach(0));
        framework::TTrackBar* bar = fixture.bar();
        fixture.control->SetCDTrackBar(bar);
        // Without its handler the bar can be put at 3 with no write. The device is at level 0, so
        // any poll would move the bar to 255, and staying at 3 shows that binding the same bar
        // again did nothing.
        bar->SetOnChange({});
        bar->SetPosition(3);
        fixture.control->SetCDTrackBar(bar);
        QCOMPARE(bar->Position(), 3);
        fixture.control->SetCDTrackBar(nullptr);
        QCOMPARE(fixture.control->CDTrackBar(), nullptr);
    }

    // The component does not own its bars. When one is deleted its binding becomes null, and the
    // next poll must pass over it.
    void aDestroyedBarIsForgotten()
    {
        Fixture fixture(oneOfEach(0));
        framework::TTrackBar* bar = fixture.bar();
        fixture.control->SetCDTrackBar(bar);
        delete bar;
        QCOMPARE(fixture.control->CDTrackBar(), nullptr);
        fixture.control->UpdateTrackBars(nullptr);
    }

    // With no device the level reads as 0, which is position 255 on a vertical bar. The user can
    // drag the bar up, but after the next poll it is back at 255.
    void aClassWithoutDevicesKeepsItsBarAtTheBottom()
    {
        Fixture fixture({});
        framework::TTrackBar* bar = fixture.bar();
        fixture.control->SetCDTrackBar(bar);
        QCOMPARE(bar->Position(), 255);
        bar->triggerAction(QAbstractSlider::SliderToMinimum);
        fixture.control->UpdateTrackBars(nullptr);
        QCOMPARE(bar->Position(), 255);
    }

    // Only the wave device fails, although its word is the same as that of the auxiliary one,
    // which reads 255.
    void aFailedReadCountsAsSilence()
    {
        auto devices = oneOfEach(0xFF00FF00);
        devices[VolumeClass::WaveOut][0].readFails = true;
        Fixture fixture(devices);
        QCOMPARE(fixture.control->WaveVolume(), quint8(0));
        QCOMPARE(fixture.control->CDVolume(), quint8(255));
    }

    void pollingRunsEveryIntervalUntilItIsZero()
    {
        Fixture fixture(oneOfEach(0));
        framework::TTrackBar* bar = fixture.bar();
        fixture.control->SetCDTrackBar(bar);
        fixture.control->SetInterval(20);
        QCOMPARE(fixture.control->Interval(), 20);
        fixture.volumes->device(VolumeClass::Auxiliary, 0).word = 0xFF00FF00;
        // Runs the event loop until the timer has polled and level 255 has moved the bar to 0.
        QTRY_COMPARE(bar->Position(), 0);
        fixture.control->SetInterval(0);
        fixture.volumes->device(VolumeClass::Auxiliary, 0).word = 0;
        // The event loop keeps running here, so a timer still alive would read the word 0 and move
        // the bar to 255.
        QTest::qWait(100);
        QCOMPARE(bar->Position(), 0);
        // Dragging still writes.
        bar->triggerAction(QAbstractSlider::SliderToMaximum);
        QCOMPARE(fixture.volumes->writes.last(), u"0 0 00000000"_s);
    }

    // Binding a second bar in place of the first leaves the handler on the first. On destruction
    // the component clears the handler of the bar bound at that time, and a scroll on the older
    // bar must then reach no device.
    void theComponentTakesItsHandlerOffItsBarsWhenItGoes()
    {
        Fixture fixture(oneOfEach(0));
        framework::TTrackBar* bound = fixture.bar();
        framework::TTrackBar* unbound = fixture.bar();
        fixture.control->SetWaveTrackBar(unbound);
        fixture.control->SetWaveTrackBar(bound);
        delete fixture.control;
        QVERIFY(!bound->OnChange());
        // The bar unbound earlier keeps a handler that is harmless now.
        unbound->triggerAction(QAbstractSlider::SliderToMinimum);
        QVERIFY(fixture.volumes->writes.isEmpty());
    }
};

QTEST_MAIN(VolumeControlTest)
#include "VolumeControlTest.moc"
