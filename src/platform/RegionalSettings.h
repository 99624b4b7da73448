#pragma once

#include <QString>

namespace platform {

// The parts of the user's long time format that the status line uses.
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

// The user's regional settings.
class RegionalSettings
{
public:
    virtual ~RegionalSettings() = default;

    // The long time format as the settings stand now. Cheap enough to call at start-up and
    // on every change notice, not meant for every tick.
    virtual LongTimeFormat longTimeFormat() = 0;
};

} // namespace platform
