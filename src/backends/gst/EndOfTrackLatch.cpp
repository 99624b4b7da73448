/*
 * Keeps the position below the length until an end is latched, then returns one stored value for
 * both.
 */
#include "EndOfTrackLatch.h"

#include <algorithm>

namespace platform::gst {

qint64 EndOfTrackLatch::lengthMs() const
{
    if (m_atEnd)
        return m_announcedMs;
    if (m_announcedMs < 0)
        return m_furthestMs + 1;
    return std::max<qint64>(m_announcedMs, 1);
}

qint64 EndOfTrackLatch::positionMs(qint64 rawMs)
{
    if (m_atEnd)
        return m_announcedMs;
    m_furthestMs = std::max(m_furthestMs, rawMs);
    // With 5000 announced, a raw 5003 gives 4999; with no length announced, a raw 700 gives length
    // 701 and position 700.
    return std::clamp<qint64>(rawMs, 0, lengthMs() - 1);
}

void EndOfTrackLatch::reachEnd(qint64 finalRawMs)
{
    m_furthestMs = std::max(m_furthestMs, finalRawMs);
    m_announcedMs = std::max(lengthMs(), m_furthestMs);
    m_atEnd = true;
}

void EndOfTrackLatch::extendTo(qint64 lengthMs)
{
    if (!m_atEnd && lengthMs > m_announcedMs)
        m_announcedMs = lengthMs;
}

void EndOfTrackLatch::breakOff(qint64 lastRawMs)
{
    if (m_atEnd)
        return;
    // Taken before m_atEnd is set, while positionMs() still clamps the raw value.
    m_announcedMs = positionMs(lastRawMs);
    m_atEnd = true;
}

} // namespace platform::gst
