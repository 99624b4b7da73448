/*
 * Runs the program's windows on platform services for integration tests and works the player
 * window through its own controls. Construction installs the services, resets the shared state and
 * only then creates the forms; destruction removes the forms first and the services last. The
 * static helpers act on the global Form1, so they need a living LivePlayer.
 */
#include "LivePlayer.h"

#include "backends/pulse/PulseDeviceVolumes.h"
#include "backends/system/LocaleRegionalSettings.h"
#include "backends/system/SystemClock.h"
#include "backends/webengine/BrowserLoader.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "framework/Application.h"
#include "framework/EventGuard.h"
#include "framework/ListBox.h"
#include "framework/SpeedButton.h"
#include "platform/Platform.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace test {

StallMeter::StallMeter()
{
    m_timer.setInterval(5);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { tick(); });
    m_timer.start();
    m_sinceTick.start();
}

void StallMeter::tick()
{
    // restart() returns the time since the last tick and starts the next measurement. Blocking the
    // thread for 300 ms gives a gap of about 300 instead of 5. A stall is noted only when the next
    // tick runs, so one still going on does not show yet.
    m_longestMs = std::max(m_longestMs, m_sinceTick.restart());
}

LivePlayer::LivePlayer(const platform::GstMediaSettings& media)
    : LivePlayer(platform::createGstMediaControl(media))
{ }

LivePlayer::LivePlayer(std::unique_ptr<platform::MediaControl> media,
    std::unique_ptr<platform::Clock> clock, std::unique_ptr<platform::RegionalSettings> regional)
{
    platform::install({
        std::move(media),
        platform::createPulseDeviceVolumes(),
        platform::createBrowserFactory(),
        clock ? std::move(clock) : platform::createSystemClock(),
        regional ? std::move(regional) : platform::createLocaleRegionalSettings(),
    });
    // The shared state lives as long as the process; each player starts it afresh.
    MarqueeText.clear();
    ItemCount = 0;
    CurrentIndex = 0;

    m_application = std::make_unique<framework::TApplication>();
    m_application->SetTitle(u"Ezgivar"_s);
    m_application->CreateForm(Form1);
    m_application->CreateForm(AboutBox);
    m_application->CreateForm(Form3);
    Form1->show();
}

LivePlayer::~LivePlayer()
{
    m_application->DestroyForms();
    m_application.reset();
    platform::install({});
}

bool LivePlayer::addItems(const QStringList& paths)
{
    framework::dispatch(
        [&paths](QObject* sender) { Form1->ListBox1DropFiles(sender, paths); }, Form1->ListBox1);
    // After an earlier drop the button may be enabled already; then only the item count shows that
    // a status tick has seen the new items.
    return QTest::qWaitFor(
        [] { return Form1->SpeedButton1->isEnabled() && ItemCount == Form1->ListBox1->Count(); });
}

bool LivePlayer::click(framework::TSpeedButton* button)
{
    if (!button->isEnabled())
        return false;
    QTest::mouseClick(button, Qt::LeftButton);
    return true;
}

void LivePlayer::select(int index)
{
    Form1->ListBox1->SetItemIndex(index);
}

QStringList LivePlayer::items()
{
    QStringList items;
    for (int index = 0; index < Form1->ListBox1->Count(); ++index)
        items << Form1->ListBox1->Item(index);
    return items;
}

int LivePlayer::selection()
{
    return Form1->ListBox1->ItemIndex();
}

} // namespace test
