#pragma once

#include <QString>
#include <QtGlobal>

#include <chrono>
#include <optional>

namespace platform::gst {

// The length of the medium in the file at `path`, found by running its streams through
// their parsers to the end without decoding them (300 s of MP3 take about 40 ms). For the
// media whose duration GStreamer cannot tell before playing them, such as an MP3 without a
// Xing header. Empty when the scan fails or takes longer than `bound`.
std::optional<qint64> scanLengthMs(const QString& path, std::chrono::milliseconds bound);

} // namespace platform::gst
