#pragma once

#include <QString>
#include <QtGlobal>

#include <gst/gst.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>

namespace platform::gst {

// An error a pipeline reported: its GStreamer domain and code, and its message, which
// GStreamer translates into the user's language.
struct PipelineError
{
    GQuark domain = 0;
    int code = 0;
    QString message;
    bool fromAudioSink = false; // posted by an audio sink: the sound server failed it
};

// What a pipeline's streaming threads report, caught as they post it: the first error,
// the end of the stream, and the request for a window to draw pictures into. Nothing else
// is kept, so the bus never fills up while nobody reads it.
class PipelineEvents
{
public:
    // Takes over the bus of `pipeline` from whatever events had it. The events live as long
    // as the bus reports to them, so a pipeline torn down in the background can still
    // report to them.
    static std::shared_ptr<PipelineEvents> attachTo(GstElement* pipeline);

    std::optional<PipelineError> firstError() const;
    // Refuses the medium for `reason`: it becomes the first error, ahead of any error that
    // GStreamer posted already, since that one only follows from what made the medium unfit.
    void refuse(const PipelineError& reason);
    // The first error, waiting for it at most `bound`: a failed state change returns before
    // the element that failed has always posted why.
    std::optional<PipelineError> waitForFirstError(std::chrono::milliseconds bound) const;
    bool endOfStream() const;
    // Forgets an end of stream, after the pipeline has been moved away from its end.
    void forgetEndOfStream();
    // Forgets the error and the end of stream, after the pipeline has been brought down to
    // start afresh.
    void forgetAll();

    // The X11 window that a video sink asking for one gets.
    void setVideoWindow(quintptr window);

private:
    static GstBusSyncReply onMessage(GstBus* bus, GstMessage* message, gpointer events);
    void take(GstMessage* message);

    mutable std::mutex m_mutex;
    mutable std::condition_variable m_errorArrived;
    std::optional<PipelineError> m_firstError;
    bool m_refused = false;
    bool m_endOfStream = false;
    quintptr m_videoWindow = 0;
};

} // namespace platform::gst
