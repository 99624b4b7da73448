#pragma once

#include "platform/RegionalSettings.h"

#include <memory>

namespace platform {

// The user's locale (LC_TIME) as the system reports it.
std::unique_ptr<RegionalSettings> createLocaleRegionalSettings();

// Reduces a Qt time format ("h:mm:ss AP t", "HH:mm:ss") to the parts the status line uses:
// the hour's leading zero, the 12- or 24-hour clock, the separator after the hour (":" where
// the format writes unit words instead of one mark or space), the designators in the case
// the format asks for and their side. Everything else, a time zone for one, is dropped.
LongTimeFormat reduceTimeFormat(
    const QString& format, const QString& morningDesignator, const QString& afternoonDesignator);

} // namespace platform
