#pragma once

#include "MidiContainer.h"
#include "Refusal.h"

#include <QString>

#include <gst/gst.h>

namespace platform::gst {

// The texts the media layer gives for a file it cannot open. Where GStreamer has a text for
// the case, it is GStreamer's own, translated as GStreamer translates it; the layer's own
// texts are Turkish, as the rest of the player.

// GStreamer's general text for an error of `domain` and `code`.
QString gstErrorText(GQuark domain, int code);

// The file does not exist.
QString missingFileText();
// The path names a folder.
QString folderText(const QString& path);
// The path names something other than a regular file (a pipe, a device), or reading it failed.
QString unreadableFileText();
// The medium did not stand ready within the bound.
QString notReadyText();
// A MIDI file with `fault`: the container's sizes are GStreamer's demultiplexing error, the
// music inside it its decoding error.
QString midiFaultText(MidiFault fault);
// A MIDI file that no General MIDI sound font is installed to play.
QString noSoundfontText();
// The media layer's own reason for refusing a file.
QString refusalText(Refusal why);
// The error domain of the media layer's refusals: their code is the Refusal.
GQuark refusalDomain();

} // namespace platform::gst
