#pragma once

#include "platform/Clock.h"

#include <memory>

namespace platform {

// The computer's clock in local time.
std::unique_ptr<Clock> createSystemClock();

} // namespace platform
