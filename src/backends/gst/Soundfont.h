#pragma once

#include <QString>
#include <QStringList>

namespace platform::gst {

// Where Debian installs General MIDI sound fonts, the system's chosen one first.
QStringList standardSoundfontPaths();

// The first of `candidates` that is a readable file (links followed); empty when none is.
QString firstUsableSoundfont(const QStringList& candidates);

} // namespace platform::gst
