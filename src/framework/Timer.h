#pragma once

#include "Component.h"
#include "EventGuard.h"

#include <QTimer>

namespace framework {

// A message-driven timer: it runs while enabled, with a non-zero interval and a handler,
// and calls the handler from the event loop, also inside modal loops.
class TTimer : public TComponent
{
public:
    explicit TTimer(QObject* owner);

    bool Enabled() const { return m_enabled; }
    // Enabling a timer that already runs keeps its rhythm.
    void SetEnabled(bool enabled);
    int Interval() const { return m_interval; }
    // A new interval restarts the period; 0 stops the timer.
    void SetInterval(int milliseconds);
    const TNotifyEvent& OnTimer() const { return m_onTimer; }
    void SetOnTimer(TNotifyEvent handler);

    bool IsRunning() const { return m_timer.isActive(); }

private:
    void update(bool restart);

    QTimer m_timer;
    bool m_enabled = true;
    int m_interval = 1000;
    TNotifyEvent m_onTimer;
};

} // namespace framework
