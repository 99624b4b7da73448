#pragma once

#include "Browser.h"
#include "Clock.h"
#include "DeviceVolumes.h"
#include "MediaControl.h"
#include "RegionalSettings.h"

#include <memory>

namespace platform {

// The operating-system services the program uses. main() installs the real ones, a test
// installs fakes; both before the first window is created.
struct Services
{
    std::unique_ptr<MediaControl> media;
    std::unique_ptr<DeviceVolumes> volumes;
    std::unique_ptr<BrowserFactory> browser;
    std::unique_ptr<Clock> clock;
    std::unique_ptr<RegionalSettings> regional;
};

// Replaces the installed services; returns the ones installed before.
Services install(Services services);

// The installed services. A service that nobody installed is null.
MediaControl* media();
DeviceVolumes* volumes();
BrowserFactory* browser();
Clock* clock();
RegionalSettings* regional();

} // namespace platform
