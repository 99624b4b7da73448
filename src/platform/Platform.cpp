/*
 * Keeps the program's one set of services in a function-local static, built on first use;
 * install() swaps it whole.
 */
#include "Platform.h"

#include <utility>

namespace platform {
namespace {
Services& installed()
{
    static Services services;
    return services;
}
} // namespace

Services install(Services services)
{
    return std::exchange(installed(), std::move(services));
}

// The pointer is borrowed: it lives only as long as the installed set's owner.
MediaControl* media()
{
    return installed().media.get();
}
DeviceVolumes* volumes()
{
    return installed().volumes.get();
}
BrowserFactory* browser()
{
    return installed().browser.get();
}
Clock* clock()
{
    return installed().clock.get();
}
RegionalSettings* regional()
{
    return installed().regional.get();
}

} // namespace platform
