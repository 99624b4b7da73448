#pragma once

#include "platform/RegionalSettings.h"

#include <QLocale>

namespace bench {

// Regional settings of a locale the soak chooses and changes while the player runs. The
// long time format is taken from the locale's data as the system locale's is.
class SwitchableRegionalSettings final : public platform::RegionalSettings
{
public:
    explicit SwitchableRegionalSettings(const QLocale& locale)
        : m_locale(locale)
    { }
    platform::LongTimeFormat longTimeFormat() override;
    void switchTo(const QLocale& locale) { m_locale = locale; }
    QLocale locale() const { return m_locale; }

private:
    QLocale m_locale;
};

} // namespace bench
