// The program's entry: its arguments, the hand-over of files to a player that already runs,
// the real platform services, the application's title, its three windows in their fixed
// order, the files named on the command line, the event loop and the teardown.
#include "app/CommandLine.h"
#include "backends/engine/MediaEngineClient.h"
#include "backends/pulse/PulseDeviceVolumes.h"
#include "backends/system/LocaleRegionalSettings.h"
#include "backends/system/QtTranslations.h"
#include "backends/system/SystemClock.h"
#include "backends/webengine/BrowserLoader.h"
#include "desktop/FileInbox.h"
#include "desktop/HandOver.h"
#include "desktop/HandOverService.h"
#include "desktop/MprisService.h"
#include "desktop/OutsideItems.h"
#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "framework/Application.h"
#include "framework/Picture.h"
#include "platform/Platform.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <cstdio>
#include <memory>
#include <utility>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// From the event loop's start (the main window shown) to the media engine's: long enough
// for the window to be mapped and painted first.
constexpr auto mediaEngineAheadDelay = 200ms;

QIcon applicationIcon()
{
    return framework::windowIconFrom(
        { u":/icons/app-16.png"_s, u":/icons/app-32.png"_s, u":/icons/app-48.png"_s });
}

QStringList argumentsOf(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

// Brings the player window to the front for files a later launch handed over; during
// start-up the start-up message is the window to see, and the player window stays hidden.
void raisePlayerWindow()
{
    if (Form1 && Form1->isVisible())
        Form1->ShowInFront();
}

} // namespace

int main(int argc, char* argv[])
{
    // Help, the version and a wrong option need neither a display nor a sound server.
    const app::CommandLine line = app::parseCommandLine(argumentsOf(argc, argv));
    if (line.action != app::CommandLine::Action::Run) {
        const QByteArray text = line.output.toLocal8Bit();
        std::fputs(
            text.constData(), line.action == app::CommandLine::Action::Error ? stderr : stdout);
        return app::exitCodeOf(line.action);
    }
    // Qt reads options of its own from the arguments it is given (-style, -reverse…); the
    // player takes only files, so none of them may change what Qt does.
    int qtArgc = 1;
    QStringList items;
    for (const QString& item : line.items)
        items.append(desktop::absoluteItem(item, QDir::currentPath()));
    {
        QCoreApplication launch(qtArgc, argv);
        if (desktop::handOverToRunningPlayer(items))
            return 0;
    }

    platform::prepareBrowserEngine();
    // Made before Qt's windows, so that the sound server's answers come in while Qt starts:
    // the volume sliders read the levels as the player window is built.
    std::unique_ptr<platform::DeviceVolumes> volumes = platform::createPulseDeviceVolumes();
    QApplication qt(qtArgc, argv);
    QApplication::setApplicationName(u"ezgivar"_s);
    QApplication::setApplicationVersion(u"1.0.0.1"_s);
    QGuiApplication::setDesktopFileName(u"ezgivar"_s);
    // Qt's dialogs and standard buttons speak the desktop's language; ours speak Turkish.
    platform::installQtTranslation(u"qtbase"_s);

    std::unique_ptr<platform::MediaEngineClient> mediaEngine = platform::createMediaEngineClient();
    platform::MediaEngineClient& mediaEngineAhead = *mediaEngine;
    platform::install({
        std::move(mediaEngine),
        std::move(volumes),
        platform::createBrowserFactory(),
        platform::createSystemClock(),
        platform::createLocaleRegionalSettings(),
    });

    // Files of the command line and of later launches wait here until start-up is over.
    desktop::FileInbox inbox([](const QStringList& batch) {
        if (Form1)
            desktop::appendOutsideItems(*Form1, batch);
    });
    std::unique_ptr<desktop::HandOverService> handOver
        = desktop::HandOverService::start(desktop::launchBus(), inbox, raisePlayerWindow);
    if (!items.isEmpty())
        inbox.take(items);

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
        desktop::MprisService::start(*Form1, desktop::launchBus());
        // Delivered from the event loop, once the main window is shown.
        inbox.open();
        // The media engine starts once the main window is on the screen, so that neither
        // waits for the other, and the first Play finds GStreamer ready.
        QTimer::singleShot(
            mediaEngineAheadDelay, &qt, [&mediaEngineAhead] { mediaEngineAhead.startAhead(); });
        exitCode = Application.Run();
        // No files are taken once the windows start to go.
        handOver.reset();
        // The help window goes first and the player window last; its media player stops
        // playback as it goes.
        Application.DestroyForms();
    }
    platform::install({});
    return exitCode;
}
