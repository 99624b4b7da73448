#pragma once

#include "Component.h"
#include "EventGuard.h"

#include <QTimer>

namespace framework {

// A message-driven timer: it runs while enabled, with a non-zero interval and a handler,
// and calls the handler from the event loop, also inside modal loops.
class TTimer : public TComponent
{
    Q_OBJECT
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

    // Runs the handler as the end of a period does, through the error guard. Does nothing
    // without a handler.
    void Fire();

Q_SIGNALS:
    // A handler run by the timer is done, also one that ended in an error (before that
    // error is shown), so others can follow what each tick changed.
    void fired();

private:
    void update(bool restart);

    QTimer m_timer;
    bool m_enabled = true;
    int m_interval = 1000;
    TNotifyEvent m_onTimer;
};

} // namespace framework
