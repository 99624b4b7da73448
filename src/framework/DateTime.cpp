/*
 * Reads the clock and the regional settings through the platform layer, copying the settings into
 * the framework's own type.
 */
#include "DateTime.h"

#include "platform/Platform.h"

namespace framework {

QDateTime Now()
{
    return platform::clock()->now();
}

LongTimeFormat CurrentLongTimeFormat()
{
    platform::RegionalSettings* settings = platform::regional();
    // Empty braces keep the member defaults of LongTimeFormat, so the separator is still ":" here.
    if (!settings)
        return {};
    const platform::LongTimeFormat format = settings->longTimeFormat();
    return { .leadingZeroHour = format.leadingZeroHour,
        .twelveHourClock = format.twelveHourClock,
        .separator = format.separator,
        .morningDesignator = format.morningDesignator,
        .afternoonDesignator = format.afternoonDesignator,
        .designatorBeforeTime = format.designatorBeforeTime };
}

} // namespace framework
