#pragma once

#include <QString>

namespace test {

// Writes a 16-bit stereo 44.1 kHz WAV of a 440 Hz tone lasting `milliseconds`.
bool writeToneWave(const QString& path, int milliseconds);

} // namespace test
