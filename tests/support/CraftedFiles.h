#pragma once

#include <QString>

namespace test {

// Writes 96 bytes ending in an APE tag footer that declares a tag of 0xFFFFFFF0 bytes:
// GStreamer 1.22's tag reader asserts on it and aborts the process that reads it.
bool writeHugeApeTagFile(const QString& path);

} // namespace test
