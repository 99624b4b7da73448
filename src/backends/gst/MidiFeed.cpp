#include "MidiFeed.h"

#include "SystemClock.h"

#include "platform/MidiStream.h"

#include <QFile>

#include <gst/app/gstappsrc.h>

#include <mutex>
#include <utility>

namespace platform::gst {
namespace {
constexpr char skippedChunk[] = "Xpad\0\0\0\0";
constexpr char feedKey[] = "ezgivar-midi-feed";
constexpr char silentKey[] = "ezgivar-midi-silent";

// The bytes of the medium that plays, read on the source's streaming thread.
struct Feed
{
    GstElement* source = nullptr; // the pipeline's, which outlives the feed's last use
    std::mutex mutex;
    QByteArray bytes;
};

// Called on the source's streaming thread each time it starts anew (from READY, or after
// the pipeline was brought down): the whole file, then its end.
void pushFile(GstAppSrc* source, guint, gpointer data)
{
    QByteArray bytes;
    {
        Feed& feed = *static_cast<Feed*>(data);
        const std::lock_guard lock(feed.mutex);
        bytes = feed.bytes;
    }
    if (!bytes.isEmpty())
        gst_app_src_push_buffer(
            source, gst_buffer_new_memdup(bytes.constData(), gsize(bytes.size())));
    gst_app_src_end_of_stream(source);
}

// Called for every element added at any depth: the sink the automatic audio sink picks,
// again each time it looks anew (from NULL).
void setUpSink(GstBin* pipeline, GstBin*, GstElement* element, gpointer)
{
    GstElementFactory* factory = gst_element_get_factory(element);
    if (factory == nullptr)
        return;
    const QByteArrayView name(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)));
    // The fake sink is its fallback when no device answers: no sound server, no sound card.
    const bool silent = name == "fakesink";
    g_object_set_data(G_OBJECT(pipeline), silentKey, silent ? GINT_TO_POINTER(1) : nullptr);
    if (name != "pulsesink")
        return;
    // The role keys the synthesizer's stored volume on every sound server.
    GstStructure* properties = gst_structure_new(
        "properties", "media.role", G_TYPE_STRING, platform::MidiStreamRole, nullptr);
    g_object_set(element, "stream-properties", properties, nullptr);
    gst_structure_free(properties);
}
} // namespace

QByteArray bytesToFeed(const QByteArray& smf)
{
    return smf + QByteArray(skippedChunk, sizeof skippedChunk - 1);
}

GstElement* makeMidiPipeline(const QString& soundfont)
{
    GstElement* pipeline = gst_pipeline_new(nullptr);
    GstElement* source = gst_element_factory_make("appsrc", nullptr);
    GstElement* parser = gst_element_factory_make("midiparse", nullptr);
    GstElement* synthesizer = gst_element_factory_make("fluiddec", nullptr);
    GstElement* converter = gst_element_factory_make("audioconvert", nullptr);
    GstElement* resampler = gst_element_factory_make("audioresample", nullptr);
    GstElement* sink = gst_element_factory_make("autoaudiosink", nullptr);
    GstElement* const elements[] = { source, parser, synthesizer, converter, resampler, sink };
    bool complete = pipeline != nullptr;
    for (GstElement* element : elements)
        complete = complete && element != nullptr;
    if (!complete) {
        for (GstElement* element : elements) {
            if (element != nullptr)
                gst_object_unref(gst_object_ref_sink(element));
        }
        if (pipeline != nullptr)
            gst_object_unref(gst_object_ref_sink(pipeline));
        return nullptr;
    }
    gst_object_ref_sink(pipeline);
    gst_bin_add_many(
        GST_BIN(pipeline), source, parser, synthesizer, converter, resampler, sink, nullptr);
    gst_element_link_many(source, parser, synthesizer, converter, resampler, sink, nullptr);
    runOnSystemClock(pipeline);

    GstCaps* caps = gst_caps_new_empty_simple("audio/midi");
    g_object_set(source, "caps", caps, "format", GST_FORMAT_BYTES, nullptr);
    gst_caps_unref(caps);
    g_object_set(synthesizer, "soundfont", QFile::encodeName(soundfont).constData(), nullptr);
    auto* feed = new Feed;
    feed->source = source;
    g_object_set_data_full(
        G_OBJECT(pipeline), feedKey, feed, [](gpointer held) { delete static_cast<Feed*>(held); });
    g_signal_connect(source, "need-data", G_CALLBACK(pushFile), feed);
    g_signal_connect(pipeline, "deep-element-added", G_CALLBACK(setUpSink), nullptr);
    return pipeline;
}

void setMidiToPlay(GstElement* pipeline, const QByteArray& smf)
{
    Feed& feed = *static_cast<Feed*>(g_object_get_data(G_OBJECT(pipeline), feedKey));
    QByteArray bytes = smf.isEmpty() ? QByteArray() : bytesToFeed(smf);
    // The parser reads the whole file before it plays; the size tells it where that ends.
    g_object_set(feed.source, "size", gint64(bytes.isEmpty() ? -1 : bytes.size()), nullptr);
    const std::lock_guard lock(feed.mutex);
    feed.bytes = std::move(bytes);
}

bool playsIntoNothing(GstElement* pipeline)
{
    return g_object_get_data(G_OBJECT(pipeline), silentKey) != nullptr;
}

} // namespace platform::gst
