#include "PipelineKeeper.h"

#include "CentreChannel.h"
#include "JobThread.h"
#include "MidiFeed.h"
#include "ServerSink.h"
#include "SystemClock.h"
#include "VideoSink.h"

#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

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

// How many pipelines of `kind` are kept: one sound font's synthesizer, two file playbins.
std::size_t keptOf(PipelineKeeper::Kind kind)
{
    return kind == PipelineKeeper::Kind::File ? 2 : 1;
}

// Brings `pipeline` down to NULL and releases it, on the calling thread.
void bringDown(GstElement* pipeline)
{
    gst_element_set_state(pipeline, GST_STATE_NULL);
    gst_object_unref(pipeline);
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
// The file pipeline's audio sink: the sound server's own when the server answers now. playbin
// takes its audio sink down between media, and the automatic sink then looks for a device
// anew at every open, some 1.5 ms of each. Without a server, the automatic sink, which plays
// into nothing; a pipeline made with the server's sink that meets no server at an open is let
// go by that open (PlaybinMedium::open), and the next one made gets the automatic sink.
GstElement* makeFileAudioSink()
{
    if (GstElement* serverSink = makeServerSink()) {
        const bool answers
            = gst_element_set_state(serverSink, GST_STATE_READY) == GST_STATE_CHANGE_SUCCESS;
        gst_element_set_state(serverSink, GST_STATE_NULL);
        if (answers)
            return serverSink;
        gst_object_unref(gst_object_ref_sink(serverSink));
    }
    return gst_element_factory_make("autoaudiosink", nullptr);
}
} // namespace

struct PipelineKeeper::Shared
{
    std::mutex mutex;
    std::condition_variable settled;
    std::vector<GstElement*> kept[kinds];
    QString keptSoundfont; // what the kept MIDI pipeline's synthesizer loaded
    int coming[kinds] = {}; // preparations and give-backs still running

    // Last of all, after a preparation or a give-back that was still running when the
    // keeper went.
    ~Shared()
    {
        for (const std::vector<GstElement*>& pipelines : kept) {
            for (GstElement* pipeline : pipelines)
                letGo(pipeline);
        }
    }

    void expect(Kind kind)
    {
        const std::lock_guard lock(mutex);
        ++coming[slotOf(kind)];
    }

    // Keeps `pipeline`, which was expected, or lets it go when enough of its kind are kept.
    void arrive(Kind kind, GstElement* pipeline, const QString& soundfont)
    {
        const std::size_t slot = slotOf(kind);
        GstElement* surplus = pipeline;
        {
            const std::lock_guard lock(mutex);
            // A MIDI pipeline that found no sound server stays silent while kept.
            const bool silent
                = kind == Kind::Midi && pipeline != nullptr && playsIntoNothing(pipeline);
            if (pipeline != nullptr && !silent && kept[slot].size() < keptOf(kind)) {
                kept[slot].push_back(pipeline);
                if (kind == Kind::Midi)
                    keptSoundfont = soundfont;
                surplus = nullptr;
            }
            --coming[slot];
            settled.notify_all();
        }
        if (surplus != nullptr)
            letGo(surplus);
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
    m_shared->expect(kind);
    // Nobody waits here: the job runs while the process goes on, and an open that wants its
    // pipeline waits for it in take().
    m_preparer->finish(
        [shared = m_shared, kind, soundfont, urgency] {
            // The preparer runs only preparations; once one has yielded, the rest do too.
            if (urgency == Urgency::Ahead)
                ::setpriority(PRIO_PROCESS, ::gettid(), aheadNiceness);
            shared->arrive(kind, readyPipeline(kind, soundfont), soundfont);
        },
        0ms);
}

GstElement* PipelineKeeper::take(
    Kind kind, const QString& soundfont, std::chrono::milliseconds bound)
{
    const std::size_t slot = slotOf(kind);
    std::unique_lock lock(m_shared->mutex);
    m_shared->settled.wait_for(
        lock, bound, [&] { return !m_shared->kept[slot].empty() || m_shared->coming[slot] == 0; });
    if (m_shared->kept[slot].empty())
        return nullptr;
    GstElement* pipeline = m_shared->kept[slot].back();
    m_shared->kept[slot].pop_back();
    if (kind == Kind::Midi && m_shared->keptSoundfont != soundfont) {
        // Its synthesizer holds another sound font than the one this medium is to play with.
        letGo(pipeline);
        return nullptr;
    }
    return pipeline;
}

void PipelineKeeper::letGoAll(std::chrono::milliseconds bound)
{
    std::vector<GstElement*> kept;
    {
        const std::lock_guard lock(m_shared->mutex);
        for (std::vector<GstElement*>& pipelines : m_shared->kept) {
            kept.insert(kept.end(), pipelines.begin(), pipelines.end());
            pipelines.clear();
        }
    }
    if (kept.empty())
        return;
    JobThread reaper;
    reaper.finish(
        [kept] {
            for (GstElement* pipeline : kept)
                bringDown(pipeline);
        },
        bound);
}

void PipelineKeeper::giveBack(Kind kind, GstElement* pipeline, const QString& soundfont,
    JobThread& thread, std::function<bool()> tidy)
{
    m_shared->expect(kind);
    thread.finish(
        [shared = m_shared, kind, pipeline, soundfont, tidy = std::move(tidy)] {
            if (tidy()) {
                shared->arrive(kind, pipeline, soundfont);
                return;
            }
            bringDown(pipeline);
            shared->arrive(kind, nullptr, soundfont);
        },
        0ms);
}

GstElement* makeFilePipeline()
{
    GstElement* playbin = gst_element_factory_make("playbin", nullptr);
    GstElement* audioSink = makeFileAudioSink();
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
    runOnSystemClock(playbin);
    return playbin;
}

void letGo(GstElement* pipeline)
{
    // Destroying the job thread does not wait: the job runs, then the thread ends.
    JobThread reaper;
    reaper.finish([pipeline] { bringDown(pipeline); }, 0ms);
}

} // namespace platform::gst
