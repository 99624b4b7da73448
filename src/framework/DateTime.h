#pragma once

#include <QDateTime>
#include <QString>

namespace framework {

// The parts of the user's long time format that a time of day is written with.
struct LongTimeFormat
{
    bool leadingZeroHour = true;
    bool twelveHourClock = false;
    QString separator = QStringLiteral(":");
    QString morningDesignator; // hours 0..11 on a 12-hour clock
    QString afternoonDesignator; // hours 12..23 on a 12-hour clock
    bool designatorBeforeTime = false;

    bool operator==(const LongTimeFormat&) const = default;
};

// The local date and time now, from the system's clock.
QDateTime Now();

// The long time format as the user's regional settings stand now; the default one (24-hour
// clock, leading zero, ":") when the system tells none. Read it at start-up and on a locale
// change, not on every tick.
LongTimeFormat CurrentLongTimeFormat();

} // namespace framework
