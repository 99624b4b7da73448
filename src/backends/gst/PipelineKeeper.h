#pragma once

#include <gst/gst.h>

#include <chrono>
#include <memory>

namespace platform::gst {

class JobThread;

// What the media layer keeps between media for the life of the process, so that an open
// does not build its pipeline anew: one playbin for files (not MIDI, whose pipeline is
// made for each medium). Nothing else of an open stays behind.
//
// The kept playbin stands at READY, holding no medium: no source, no streams, no tags, no
// position, nothing on its bus that counts (the next medium's events take the bus over),
// the hidden video sink it was made with. Only a medium that closed cleanly gives its
// pipeline back: one that failed, broke off, was refused or showed pictures in a window
// goes down to NULL as before.
class PipelineKeeper
{
public:
    PipelineKeeper();
    ~PipelineKeeper();
    PipelineKeeper(const PipelineKeeper&) = delete;
    PipelineKeeper& operator=(const PipelineKeeper&) = delete;

    // Makes the playbin and brings it to READY on a thread of its own (its audio sink
    // connects to the sound server), so that even the first medium finds it ready.
    void prepare();

    // The kept playbin, taken out of the keeper; one being prepared is waited for, at most
    // `bound`. Null when none is kept.
    GstElement* take(std::chrono::milliseconds bound);

    // Keeps `pipeline`, standing at READY with nothing of its last medium, for the next
    // medium; when one is kept already, `pipeline` goes down instead.
    void keep(GstElement* pipeline);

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
