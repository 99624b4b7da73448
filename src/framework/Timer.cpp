/*
 * A setter that changes something hands over to update, the one place that starts or stops the
 * QTimer, and each timeout runs Fire.
 */
#include "Timer.h"

#include <QScopeGuard>

namespace framework {

TTimer::TTimer(QObject* owner)
    : TComponent(owner)
{
    // The platform keeps at most one tick pending; coarse timers let the system batch
    // our wake-ups with others'.
    m_timer.setTimerType(Qt::CoarseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, this, &TTimer::Fire);
}

void TTimer::Fire()
{
    if (!m_onTimer)
        return;
    dispatch(
        [this](QObject* sender) {
            // Declared before the call, so its destructor emits on a normal return and on an
            // exception alike.
            const auto done = qScopeGuard([this] { Q_EMIT fired(); });
            m_onTimer(sender);
        },
        this);
}

void TTimer::SetEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    update(false);
}

void TTimer::SetInterval(int milliseconds)
{
    if (milliseconds == m_interval)
        return;
    m_interval = milliseconds;
    update(true);
}

void TTimer::SetOnTimer(TNotifyEvent handler)
{
    m_onTimer = std::move(handler);
    // A new handler on a running timer keeps the current period; an empty one stops it.
    update(false);
}

void TTimer::update(bool restart)
{
    const bool shouldRun = m_enabled && m_interval > 0 && m_onTimer;
    if (!shouldRun) {
        m_timer.stop();
        return;
    }
    // Starting an active QTimer begins its period anew, so only an interval change does that.
    if (restart || !m_timer.isActive())
        m_timer.start(m_interval);
}

} // namespace framework
