#pragma once

#include "platform/MediaControl.h"

#include <chrono>
#include <memory>

namespace platform {

// How long the player waits for the media engine's answers.
struct MediaEngineBounds
{
    std::chrono::milliseconds open { 2000 }; // for an open, the engine's start included
    std::chrono::milliseconds call { 1000 }; // for every other call
};

// The media layer for main() to install: GStreamer runs in the media engine, a process of
// its own (engineProgramName(), looked for where our plugins are), started ahead by
// startAhead() or else on the first open(). Nothing of GStreamer is in the player's process.
//
// An engine that ends (an abort, a crash, a kill) or does not answer within its bound is
// killed and reaped at that call, and the media it held are closed. The open it happened in
// fails with a text of its own; a medium it happened to answers from then on without
// asking: stopped where it stood as far as its length and position tell, mode NotReady,
// every request refused, close() done. The next open starts a fresh engine. When the engine
// cannot be started, every open fails with a text naming what was tried, and a warning
// says the same once.
class MediaEngineClient : public MediaControl
{
public:
    // Starts the engine now, so that the first open finds GStreamer ready (in a fresh home,
    // its plugin registry built): for once the player's window is up. Quiet: when no engine
    // is started, nothing is reported, and the first open tries again and reports as ever.
    // Does nothing while an engine runs.
    virtual void startAhead() = 0;
};

std::unique_ptr<MediaEngineClient> createMediaEngineClient(const MediaEngineBounds& bounds = {});

// The media engine's program, as its file and its processes are named.
QString engineProgramName();

// The texts of the failed opens above.
QString engineEndedText();
QString engineSilentText();
QString engineNotStartedText(const QString& tried);

} // namespace platform
