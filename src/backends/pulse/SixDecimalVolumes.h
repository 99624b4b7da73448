#pragma once

#include <pulse/volume.h>

namespace platform::pulse {

// pipewire-pulse keeps a stored stream volume as its linear value (the cube of the volume's
// share of full volume) written with six decimals, and gives back what those decimals hold,
// in the stored entry and in the streams the entry is restored into: 4096 comes back as
// 4095, 1280 as 1254, 256 as 0. Without undoing that, a low level read back would be a level
// lower than the one a bar wrote, and the bar's write-back would lower it again with every
// stream.

// What pipewire-pulse gives back for the stored volume `stored`.
pa_volume_t throughSixDecimals(pa_volume_t stored);

// The volume that came back as `returned`: the level bars' volume (a multiple of 256) that
// comes back so, or `returned` itself when none does, or when it is silence.
pa_volume_t beforeSixDecimals(pa_volume_t returned);

// beforeSixDecimals() on every channel.
pa_cvolume beforeSixDecimals(pa_cvolume returned);

} // namespace platform::pulse
