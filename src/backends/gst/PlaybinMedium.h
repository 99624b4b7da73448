#pragma once

#include "EndOfTrackLatch.h"
#include "JobThread.h"
#include "PipelineEvents.h"
#include "PipelineKeeper.h"
#include "platform/MediaControl.h"

#include <QByteArray>
#include <QString>

#include <gst/gst.h>

#include <chrono>
#include <memory>

namespace platform::gst {

// What a medium plays: a file, or, for MIDI, a checked standard MIDI file from memory.
struct MediumSource
{
    QString path;
    QByteArray midi; // not empty: play these bytes instead of the file's
    QString soundfont; // the General MIDI sound font for `midi`
};

struct MediumBounds
{
    std::chrono::milliseconds open; // for the medium to stand ready, and again for its length scan
    std::chrono::milliseconds change; // for a pause, a seek, a start, and the teardown
};

struct Guard;

// One open medium on a pipeline of its own while it is open: a playbin for a file, the MIDI
// pipeline (MidiFeed) for MIDI; the one the keeper keeps of its kind when it has one
// (PipelineKeeper), given back to it at a clean close, else one made anew. The pipeline's state
// changes run on the medium's job thread, so no call waits beyond its bound even when the pipeline
// hangs; what the streaming threads report is taken in at every call, the end of the stream
// included.
//
// play() on a medium that stands at its end does nothing and answers true: nothing is left
// to play; the caller moves to the beginning first (seekToStart). pause() answers false
// unless the medium plays or is paused already.
//
// An error while the medium is open (the sound server gone, a read that fails) ends it as
// if it had reached its end where it stood: stopped, its length becoming the position last
// read, so that the player moves on. seekToStart() then brings the pipeline down and up
// again from the beginning, which plays anew once the fault is gone and is refused while it
// lasts.
class PlaybinMedium final : public MediaDevice
{
public:
    // Opens `source`: the device standing stopped at its beginning, or the error and no device.
    // A kept pipeline that fails it is let go and the medium tried once more on a new one,
    // within the same bound: what the kept one held may be gone (a sound server that
    // restarted), and a medium that fails on a new pipeline too is reported as it fails there.
    static MediaControl::OpenResult open(const MediumSource& source, const MediumBounds& bounds,
        const std::shared_ptr<PipelineKeeper>& keeper);
    ~PlaybinMedium() override;

    qint64 lengthMs() override;
    qint64 positionMs() override;
    MediaMode mode() override;
    bool seekToStart() override;
    bool play() override;
    bool pause() override;
    bool resume() override;
    bool hasVideo() override;
    void setVideoWindow(quintptr window) override;
    bool close() override;

private:
    enum class Motion { Stopped, Playing, Paused };

    struct Opening;
    static MediaControl::OpenResult openOn(GstElement* pipeline, const Opening& opening);
    PlaybinMedium(GstElement* pipeline, std::shared_ptr<PipelineEvents> events,
        std::shared_ptr<Guard> guard, std::unique_ptr<JobThread> thread, qint64 lengthMs,
        bool video, const Opening& opening);

    // Takes in an error or the end of the stream that the pipeline reported since the last call.
    void catchUp();
    qint64 rawPositionMs();
    // Moves the pipeline to `state` on the job thread; true when it got there within the bound,
    // or, unless `wait`, when the change was accepted.
    bool changeState(GstState state, bool wait);
    // After the stream broke off: the pipeline brought down and up again to stand ready at its
    // beginning. False when it does not stand ready within the bound.
    bool restart();
    // A medium with video shows its pictures from the first time it plays or is given a
    // window: it then gets a sink that draws them, before which it opens no window of its
    // own. False when the medium does not stand ready again within the bound.
    bool showPictures();
    bool usable() const { return m_pipeline != nullptr; }

    GstElement* m_pipeline = nullptr;
    std::shared_ptr<PipelineEvents> m_events;
    std::shared_ptr<Guard> m_guard;
    std::shared_ptr<PipelineKeeper> m_keeper; // null: the pipeline goes down at close
    PipelineKeeper::Kind m_kind = PipelineKeeper::Kind::File;
    QString m_soundfont;
    std::unique_ptr<JobThread> m_thread;
    EndOfTrackLatch m_latch;
    bool m_hasVideo = false;
    bool m_showsPictures = false;
    MediumBounds m_bounds;
    Motion m_motion = Motion::Stopped;
    qint64 m_lastRawMs = 0;
    qint64 m_lengthAtOpenMs = -1;
    bool m_brokenOff = false;
};

} // namespace platform::gst
