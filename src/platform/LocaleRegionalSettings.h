#pragma once

#include "RegionalSettings.h"

#include <memory>

namespace platform {

// The user's locale (LC_TIME) as the system reports it.
std::unique_ptr<RegionalSettings> createLocaleRegionalSettings();

// Reduces a Qt time format ("h:mm:ss AP t", "HH:mm:ss") to the parts the status line uses:
// the hour's leading zero, the 12- or 24-hour clock, the separator after the hour and the
// designators' side. Everything else, a time zone for one, is dropped.
LongTimeFormat reduceTimeFormat(
    const QString& format, const QString& morningDesignator, const QString& afternoonDesignator);

} // namespace platform
