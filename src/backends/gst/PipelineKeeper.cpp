#include "PipelineKeeper.h"

#include "CentreChannel.h"
#include "JobThread.h"
#include "VideoSink.h"

#include <condition_variable>
#include <mutex>
#include <utility>

namespace platform::gst {
namespace {
using namespace std::chrono_literals;
} // namespace

struct PipelineKeeper::Shared
{
    std::mutex mutex;
    std::condition_variable prepared;
    GstElement* kept = nullptr;
    bool preparing = false;

    // Last of all, after a preparation that was still running when the keeper went.
    ~Shared()
    {
        if (kept != nullptr)
            letGo(kept);
    }

    // Keeps `pipeline`; hands it back to go down when one is kept already.
    GstElement* store(GstElement* pipeline)
    {
        const std::lock_guard lock(mutex);
        if (kept != nullptr)
            return pipeline;
        kept = pipeline;
        return nullptr;
    }
};

PipelineKeeper::PipelineKeeper()
    : m_shared(std::make_shared<Shared>())
{ }

PipelineKeeper::~PipelineKeeper() = default;

void PipelineKeeper::prepare()
{
    if (!m_preparer)
        m_preparer = std::make_unique<JobThread>();
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->preparing = true;
    }
    // Nobody waits here: the job runs while the process goes on, and an open that wants the
    // pipeline waits for it in take().
    m_preparer->finish(
        [shared = m_shared] {
            GstElement* pipeline = makeFilePipeline();
            if (pipeline != nullptr
                && gst_element_set_state(pipeline, GST_STATE_READY) != GST_STATE_CHANGE_SUCCESS)
                letGo(std::exchange(pipeline, nullptr));
            if (GstElement* surplus = pipeline != nullptr ? shared->store(pipeline) : nullptr)
                letGo(surplus);
            const std::lock_guard lock(shared->mutex);
            shared->preparing = false;
            shared->prepared.notify_all();
        },
        0ms);
}

GstElement* PipelineKeeper::take(std::chrono::milliseconds bound)
{
    std::unique_lock lock(m_shared->mutex);
    m_shared->prepared.wait_for(lock, bound, [this] { return !m_shared->preparing; });
    return std::exchange(m_shared->kept, nullptr);
}

void PipelineKeeper::keep(GstElement* pipeline)
{
    if (GstElement* surplus = m_shared->store(pipeline))
        letGo(surplus);
}

GstElement* makeFilePipeline()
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
    playCentreChannelAsMono(audioSink);
    // Pictures go nowhere until they are to be shown (PlaybinMedium::showPictures): a
    // display's sink given up front holds up every open by some 70 ms, audio files' too,
    // and without a sink of its own playbin tries every video sink for a stream with
    // pictures (a second in the KMS sink when there is no such device).
    g_object_set(playbin, "audio-sink", audioSink, "video-sink", makeHiddenVideoSink(), nullptr);
    return playbin;
}

void letGo(GstElement* pipeline)
{
    // Destroying the job thread does not wait: the job runs, then the thread ends.
    JobThread reaper;
    reaper.finish(
        [pipeline] {
            gst_element_set_state(pipeline, GST_STATE_NULL);
            gst_object_unref(pipeline);
        },
        0ms);
}

} // namespace platform::gst
