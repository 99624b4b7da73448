#pragma once

#include <QtGlobal>

#include <pulse/channelmap.h>
#include <pulse/volume.h>

namespace platform::pulse {

// The volume word of channel volumes laid out on `map`: front-left in the low 16 bits,
// front-right in the high 16 bits, each capped at 65535. A layout without a front-left
// (or front-right) channel, such as mono, gives the mean of all its channels instead.
quint32 volumeWord(const pa_cvolume& volume, const pa_channel_map& map);

// Channel volumes on `map` for a volume word: every left channel takes the left word,
// every right channel the right word, any other (mono, centre, bass) their mean.
pa_cvolume channelVolumes(quint32 word, const pa_channel_map& map);

} // namespace platform::pulse
