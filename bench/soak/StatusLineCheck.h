#pragma once

#include <QDate>
#include <QLocale>
#include <QString>
#include <QTimer>

namespace bench {

class ShiftedClock;
class SwitchableRegionalSettings;

// Checks the status line after every status tick against the clock's reading that tick
// used: the date in Turkish from the locale data (not from the player's tables) and the
// time of day as the current locale writes its long time format. Counts the midnights it
// sees the line cross.
class StatusLineCheck
{
public:
    StatusLineCheck(const ShiftedClock& clock, const SwitchableRegionalSettings& regional);

    qint64 checks() const { return m_checks; }
    qint64 mismatches() const { return m_mismatches; }
    int midnights() const { return m_midnights; }
    // The first wrong line and what it should have said, for the log.
    QString firstMismatch() const { return m_firstMismatch; }

    // The line the player should show for `moment` in `locale`; empty for a locale the
    // check does not know.
    static QString expectedLine(const QDateTime& moment, const QLocale& locale);

private:
    void check();

    const ShiftedClock& m_clock;
    const SwitchableRegionalSettings& m_regional;
    QTimer m_timer;
    qint64 m_seenReadings = 0;
    qint64 m_checks = 0;
    qint64 m_mismatches = 0;
    int m_midnights = 0;
    QDate m_lastDate;
    QString m_firstMismatch;
};

} // namespace bench
