// The program's entry: the real platform services, the application's title, its three
// windows in their fixed order, the event loop and the teardown.
#include "desktop/MprisService.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "framework/Application.h"
#include "framework/Picture.h"
#include "platform/LocaleRegionalSettings.h"
#include "platform/Platform.h"
#include "platform/SystemClock.h"
#include "platform/gst/MediaEngineLoader.h"
#include "platform/pulse/PulseDeviceVolumes.h"
#include "platform/webengine/BrowserLoader.h"

#include <QApplication>
#include <QDBusConnection>

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

QIcon applicationIcon()
{
    return framework::windowIconFrom(
        { u":/icons/app-16.png"_s, u":/icons/app-32.png"_s, u":/icons/app-48.png"_s });
}

} // namespace

int main(int argc, char* argv[])
{
    platform::prepareBrowserEngine();
    // Made first, so that the sound server's answers come in while Qt starts: the volume
    // sliders read the levels as the player window is built.
    std::unique_ptr<platform::DeviceVolumes> volumes = platform::createPulseDeviceVolumes();
    QApplication qt(argc, argv);
    QApplication::setApplicationName(u"ezgivar"_s);
    QApplication::setApplicationVersion(u"1.0.0.1"_s);
    QGuiApplication::setDesktopFileName(u"ezgivar"_s);

    platform::install({
        platform::createMediaEngineLoader(),
        std::move(volumes),
        platform::createBrowserFactory(),
        platform::createSystemClock(),
        platform::createLocaleRegionalSettings(),
    });

    int exitCode = 0;
    {
        framework::TApplication Application;
        Application.SetTitle(u"Ezgivar"_s);
        Application.SetIcon(applicationIcon());
        Application.CreateForm(Form1);
        Application.CreateForm(AboutBox);
        Application.CreateForm(Form3);
        // Media keys and the desktop's player widgets reach the player over the session
        // bus when there is one; without it they simply do not.
        desktop::MprisService::start(*Form1, QDBusConnection::sessionBus());
        exitCode = Application.Run();
        // The help window goes first and the player window last; its media player stops
        // playback as it goes.
        Application.DestroyForms();
    }
    platform::install({});
    return exitCode;
}
