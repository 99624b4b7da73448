#pragma once

#include <QString>

#include <gst/gst.h>

#include <chrono>
#include <functional>
#include <memory>

namespace platform::gst {

class JobThread;

// What the media layer keeps between media for the life of the process, so that an open
// does not build its pipeline and its decoder's state anew: two playbins for files, and one
// MIDI pipeline whose synthesizer holds its General MIDI sound font (6 MB, loaded once
// instead of at every MIDI open, some 45 ms each). Nothing else of an open stays behind.
// With two playbins, the file opened next (Next, Play on another item) finds one ready while
// the one the last file played on is still being brought back.
//
// A kept pipeline stands at READY, holding no medium: no source, no streams, no tags, no
// position, nothing on its bus that counts (the next medium's events take the bus over),
// the hidden video sink it was made with, its MIDI bytes forgotten. Only a medium that
// closed cleanly gives its pipeline back: one that failed, broke off, was refused or showed
// pictures in a window goes down to NULL as before.
//
// The kept MIDI pipeline's audio sink, at READY, also holds the process's connection to the
// sound server, which the audio sinks of the process share: the file pipeline's sink, which
// playbin takes down to NULL between media, finds it open instead of connecting anew (some
// 2 ms of every open).
class PipelineKeeper
{
public:
    enum class Kind { File, Midi };

    PipelineKeeper();
    ~PipelineKeeper();
    PipelineKeeper(const PipelineKeeper&) = delete;
    PipelineKeeper& operator=(const PipelineKeeper&) = delete;

    // Makes a pipeline of `kind` and brings it to READY on a thread of its own (the audio
    // sink connects to the sound server; for MIDI, the synthesizer loads `soundfont`), so
    // that even the first medium of that kind finds its pipeline ready. `Ahead` is for one
    // that nobody is about to ask for: its thread yields to the rest of the process, so
    // that the medium playing meanwhile does not wait for it.
    enum class Urgency { Awaited, Ahead };
    void prepare(Kind kind, const QString& soundfont, Urgency urgency);

    // A kept pipeline of `kind` (for MIDI, one whose synthesizer loaded `soundfont`),
    // taken out of the keeper; when none stands ready, one being prepared or given back is
    // waited for, at most `bound`. Null when none is kept.
    GstElement* take(Kind kind, const QString& soundfont, std::chrono::milliseconds bound);

    // Lets go of every pipeline kept and waits until they are down, at most `bound`: after
    // the sound server failed a medium. Their audio sinks hold the process's connection to the
    // server, and the sinks of the process find that connection, failed, until the last one
    // that holds it goes down; only then can a new sink connect to a server that came back.
    void letGoAll(std::chrono::milliseconds bound);

    // Takes `pipeline` back from a medium that closed cleanly, without waiting: `tidy` runs
    // on `thread` (the medium's job thread, which is destroyed right after), brings the
    // pipeline to READY with nothing of its medium, and tells whether it stands there so.
    // Then it is kept for the next medium of its kind, or goes down when it is not tidy or
    // enough of its kind are kept.
    void giveBack(Kind kind, GstElement* pipeline, const QString& soundfont, JobThread& thread,
        std::function<bool()> tidy);

private:
    struct Shared;
    std::shared_ptr<Shared> m_shared;
    std::unique_ptr<JobThread> m_preparer;
};

// A new playbin for files, standing at NULL: the audio sink that plays a lone centre
// channel as mono, and the video sink that hides pictures until they are to be shown.
GstElement* makeFilePipeline();

// Brings `pipeline` down to NULL and releases it, on a thread of its own that nobody waits for.
void letGo(GstElement* pipeline);

} // namespace platform::gst
