#include "PlaybinMedium.h"

#include "LengthScan.h"
#include "MediaErrorText.h"
#include "MidiFeed.h"
#include "VideoSink.h"

#include <QFile>

#include <gst/video/videooverlay.h>

#include <utility>

namespace platform::gst {
namespace {
using namespace std::chrono_literals;

// A state change that failed may return before the element that failed has posted why.
constexpr auto errorGrace = 500ms;
// What a job thread may take beyond the bound its job waits for the pipeline itself.
constexpr auto jobMargin = 500ms;

// playbin's flags: play the audio and video streams, no visualisation, no subtitles.
constexpr guint playVideo = 1u << 0;
constexpr guint playAudio = 1u << 1;
constexpr guint deinterlace = 1u << 9;

GstClockTime nanoseconds(std::chrono::milliseconds duration)
{
    return GstClockTime(std::chrono::nanoseconds(duration).count());
}

GstElement* makePlaybin(const MediumSource& source)
{
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    GstElement* audioSink = gst_element_factory_make("autoaudiosink", nullptr);
    if (playbin == nullptr || audioSink == nullptr) {
        if (playbin != nullptr)
            gst_object_unref(gst_object_ref_sink(playbin));
        if (audioSink != nullptr)
            gst_object_unref(gst_object_ref_sink(audioSink));
        return nullptr;
    }
    gst_object_ref_sink(playbin);
    g_object_set(playbin, "audio-sink", audioSink, nullptr);
    if (!source.midi.isEmpty()) {
        g_object_set(playbin, "flags", playAudio, nullptr);
        feedMidi(playbin, source.midi, source.soundfont);
    } else {
        gchar* uri = gst_filename_to_uri(QFile::encodeName(source.path).constData(), nullptr);
        // Pictures go nowhere until they are to be shown (PlaybinMedium::showPictures): a
        // display's sink given up front holds up every open by some 70 ms, audio files'
        // too, and without a sink of its own playbin tries every video sink for a stream
        // with pictures (a second in the KMS sink when there is no such device).
        g_object_set(playbin, "flags", playAudio | playVideo | deinterlace, "uri", uri,
            "video-sink", makeHiddenVideoSink(), nullptr);
        g_free(uri);
    }
    return playbin;
}

// The length the pipeline tells; negative when it cannot tell one yet.
qint64 durationMs(GstElement* pipeline)
{
    gint64 durationNs = -1;
    if (gst_element_query_duration(pipeline, GST_FORMAT_TIME, &durationNs) && durationNs >= 0)
        return durationNs / GST_MSECOND;
    return -1;
}

// The pipeline's last job: it goes down and is released, in the background if it hangs.
void tearDown(GstElement* pipeline, JobThread& thread, std::chrono::milliseconds bound)
{
    thread.finish(
        [pipeline] {
            gst_element_set_state(pipeline, GST_STATE_NULL);
            gst_object_unref(pipeline);
        },
        bound);
}
} // namespace

MediaControl::OpenResult PlaybinMedium::open(const MediumSource& source, const MediumBounds& bounds)
{
    GstElement* pipeline = makePlaybin(source);
    if (pipeline == nullptr)
        return { nullptr, gstErrorText(GST_CORE_ERROR, GST_CORE_ERROR_MISSING_PLUGIN) };
    std::shared_ptr<PipelineEvents> events = PipelineEvents::attachTo(pipeline);
    auto thread = std::make_unique<JobThread>();

    // Written by the job; read only once the job is known to be done.
    auto outcome = std::make_shared<GstStateChangeReturn>(GST_STATE_CHANGE_FAILURE);
    const bool done = thread->run(
        [pipeline, outcome, bound = bounds.open] {
            GstStateChangeReturn result = gst_element_set_state(pipeline, GST_STATE_PAUSED);
            if (result == GST_STATE_CHANGE_ASYNC)
                result = gst_element_get_state(pipeline, nullptr, nullptr, nanoseconds(bound));
            *outcome = result;
        },
        bounds.open + jobMargin);

    std::optional<PipelineError> error = events->firstError();
    const bool ready = done && !error
        && (*outcome == GST_STATE_CHANGE_SUCCESS || *outcome == GST_STATE_CHANGE_NO_PREROLL);
    if (!ready) {
        QString text;
        if (done && *outcome == GST_STATE_CHANGE_FAILURE && !error)
            error = events->waitForFirstError(errorGrace);
        if (error)
            text = error->message;
        else if (!done || *outcome == GST_STATE_CHANGE_ASYNC)
            text = notReadyText();
        tearDown(pipeline, *thread, bounds.change);
        return { nullptr, text };
    }

    qint64 lengthMs = durationMs(pipeline);
    if (lengthMs < 0 && source.midi.isEmpty())
        lengthMs = scanLengthMs(source.path, bounds.open).value_or(-1);
    gint videoStreams = 0;
    g_object_get(pipeline, "n-video", &videoStreams, nullptr);

    return { std::unique_ptr<MediaDevice>(new PlaybinMedium(pipeline, std::move(events),
                 std::move(thread), lengthMs, videoStreams > 0, bounds)),
        {} };
}

PlaybinMedium::PlaybinMedium(GstElement* pipeline, std::shared_ptr<PipelineEvents> events,
    std::unique_ptr<JobThread> thread, qint64 lengthMs, bool video, MediumBounds bounds)
    : m_pipeline(pipeline)
    , m_events(std::move(events))
    , m_thread(std::move(thread))
    , m_latch(lengthMs)
    , m_hasVideo(video)
    , m_bounds(bounds)
    , m_lengthAtOpenMs(lengthMs)
{ }

PlaybinMedium::~PlaybinMedium()
{
    close();
}

void PlaybinMedium::catchUp()
{
    if (m_pipeline == nullptr || m_brokenOff)
        return;
    if (m_events->firstError()) {
        // The position read before the error is where the medium stood; the pipeline's
        // clock may run on without it.
        m_latch.breakOff(m_lastRawMs);
        m_brokenOff = true;
        m_motion = Motion::Stopped;
    } else if (!m_latch.atEnd() && m_events->endOfStream()) {
        m_latch.reachEnd(rawPositionMs());
        m_motion = Motion::Stopped;
    }
}

qint64 PlaybinMedium::rawPositionMs()
{
    gint64 positionNs = -1;
    if (gst_element_query_position(m_pipeline, GST_FORMAT_TIME, &positionNs) && positionNs >= 0)
        m_lastRawMs = positionNs / GST_MSECOND;
    return m_lastRawMs;
}

bool PlaybinMedium::changeState(GstState state, bool wait)
{
    auto outcome = std::make_shared<GstStateChangeReturn>(GST_STATE_CHANGE_FAILURE);
    const bool done = m_thread->run(
        [pipeline = m_pipeline, state, wait, outcome, bound = m_bounds.change] {
            GstStateChangeReturn result = gst_element_set_state(pipeline, state);
            if (wait && result == GST_STATE_CHANGE_ASYNC)
                result = gst_element_get_state(pipeline, nullptr, nullptr, nanoseconds(bound));
            *outcome = result;
        },
        m_bounds.change + jobMargin);
    return done && *outcome != GST_STATE_CHANGE_FAILURE
        && (!wait || *outcome != GST_STATE_CHANGE_ASYNC);
}

qint64 PlaybinMedium::lengthMs()
{
    catchUp();
    return m_pipeline != nullptr ? m_latch.lengthMs() : 0;
}

qint64 PlaybinMedium::positionMs()
{
    catchUp();
    if (m_pipeline == nullptr)
        return 0;
    if (m_latch.atEnd())
        return m_latch.lengthMs();
    return m_latch.positionMs(rawPositionMs());
}

MediaMode PlaybinMedium::mode()
{
    catchUp();
    if (m_pipeline == nullptr)
        return MediaMode::NotReady;
    switch (m_motion) {
    case Motion::Playing:
        return MediaMode::Playing;
    case Motion::Paused:
        return MediaMode::Paused;
    case Motion::Stopped:
        break;
    }
    return MediaMode::Stopped;
}

bool PlaybinMedium::seekToStart()
{
    catchUp();
    if (!usable())
        return false;
    if (m_brokenOff)
        return restart();
    // Written by the job; read only once the job is known to be done.
    auto atStart = std::make_shared<bool>(false);
    const bool done = m_thread->run(
        [pipeline = m_pipeline, events = m_events, atStart, bound = m_bounds.change / 2] {
            GstStateChangeReturn result = gst_element_set_state(pipeline, GST_STATE_PAUSED);
            if (result == GST_STATE_CHANGE_ASYNC)
                result = gst_element_get_state(pipeline, nullptr, nullptr, nanoseconds(bound));
            if (result == GST_STATE_CHANGE_FAILURE || result == GST_STATE_CHANGE_ASYNC)
                return;
            const auto flags = GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
            if (!gst_element_seek_simple(pipeline, GST_FORMAT_TIME, flags, 0))
                return;
            // The flushing seek prerolls the pipeline again, and clears an end of stream.
            if (gst_element_get_state(pipeline, nullptr, nullptr, nanoseconds(bound))
                == GST_STATE_CHANGE_FAILURE)
                return;
            events->forgetEndOfStream();
            *atStart = true;
        },
        m_bounds.change + jobMargin);
    if (!done || !*atStart)
        return false;
    m_latch.rewind();
    m_motion = Motion::Stopped;
    m_lastRawMs = 0;
    return true;
}

bool PlaybinMedium::restart()
{
    // Written by the job; read only once the job is known to be done.
    auto ready = std::make_shared<bool>(false);
    const bool done = m_thread->run(
        [pipeline = m_pipeline, events = m_events, ready, bound = m_bounds.open] {
            // Only a pipeline brought down lets go of what failed: its sink connects anew to
            // a sound server that came back, its source opens the file anew.
            if (gst_element_set_state(pipeline, GST_STATE_NULL) == GST_STATE_CHANGE_FAILURE)
                return;
            events->forgetAll();
            GstStateChangeReturn result = gst_element_set_state(pipeline, GST_STATE_PAUSED);
            if (result == GST_STATE_CHANGE_ASYNC)
                result = gst_element_get_state(pipeline, nullptr, nullptr, nanoseconds(bound));
            *ready = (result == GST_STATE_CHANGE_SUCCESS || result == GST_STATE_CHANGE_NO_PREROLL)
                && !events->firstError();
        },
        m_bounds.open + jobMargin);
    if (!done || !*ready)
        return false;
    // The file may have changed under the medium; what it tells now counts.
    const qint64 length = durationMs(m_pipeline);
    m_latch = EndOfTrackLatch(length >= 0 ? length : m_lengthAtOpenMs);
    m_brokenOff = false;
    m_motion = Motion::Stopped;
    m_lastRawMs = 0;
    return true;
}

bool PlaybinMedium::play()
{
    catchUp();
    if (!usable())
        return false;
    if (m_latch.atEnd() || m_motion == Motion::Playing)
        return true;
    if (!showPictures() || !changeState(GST_STATE_PLAYING, false))
        return false;
    m_motion = Motion::Playing;
    return true;
}

bool PlaybinMedium::pause()
{
    catchUp();
    if (!usable() || m_motion == Motion::Stopped)
        return false;
    if (m_motion == Motion::Paused)
        return true;
    if (!changeState(GST_STATE_PAUSED, true))
        return false;
    m_motion = Motion::Paused;
    return true;
}

bool PlaybinMedium::resume()
{
    catchUp();
    if (!usable() || m_motion != Motion::Paused)
        return false;
    if (!changeState(GST_STATE_PLAYING, false))
        return false;
    m_motion = Motion::Playing;
    return true;
}

bool PlaybinMedium::hasVideo()
{
    return m_pipeline != nullptr && m_hasVideo;
}

void PlaybinMedium::setVideoWindow(quintptr window)
{
    m_events->setVideoWindow(window);
    if (!hasVideo())
        return;
    // A sink that shows pictures already has asked for its window; playbin hands this one on
    // to it. A new one asks while it prerolls.
    if (m_showsPictures)
        gst_video_overlay_set_window_handle(GST_VIDEO_OVERLAY(m_pipeline), window);
    else
        showPictures();
}

bool PlaybinMedium::showPictures()
{
    if (!m_hasVideo || m_showsPictures)
        return true;
    m_showsPictures = true;
    // Written by the job; read only once the job is known to be done.
    auto ready = std::make_shared<bool>(false);
    const bool done = m_thread->run(
        [pipeline = m_pipeline, ready, bound = m_bounds.open] {
            GstElement* sink = makeVideoSink();
            if (sink == nullptr) {
                *ready = true;
                return;
            }
            // playbin hands a new sink only to the streams it sets up anew. They start from
            // the beginning, where a medium that has not played yet stands.
            if (gst_element_set_state(pipeline, GST_STATE_READY) == GST_STATE_CHANGE_FAILURE) {
                gst_object_unref(gst_object_ref_sink(sink));
                return;
            }
            g_object_set(pipeline, "video-sink", sink, nullptr);
            GstStateChangeReturn result = gst_element_set_state(pipeline, GST_STATE_PAUSED);
            if (result == GST_STATE_CHANGE_ASYNC)
                result = gst_element_get_state(pipeline, nullptr, nullptr, nanoseconds(bound));
            *ready = result == GST_STATE_CHANGE_SUCCESS || result == GST_STATE_CHANGE_NO_PREROLL;
        },
        m_bounds.open + jobMargin);
    return done && *ready;
}

bool PlaybinMedium::close()
{
    if (m_pipeline == nullptr)
        return true;
    tearDown(std::exchange(m_pipeline, nullptr), *m_thread, m_bounds.change);
    m_thread.reset();
    return true;
}

} // namespace platform::gst
