#pragma once

#include "support/ModalWatcher.h"

#include "backends/gst/GstMediaControl.h"
#include "platform/Clock.h"
#include "platform/RegionalSettings.h"

#include <QElapsedTimer>
#include <QStringList>
#include <QTimer>

#include <memory>

namespace framework {
class TApplication;
class TSpeedButton;
} // namespace framework

namespace test {

// Measures how long the UI thread goes without running its events: a timer of a few
// milliseconds that notes the longest gap between two of its ticks.
class StallMeter
{
public:
    StallMeter();
    qint64 longestStallMs() const { return m_longestMs; }
    void reset() { m_longestMs = 0; }

private:
    void tick();

    QTimer m_timer;
    QElapsedTimer m_sinceTick;
    qint64 m_longestMs = 0;
};

// The program's three windows on the real platform services, created as start-up creates
// them: media on GStreamer (with `media` settings), device volumes on PulseAudio, the help
// browser, the system clock and the locale. The timers run as they do in the program; the
// player window is shown; every modal box is recorded and answered, the start-up message
// first. The process environment must point PulseAudio at the test's server.
class LivePlayer
{
public:
    explicit LivePlayer(const platform::GstMediaSettings& media = {});
    // The same on `media`, a media layer that wraps the GStreamer one, and, when given, a
    // clock and regional settings of the caller's in place of the system's.
    explicit LivePlayer(std::unique_ptr<platform::MediaControl> media,
        std::unique_ptr<platform::Clock> clock = nullptr,
        std::unique_ptr<platform::RegionalSettings> regional = nullptr);
    ~LivePlayer();
    LivePlayer(const LivePlayer&) = delete;
    LivePlayer& operator=(const LivePlayer&) = delete;

    ModalWatcher modals;
    StallMeter stalls;

    // Appends items as a drop of files does, then waits for the status tick that enables
    // the transport buttons. False when it did not come.
    static bool addItems(const QStringList& paths);
    // Clicks `button` with the mouse. False when it is disabled.
    static bool click(framework::TSpeedButton* button);
    // Selects item `index`, as a click on it does.
    static void select(int index);

    static QStringList items();
    static int selection();

private:
    std::unique_ptr<framework::TApplication> m_application;
};

} // namespace test
