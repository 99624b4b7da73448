#pragma once

#include "platform/Clock.h"

namespace bench {

// The system clock moved by an offset the soak sets, so that a run of a few hours crosses
// the midnights it chooses; it keeps its last reading for the status line check.
class ShiftedClock final : public platform::Clock
{
public:
    QDateTime now() override;

    // From now on the clock runs on from `moment`.
    void moveTo(const QDateTime& moment);
    QDateTime lastReading() const { return m_lastReading; }
    qint64 readings() const { return m_readings; }

private:
    qint64 m_offsetMs = 0;
    QDateTime m_lastReading;
    qint64 m_readings = 0;
};

} // namespace bench
