#pragma once

#include <QStringList>

namespace bench {

class HandlerClock;

// Floods of presses on the player window on a 30-item list of real files (wave, MP3, MIDI),
// the media in the media engine's own process as the shipped player runs it: 1,000 Play
// presses within a second, then 2,000 Next, 1,000 Previous, 1,000 Stop and 1,000 Remove,
// each queued from a thread of its own as the window system queues a user's clicks. For
// each flood the time from its last press until the window answers again; for Play the
// handler's own time per press; the threads, descriptors and resident memory of the player
// and of the engine before, at the peak and 30 s after the Stop flood.
void pressFloodRun(HandlerClock& application, const QStringList& files);

} // namespace bench
