#include "SixDecimalVolumes.h"

#include <cmath>
#include <initializer_list>

namespace platform::pulse {
namespace {
constexpr pa_volume_t LevelStep = 256;
} // namespace

pa_volume_t throughSixDecimals(pa_volume_t stored)
{
    const double share = double(stored) / PA_VOLUME_NORM;
    const double linear = std::round(share * share * share * 1e6) / 1e6;
    return pa_volume_t(std::lround(std::cbrt(linear) * PA_VOLUME_NORM));
}

pa_volume_t beforeSixDecimals(pa_volume_t returned)
{
    // Silence stays silence, though the lowest level bars come back as it too.
    if (returned == PA_VOLUME_MUTED)
        return returned;
    // The six decimals lose less than a level step from the volume, never add to it.
    const pa_volume_t below = returned / LevelStep * LevelStep;
    for (pa_volume_t candidate : { below, below + LevelStep }) {
        if (candidate != returned && throughSixDecimals(candidate) == returned)
            return candidate;
    }
    return returned;
}

pa_cvolume beforeSixDecimals(pa_cvolume returned)
{
    for (unsigned channel = 0; channel < returned.channels; ++channel)
        returned.values[channel] = beforeSixDecimals(returned.values[channel]);
    return returned;
}

} // namespace platform::pulse
