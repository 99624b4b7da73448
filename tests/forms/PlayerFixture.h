#pragma once

#include "FakeDeviceVolumes.h"
#include "FakeMediaControl.h"
#include "FakeServices.h"
#include "support/ModalWatcher.h"

#include "framework/Application.h"
#include "platform/Platform.h"

#include <functional>
#include <memory>

class TForm1;

namespace test {

// The program's three windows on fake platform services, created as start-up creates them,
// with the start-up message answered. The windows' timers are stopped so that a test runs
// each tick itself, through the same guard the timers use.
class PlayerFixture
{
public:
    using DeviceScript = std::function<void(FakeDeviceVolumes&)>;
    using BoxAnswer = std::function<bool(QWidget*)>;
    // `scriptDevices` sets up the audio devices before the windows exist; `answer` answers
    // the modal boxes from the start-up message on.
    explicit PlayerFixture(const DeviceScript& scriptDevices = {}, const BoxAnswer& answer = {});
    ~PlayerFixture();

    FakeMediaControl& media;
    FakeDeviceVolumes& volumes;
    FakeBrowserFactory& browser;
    FakeClock& clock;
    FakeRegionalSettings& regional;
    ModalWatcher modals;

    // One status tick and one now-playing tick, as their timers run them.
    void statusTick();
    void nowPlayingTick();
    // Runs a command's handler as a click does: an error ends up in the error box.
    void click(void (TForm1::*command)(QObject*));

    // Appends items and lets a status tick record them.
    void addItems(const QStringList& paths);
    // Plays item `index` with the play command.
    void play(int index);

private:
    PlayerFixture(platform::Services fakes, const DeviceScript&, const BoxAnswer&);
    std::unique_ptr<framework::TApplication> m_application;
};

} // namespace test
