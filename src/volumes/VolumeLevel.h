#pragma once

#include <QtGlobal>

namespace volumes {

// A device level, 0 (silent) to 255 (loudest), and the sound system's volume word: left
// channel in the low 16 bits, right channel in the high 16 bits, each 0..65535.

// The mean of the two channel words divided by 256, truncated: two full words give 255.
constexpr quint8 levelOfWord(quint32 word)
{
    return static_cast<quint8>(((word & 0xFFFFu) + (word >> 16)) >> 9);
}

// Both channel words at level x 256, so level 255 writes 65280, not 65535.
constexpr quint32 wordOfLevel(quint8 level)
{
    const quint32 channel = quint32(level) << 8;
    return channel | (channel << 16);
}

} // namespace volumes
