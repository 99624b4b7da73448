#include "PipelineKeeper.h"

#include "CentreChannel.h"
#include "JobThread.h"
#include "MidiFeed.h"
#include "VideoSink.h"

#include <condition_variable>
#include <mutex>
#include <utility>

#include <sys/resource.h>
#include <unistd.h>

namespace platform::gst {
namespace {
using namespace std::chrono_literals;

constexpr std::size_t kinds = 2;
// A preparation made ahead yields to the medium playing: on two cores, the synthesizer's
// sound font loading beside the first file's open held that open up by some 30 ms.
constexpr int aheadNiceness = 10;

std::size_t slotOf(PipelineKeeper::Kind kind)
{
    return kind == PipelineKeeper::Kind::File ? 0 : 1;
}

// A pipeline made and brought to READY, or null when it cannot stand there.
GstElement* readyPipeline(PipelineKeeper::Kind kind, const QString& soundfont)
{
    GstElement* pipeline
        = kind == PipelineKeeper::Kind::File ? makeFilePipeline() : makeMidiPipeline(soundfont);
    if (pipeline == nullptr)
        return nullptr;
    if (gst_element_set_state(pipeline, GST_STATE_READY) != GST_STATE_CHANGE_SUCCESS) {
        letGo(pipeline);
        return nullptr;
    }
    return pipeline;
}
} // namespace

struct PipelineKeeper::Shared
{
    std::mutex mutex;
    std::condition_variable prepared;
    GstElement* kept[kinds] = {};
    QString keptSoundfont; // what the kept MIDI pipeline's synthesizer loaded
    bool preparing[kinds] = {};

    // Last of all, after a preparation that was still running when the keeper went.
    ~Shared()
    {
        for (GstElement* pipeline : kept) {
            if (pipeline != nullptr)
                letGo(pipeline);
        }
    }

    // Keeps `pipeline` in `slot`; hands it back to go down when one is kept there already.
    GstElement* store(std::size_t slot, GstElement* pipeline, const QString& soundfont)
    {
        const std::lock_guard lock(mutex);
        if (kept[slot] != nullptr)
            return pipeline;
        kept[slot] = pipeline;
        if (slot == slotOf(Kind::Midi))
            keptSoundfont = soundfont;
        return nullptr;
    }
};

PipelineKeeper::PipelineKeeper()
    : m_shared(std::make_shared<Shared>())
{ }

PipelineKeeper::~PipelineKeeper() = default;

void PipelineKeeper::prepare(Kind kind, const QString& soundfont, Urgency urgency)
{
    if (!m_preparer)
        m_preparer = std::make_unique<JobThread>();
    {
        const std::lock_guard lock(m_shared->mutex);
        m_shared->preparing[slotOf(kind)] = true;
    }
    // Nobody waits here: the job runs while the process goes on, and an open that wants its
    // pipeline waits for it in take().
    m_preparer->finish(
        [shared = m_shared, kind, soundfont, urgency] {
            // The preparer runs only preparations; once one has yielded, the rest do too.
            if (urgency == Urgency::Ahead)
                ::setpriority(PRIO_PROCESS, ::gettid(), aheadNiceness);
            GstElement* pipeline = readyPipeline(kind, soundfont);
            if (GstElement* surplus
                = pipeline != nullptr ? shared->store(slotOf(kind), pipeline, soundfont) : nullptr)
                letGo(surplus);
            const std::lock_guard lock(shared->mutex);
            shared->preparing[slotOf(kind)] = false;
            shared->prepared.notify_all();
        },
        0ms);
}

GstElement* PipelineKeeper::take(
    Kind kind, const QString& soundfont, std::chrono::milliseconds bound)
{
    const std::size_t slot = slotOf(kind);
    std::unique_lock lock(m_shared->mutex);
    m_shared->prepared.wait_for(lock, bound, [&] { return !m_shared->preparing[slot]; });
    GstElement* pipeline = std::exchange(m_shared->kept[slot], nullptr);
    if (pipeline != nullptr && kind == Kind::Midi && m_shared->keptSoundfont != soundfont) {
        // Its synthesizer holds another sound font than the one this medium is to play with.
        letGo(pipeline);
        return nullptr;
    }
    return pipeline;
}

void PipelineKeeper::keep(Kind kind, GstElement* pipeline, const QString& soundfont)
{
    if (GstElement* surplus = m_shared->store(slotOf(kind), pipeline, soundfont))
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
