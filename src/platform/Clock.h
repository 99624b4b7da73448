#pragma once

#include <QDateTime>

namespace platform {

// The system clock, so that tests can set the time.
class Clock
{
public:
    virtual ~Clock() = default;

    // The local date and time now.
    virtual QDateTime now() = 0;
};

} // namespace platform
