/*
 * Gives system time plus an offset, which each move replaces rather than adds to, and counts
 * readings.
 */
#include "ShiftedClock.h"

namespace bench {

QDateTime ShiftedClock::now()
{
    m_lastReading = QDateTime::currentDateTime().addMSecs(m_offsetMs);
    ++m_readings;
    return m_lastReading;
}

void ShiftedClock::moveTo(const QDateTime& moment)
{
    m_offsetMs = QDateTime::currentDateTime().msecsTo(moment);
}

} // namespace bench
