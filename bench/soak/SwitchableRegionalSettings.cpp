/*
 * Works the format out from the current locale at each call, so a switch shows at the next.
 */
#include "SwitchableRegionalSettings.h"

#include "backends/system/LocaleRegionalSettings.h"

namespace bench {

platform::LongTimeFormat SwitchableRegionalSettings::longTimeFormat()
{
    return platform::reduceTimeFormat(
        m_locale.timeFormat(QLocale::LongFormat), m_locale.amText(), m_locale.pmText());
}

} // namespace bench
