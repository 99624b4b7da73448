#pragma once

#include <QString>
#include <QtGlobal>

namespace test {

// What reached a sound server's sink during a short recording of its monitor.
struct SinkLevel
{
    qint64 samples = 0; // 16-bit samples recorded, both channels counted
    double rms = 0; // their root mean square, 0 when none came
    // The largest magnitude of each channel, left then right, as a fraction of full scale.
    double peak[2] = { 0, 0 };
};

// Records `milliseconds` of what the sink `sink` of the sound server `server` plays, through
// its monitor source, as 16-bit stereo at 44.1 kHz.
SinkLevel recordSinkLevel(const QString& server, const QString& sink, int milliseconds);

} // namespace test
