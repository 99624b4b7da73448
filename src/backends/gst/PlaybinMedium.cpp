#include "PlaybinMedium.h"

#include "LengthScan.h"
#include "MediaErrorText.h"
#include "MediumGuard.h"
#include "MidiFeed.h"
#include "VideoSink.h"

#include <QFile>

#include <gst/video/videooverlay.h>

#include <algorithm>
#include <utility>

namespace platform::gst {
namespace {
using namespace std::chrono_literals;

// A state change that failed may return before the element that failed has posted why.
constexpr auto errorGrace = 500ms;
// What a job thread may take beyond the bound its job waits for the pipeline itself.
constexpr auto jobMargin = 200ms;
// How long a failed open waits for its pipeline to go down before leaving that to the
// background, when its own bound is spent.
constexpr auto letGoGrace = 200ms;
// How much longer than the known length a medium playing at its end must tell it is
// before the length counts as grown, well above the wavering of an MP3's estimate.
constexpr auto grownFileMargin = 500ms;
// How often a wait for a state change looks whether the pipeline has failed meanwhile.
constexpr auto settleStep = 10ms;

// playbin's flags: play the audio and video streams, no visualisation, no subtitles.
constexpr guint playVideo = 1u << 0;
constexpr guint playAudio = 1u << 1;
constexpr guint deinterlace = 1u << 9;

GstClockTime nanoseconds(std::chrono::milliseconds duration)
{
    return GstClockTime(std::chrono::nanoseconds(duration).count());
}

// What is left of a bound that started when it was made.
class Budget
{
public:
    explicit Budget(std::chrono::milliseconds bound)
        : m_end(std::chrono::steady_clock::now() + bound)
    { }
    std::chrono::milliseconds left() const
    {
        return std::max(std::chrono::duration_cast<std::chrono::milliseconds>(
                            m_end - std::chrono::steady_clock::now()),
            0ms);
    }

private:
    std::chrono::steady_clock::time_point m_end;
};

bool standsReady(GstStateChangeReturn result)
{
    return result == GST_STATE_CHANGE_SUCCESS || result == GST_STATE_CHANGE_NO_PREROLL;
}

// Moves `pipeline` to `state` and waits until it stands there: at most `bound`, and no
// longer once the pipeline has reported an error or the medium has been refused (a failure
// in a streaming thread leaves the change pending). ASYNC when it did not settle in time.
GstStateChangeReturn settle(GstElement* pipeline, GstState state, std::chrono::milliseconds bound,
    const PipelineEvents& events)
{
    GstStateChangeReturn result = gst_element_set_state(pipeline, state);
    const Budget budget(bound);
    while (result == GST_STATE_CHANGE_ASYNC && !events.firstError() && budget.left() > 0ms)
        result = gst_element_get_state(
            pipeline, nullptr, nullptr, nanoseconds(std::min(budget.left(), settleStep)));
    return result;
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
void tearDown(GstElement* pipeline, const std::shared_ptr<Guard>& guard, JobThread& thread,
    std::chrono::milliseconds bound)
{
    thread.finish(
        [pipeline, guard] {
            gst_element_set_state(pipeline, GST_STATE_NULL);
            unguardMedium(pipeline, guard);
            gst_object_unref(pipeline);
        },
        bound);
}

// An error of an audio sink: the sound server failed it, and the kept pipelines' sinks hold
// the failed connection to it, which no new sink could get past (PipelineKeeper::letGoAll).
void letGoAllIfTheServerFailed(const PipelineError& error, PipelineKeeper* keeper)
{
    if (error.fromAudioSink && keeper != nullptr)
        keeper->letGoAll(letGoGrace);
}

// Makes `pipeline` play `source`, from READY or NULL. A playbin is kept to the file; the
// MIDI pipeline is made of fixed elements that play bytes checked already.
std::shared_ptr<Guard> setUp(GstElement* pipeline, PipelineKeeper::Kind kind,
    const MediumSource& source, const std::shared_ptr<PipelineEvents>& events)
{
    if (kind == PipelineKeeper::Kind::Midi) {
        setMidiToPlay(pipeline, source.midi);
        return nullptr;
    }
    std::shared_ptr<Guard> guard = guardMedium(pipeline, events, "filesrc");
    gchar* uri = gst_filename_to_uri(QFile::encodeName(source.path).constData(), nullptr);
    g_object_set(pipeline, "flags", playAudio | playVideo | deinterlace, "uri", uri, nullptr);
    g_free(uri);
    return guard;
}
} // namespace

struct PlaybinMedium::Opening
{
    const MediumSource& source;
    const MediumBounds& bounds;
    const Budget& budget;
    PipelineKeeper::Kind kind;
    const std::shared_ptr<PipelineKeeper>& keeper;
};

MediaControl::OpenResult PlaybinMedium::open(const MediumSource& source, const MediumBounds& bounds,
    const std::shared_ptr<PipelineKeeper>& keeper)
{
    const Budget budget(bounds.open);
    const PipelineKeeper::Kind kind
        = source.midi.isEmpty() ? PipelineKeeper::Kind::File : PipelineKeeper::Kind::Midi;
    const Opening opening { source, bounds, budget, kind, keeper };
    if (keeper) {
        // One being prepared at the engine's start is ready within tens of milliseconds;
        // making another meanwhile would only compete with it.
        if (GstElement* kept = keeper->take(kind, source.soundfont, budget.left() / 4)) {
            MediaControl::OpenResult opened = openOn(kept, opening);
            if (opened.device || budget.left() == 0ms)
                return opened;
        }
    }
    GstElement* pipeline = kind == PipelineKeeper::Kind::File ? makeFilePipeline()
                                                              : makeMidiPipeline(source.soundfont);
    if (pipeline == nullptr)
        return { nullptr, gstErrorText(GST_CORE_ERROR, GST_CORE_ERROR_MISSING_PLUGIN) };
    return openOn(pipeline, opening);
}

MediaControl::OpenResult PlaybinMedium::openOn(GstElement* pipeline, const Opening& opening)
{
    const Budget& budget = opening.budget;
    std::shared_ptr<PipelineEvents> events = PipelineEvents::attachTo(pipeline);
    const std::shared_ptr<Guard> guard = setUp(pipeline, opening.kind, opening.source, events);
    auto thread = std::make_unique<JobThread>();
    const auto fail = [&](const QString& text) -> MediaControl::OpenResult {
        tearDown(pipeline, guard, *thread, std::max(budget.left(), letGoGrace));
        return { nullptr, text };
    };

    const std::optional<GstStateChangeReturn> outcome = thread->call(
        [pipeline, events, bound = budget.left()] {
            return settle(pipeline, GST_STATE_PAUSED, bound, *events);
        },
        budget.left() + jobMargin);
    std::optional<PipelineError> error = events->firstError();
    if (!outcome || error || !standsReady(*outcome)) {
        if (outcome == GST_STATE_CHANGE_FAILURE && !error)
            error = events->waitForFirstError(std::min(errorGrace, budget.left()));
        if (error) {
            letGoAllIfTheServerFailed(*error, opening.keeper.get());
            return fail(error->message);
        }
        return fail(!outcome || *outcome == GST_STATE_CHANGE_ASYNC ? notReadyText() : QString());
    }

    const bool midi = opening.kind == PipelineKeeper::Kind::Midi;
    qint64 lengthMs = durationMs(pipeline);
    if (lengthMs < 0 && !midi)
        lengthMs = scanLengthMs(opening.source.path, budget.left()).value_or(-1);
    gint audioStreams = midi ? 1 : 0;
    gint videoStreams = 0;
    if (!midi)
        g_object_get(pipeline, "n-audio", &audioStreams, "n-video", &videoStreams, nullptr);
    // A picture alone would stand on the screen for good: no sound ends it, no length tells
    // the player when to move on.
    if (audioStreams == 0 && lengthMs <= 0)
        return fail(refusalText(Refusal::NoSound));

    return { std::unique_ptr<MediaDevice>(new PlaybinMedium(pipeline, std::move(events), guard,
                 std::move(thread), lengthMs, videoStreams > 0, opening)),
        {} };
}

PlaybinMedium::PlaybinMedium(GstElement* pipeline, std::shared_ptr<PipelineEvents> events,
    std::shared_ptr<Guard> guard, std::unique_ptr<JobThread> thread, qint64 lengthMs, bool video,
    const Opening& opening)
    : m_pipeline(pipeline)
    , m_events(std::move(events))
    , m_guard(std::move(guard))
    , m_keeper(opening.keeper)
    , m_kind(opening.kind)
    , m_soundfont(opening.source.soundfont)
    , m_thread(std::move(thread))
    , m_latch(lengthMs)
    , m_hasVideo(video)
    , m_bounds(opening.bounds)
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
    if (const std::optional<PipelineError> error = m_events->firstError()) {
        // The position read before the error is where the medium stood; the pipeline's
        // clock may run on without it.
        m_latch.breakOff(m_lastRawMs);
        m_brokenOff = true;
        m_motion = Motion::Stopped;
        letGoAllIfTheServerFailed(*error, m_keeper.get());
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
    const std::optional<GstStateChangeReturn> outcome = m_thread->call(
        [pipeline = m_pipeline, events = m_events, state, bound = wait ? m_bounds.change : 0ms] {
            return settle(pipeline, state, bound, *events);
        },
        m_bounds.change + jobMargin);
    return outcome && *outcome != GST_STATE_CHANGE_FAILURE
        && (!wait || *outcome != GST_STATE_CHANGE_ASYNC);
}

qint64 PlaybinMedium::lengthMs()
{
    catchUp();
    if (m_pipeline == nullptr)
        return 0;
    // A file that grew while it plays goes on past the length it had: once the position
    // has reached that length, a length the pipeline tells that is clearly longer counts.
    // The estimate for an MP3 without a header wavers around its real end by some tens of
    // milliseconds as it plays, and the length found at open was exact: that does not.
    // Only the length grows here, so a position read after it stays below it.
    if (!m_latch.atEnd() && m_lastRawMs >= m_latch.lengthMs() - 1) {
        const qint64 toldMs = durationMs(m_pipeline);
        if (toldMs > m_latch.lengthMs() + grownFileMargin.count())
            m_latch.extendTo(toldMs);
    }
    return m_latch.lengthMs();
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
    const std::optional<bool> atStart = m_thread->call(
        [pipeline = m_pipeline, events = m_events, bound = m_bounds.change / 2,
            ended = m_latch.atEnd()] {
            if (ended) {
                // After an end of stream, a flushing seek now and then left the audio sink
                // holding a full buffer that the sound server never took, the position
                // standing still a few hundred milliseconds in; from READY the sink's stream
                // is made anew and the source starts over, as for a medium just opened.
                if (gst_element_set_state(pipeline, GST_STATE_READY) == GST_STATE_CHANGE_FAILURE)
                    return false;
                events->forgetEndOfStream();
                return standsReady(settle(pipeline, GST_STATE_PAUSED, bound, *events));
            }
            if (!standsReady(settle(pipeline, GST_STATE_PAUSED, bound, *events)))
                return false;
            const auto flags = GstSeekFlags(GST_SEEK_FLAG_FLUSH | GST_SEEK_FLAG_ACCURATE);
            if (!gst_element_seek_simple(pipeline, GST_FORMAT_TIME, flags, 0))
                return false;
            // The flushing seek prerolls the pipeline again, and clears an end of stream.
            if (gst_element_get_state(pipeline, nullptr, nullptr, nanoseconds(bound))
                == GST_STATE_CHANGE_FAILURE)
                return false;
            events->forgetEndOfStream();
            return true;
        },
        m_bounds.change + jobMargin);
    if (!atStart.value_or(false))
        return false;
    m_latch.rewind();
    m_motion = Motion::Stopped;
    m_lastRawMs = 0;
    return true;
}

bool PlaybinMedium::restart()
{
    const std::optional<bool> ready = m_thread->call(
        [pipeline = m_pipeline, events = m_events, bound = m_bounds.open] {
            // Only a pipeline brought down lets go of what failed: its sink connects anew to
            // a sound server that came back, its source opens the file anew.
            if (gst_element_set_state(pipeline, GST_STATE_NULL) == GST_STATE_CHANGE_FAILURE)
                return false;
            events->forgetAll();
            return standsReady(settle(pipeline, GST_STATE_PAUSED, bound, *events))
                && !events->firstError();
        },
        m_bounds.open + jobMargin);
    if (!ready.value_or(false))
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
    // to it, on the job thread: the sink takes its stream lock and talks to the display,
    // either of which a wedged stream may hold up. A new sink asks while it prerolls.
    if (!m_showsPictures) {
        showPictures();
        return;
    }
    m_thread->run(
        [pipeline = m_pipeline, window] {
            gst_video_overlay_set_window_handle(GST_VIDEO_OVERLAY(pipeline), window);
        },
        m_bounds.change + jobMargin);
}

bool PlaybinMedium::showPictures()
{
    if (!m_hasVideo || m_showsPictures)
        return true;
    m_showsPictures = true;
    const std::optional<bool> ready = m_thread->call(
        [pipeline = m_pipeline, events = m_events, bound = m_bounds.open] {
            GstElement* sink = makeVideoSink();
            if (sink == nullptr)
                return true;
            // playbin hands a new sink only to the streams it sets up anew. They start from
            // the beginning, where a medium that has not played yet stands.
            if (gst_element_set_state(pipeline, GST_STATE_READY) == GST_STATE_CHANGE_FAILURE) {
                gst_object_unref(gst_object_ref_sink(sink));
                return false;
            }
            g_object_set(pipeline, "video-sink", sink, nullptr);
            return standsReady(settle(pipeline, GST_STATE_PAUSED, bound, *events));
        },
        m_bounds.open + jobMargin);
    return ready.value_or(false);
}

bool PlaybinMedium::close()
{
    if (m_pipeline == nullptr)
        return true;
    GstElement* pipeline = std::exchange(m_pipeline, nullptr);
    // Given back only clean: a pipeline that failed or broke off may hold what made it fail,
    // and one that showed pictures holds a sink on the display.
    if (m_keeper && !m_brokenOff && !m_showsPictures && !m_events->firstError()) {
        // The sound stops as the job runs, at once; the next medium does not wait for the rest.
        m_keeper->giveBack(m_kind, pipeline, m_soundfont, *m_thread,
            [pipeline, guard = m_guard, events = m_events,
                midi = m_kind == PipelineKeeper::Kind::Midi] {
                const bool down
                    = gst_element_set_state(pipeline, GST_STATE_READY) == GST_STATE_CHANGE_SUCCESS;
                unguardMedium(pipeline, guard);
                if (!down || events->firstError())
                    return false;
                if (midi)
                    setMidiToPlay(pipeline, {});
                return true;
            });
        m_thread.reset();
        return true;
    }
    tearDown(pipeline, m_guard, *m_thread, m_bounds.change);
    m_thread.reset();
    return true;
}

} // namespace platform::gst
