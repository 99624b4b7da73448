#pragma once

#include "framework/DateTime.h"

#include <QDateTime>
#include <QString>

#include <array>

// Month 1 (January) first, in capitals as they are written: "NİSAN" with the dotted
// capital, "MAYIS" with the plain one. Never case-convert them.
extern const std::array<QString, 12> MonthNames;
// Day 1 (Monday) first, as ISO 8601 counts them.
extern const std::array<QString, 7> DayNames;

// The time of day in the user's long time format: the hour with or without its leading
// zero, minutes and seconds always two digits, and on a 12-hour clock the designator on
// its side, one space apart.
QString FormatTimeOfDay(const QTime& time, const framework::LongTimeFormat& format);

// "5 OCAK 2025 Pazar 09:03:07": day of month, month name, year, day name, time of day.
QString FormatStatusLine(const QDateTime& moment, const framework::LongTimeFormat& format);
