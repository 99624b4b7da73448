/*
 * Polls on a timer and, when the clock's reading count has changed, rebuilds the line that reading
 * should give and compares it with the one shown. The clock and settings are held by reference, so
 * both must outlive the checker. Readings taken between two polls make one check, of the last.
 */
#include "StatusLineCheck.h"

#include "ShiftedClock.h"
#include "SwitchableRegionalSettings.h"

#include "forms/Unit1.h"
#include "framework/StatusBar.h"

using namespace Qt::StringLiterals;

namespace bench {

StatusLineCheck::StatusLineCheck(
    const ShiftedClock& clock, const SwitchableRegionalSettings& regional)
    : m_clock(clock)
    , m_regional(regional)
{
    // Far more often than the status tick, so that every tick's line is seen.
    m_timer.setInterval(50);
    QObject::connect(&m_timer, &QTimer::timeout, [this] { check(); });
    m_timer.start();
}

QString StatusLineCheck::expectedLine(const QDateTime& moment, const QLocale& locale)
{
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    const QDate date = moment.date();
    QString time;
    if (locale.language() == QLocale::Turkish)
        time = moment.time().toString(u"HH:mm:ss"_s);
    else if (locale.language() == QLocale::English && locale.territory() == QLocale::UnitedStates)
        time = locale.toString(moment.time(), u"h:mm:ss AP"_s);
    else
        return {};
    // Turkish casing turns i into a dotted capital. 1 January 2027 at five past midnight gives "1
    // OCAK 2027 Cuma 00:05:00" in the Turkish locale.
    return u"%1 %2 %3 %4 %5"_s.arg(QString::number(date.day()),
        turkish.toUpper(turkish.monthName(date.month())), QString::number(date.year()),
        turkish.dayName(date.dayOfWeek()), time);
}

void StatusLineCheck::check()
{
    // Only the status tick reads the clock, and it writes the line in the same call.
    if (Form1 == nullptr || m_clock.readings() == m_seenReadings)
        return;
    m_seenReadings = m_clock.readings();
    const QDateTime reading = m_clock.lastReading();
    const QString expected = expectedLine(reading, m_regional.locale());
    const QString shown = Form1->StatusBar1->SimpleText();
    ++m_checks;
    if (shown != expected) {
        if (++m_mismatches == 1)
            m_firstMismatch = u"\"%1\", not \"%2\""_s.arg(shown, expected);
    }
    // A step of exactly one day counts, so moving the clock to another date halfway through a
    // phase adds no midnight. The first check has no earlier date to compare.
    if (m_lastDate.isValid() && reading.date() == m_lastDate.addDays(1))
        ++m_midnights;
    m_lastDate = reading.date();
}

} // namespace bench
