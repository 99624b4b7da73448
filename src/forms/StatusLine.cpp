/*
 * Builds the status bar text from a moment and a long time format. The date part looks its names
 * up in two tables, and the time part is formatted separately and appended.
 */
#include "StatusLine.h"

using namespace Qt::StringLiterals;

const std::array<QString, 12> MonthNames { u"OCAK"_s, u"ŞUBAT"_s, u"MART"_s, u"NİSAN"_s, u"MAYIS"_s,
    u"HAZİRAN"_s, u"TEMMUZ"_s, u"AĞUSTOS"_s, u"EYLÜL"_s, u"EKİM"_s, u"KASIM"_s, u"ARALIK"_s };

const std::array<QString, 7> DayNames { u"Pazartesi"_s, u"Salı"_s, u"Çarşamba"_s, u"Perşembe"_s,
    u"Cuma"_s, u"Cumartesi"_s, u"Pazar"_s };

namespace {

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, u'0');
}

} // namespace

QString FormatTimeOfDay(const QTime& time, const framework::LongTimeFormat& format)
{
    int hour = time.hour();
    if (format.twelveHourClock) {
        // 0 and 12 both leave 0 and become 12; 15 becomes 3.
        hour %= 12;
        if (hour == 0)
            hour = 12;
    }
    const QString clock = (format.leadingZeroHour ? twoDigits(hour) : QString::number(hour))
        + format.separator + twoDigits(time.minute()) + format.separator + twoDigits(time.second());
    if (!format.twelveHourClock)
        return clock;
    // Reads the original hour again, because the reduced one no longer tells morning from
    // afternoon.
    const QString& designator
        = time.hour() < 12 ? format.morningDesignator : format.afternoonDesignator;
    if (designator.isEmpty())
        return clock;
    return format.designatorBeforeTime ? designator + u' ' + clock : clock + u' ' + designator;
}

QString FormatStatusLine(const QDateTime& moment, const framework::LongTimeFormat& format)
{
    const QDate date = moment.date();
    // Needs a valid date: an invalid one has month 0, and at() throws for the index below zero.
    return QString::number(date.day()) + u' ' + MonthNames.at(date.month() - 1) + u' '
        + QString::number(date.year()) + u' ' + DayNames.at(date.dayOfWeek() - 1) + u' '
        + FormatTimeOfDay(moment.time(), format);
}
