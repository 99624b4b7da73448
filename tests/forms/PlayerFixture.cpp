/*
 * Builds the program's three windows on fake platform services and lets a test run their handlers
 * one at a time. The public constructor creates the fakes and hands them to the private one, which
 * keeps references to them, installs them and then creates the windows. Ticks and clicks pass
 * through `framework::dispatch`. The windows and the shared state are globals, so one fixture must
 * be gone before the next is made.
 */
#include "PlayerFixture.h"

#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "framework/EventGuard.h"
#include "framework/ListBox.h"
#include "framework/Timer.h"
#include "volumes/volumes.h"

#include "platform/Platform.h"

using namespace Qt::StringLiterals;

namespace test {
namespace {

platform::Services fakeServices()
{
    platform::Services services;
    services.media = std::make_unique<FakeMediaControl>();
    services.volumes = std::make_unique<FakeDeviceVolumes>();
    services.browser = std::make_unique<FakeBrowserFactory>();
    services.clock = std::make_unique<FakeClock>();
    services.regional = std::make_unique<FakeRegionalSettings>();
    return services;
}

} // namespace

PlayerFixture::PlayerFixture(const DeviceScript& scriptDevices, const BoxAnswer& answer)
    : PlayerFixture(fakeServices(), scriptDevices, answer)
{ }

// The references are taken before `fakes` is moved into `platform::install`. Moving the owning
// pointers leaves the objects where they are, so the references stay valid until the destructor
// replaces the services.
PlayerFixture::PlayerFixture(
    platform::Services fakes, const DeviceScript& scriptDevices, const BoxAnswer& answer)
    : media(dynamic_cast<FakeMediaControl&>(*fakes.media))
    , volumes(dynamic_cast<FakeDeviceVolumes&>(*fakes.volumes))
    , browser(dynamic_cast<FakeBrowserFactory&>(*fakes.browser))
    , clock(dynamic_cast<FakeClock&>(*fakes.clock))
    , regional(dynamic_cast<FakeRegionalSettings&>(*fakes.regional))
{
    // Has to come before the windows, whose sliders take their positions from the devices when
    // they are created.
    if (scriptDevices)
        scriptDevices(volumes);
    modals.answer = answer;
    platform::install(std::move(fakes));
    // The shared state lives as long as the process; each test starts it afresh.
    MarqueeText.clear();
    ItemCount = 0;
    CurrentIndex = 0;

    m_application = std::make_unique<framework::TApplication>();
    m_application->SetTitle(u"Ezgivar"_s);
    m_application->CreateForm(Form1);
    Form1->Timer1->SetInterval(0);
    Form1->Timer2->SetInterval(0);
    Form1->VolumeControl1->SetInterval(0);
    m_application->CreateForm(AboutBox);
    m_application->CreateForm(Form3);
}

PlayerFixture::~PlayerFixture()
{
    // The windows go first, while the services they work with are still installed.
    m_application.reset();
    platform::install({});
}

void PlayerFixture::statusTick()
{
    framework::dispatch([](QObject* sender) { Form1->Timer1Timer(sender); }, Form1->Timer1);
}

void PlayerFixture::nowPlayingTick()
{
    framework::dispatch([](QObject* sender) { Form1->Timer2Timer(sender); }, Form1->Timer2);
}

void PlayerFixture::click(void (TForm1::*command)(QObject*))
{
    framework::dispatch([command](QObject* sender) { (Form1->*command)(sender); }, Form1);
}

void PlayerFixture::addItems(const QStringList& paths)
{
    for (const QString& path : paths)
        Form1->ListBox1->Add(path);
    statusTick();
}

void PlayerFixture::play(int index)
{
    Form1->ListBox1->SetItemIndex(index);
    click(&TForm1::SpeedButton1Click);
    statusTick();
}

} // namespace test
