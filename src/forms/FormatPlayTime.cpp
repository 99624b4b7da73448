/*
 * Splits milliseconds into minutes and leftover seconds by whole-number division, so 125999 gives
 * 125, then 2 and 5: "02:05".
 */
#include "FormatPlayTime.h"

namespace {

QString twoDigitsAtLeast(qint64 value)
{
    return QString::number(value).rightJustified(2, u'0');
}

} // namespace

QString FormatPlayTime(qint64 milliseconds)
{
    qint64 seconds = std::max<qint64>(milliseconds, 0) / 1000;
    const qint64 minutes = seconds / 60;
    seconds -= 60 * minutes;
    return twoDigitsAtLeast(minutes) + u':' + twoDigitsAtLeast(seconds);
}
