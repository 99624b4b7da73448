/*
 * Implements the clock by asking Qt for the current local time on each call.
 */
#include "SystemClock.h"

namespace platform {
namespace {

class SystemClock final : public Clock
{
public:
    QDateTime now() override { return QDateTime::currentDateTime(); }
};

} // namespace

std::unique_ptr<Clock> createSystemClock()
{
    return std::make_unique<SystemClock>();
}

} // namespace platform
