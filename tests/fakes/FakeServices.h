#pragma once

#include "platform/Browser.h"
#include "platform/Clock.h"
#include "platform/RegionalSettings.h"

#include <QStringList>

namespace test {

// A clock that stands where the test puts it.
class FakeClock final : public platform::Clock
{
public:
    QDateTime time = QDateTime(QDate(2025, 1, 5), QTime(9, 3, 7));
    QDateTime now() override { return time; }
};

// Regional settings the test chooses; 24-hour clock with leading zero unless told.
class FakeRegionalSettings final : public platform::RegionalSettings
{
public:
    platform::LongTimeFormat format;
    int reads = 0;
    platform::LongTimeFormat longTimeFormat() override
    {
        ++reads;
        return format;
    }
};

// A browser without an engine: each view is an empty widget that remembers its addresses.
class FakeBrowserFactory final : public platform::BrowserFactory
{
public:
    QStringList navigations; // every address any view was asked to load
    int viewsCreated = 0;
    std::unique_ptr<platform::BrowserView> createView(QWidget* parent) override;
};

} // namespace test
