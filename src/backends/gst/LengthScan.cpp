#include "LengthScan.h"

#include "JobThread.h"
#include "MediumGuard.h"

#include <QFile>

#include <gst/gst.h>

#include <memory>

namespace platform::gst {
namespace {
void linkToNewSink(GstElement*, GstPad* pad, gpointer pipeline)
{
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    g_object_set(sink, "sync", FALSE, nullptr);
    gst_bin_add(GST_BIN(pipeline), sink);
    GstPad* sinkPad = gst_element_get_static_pad(sink, "sink");
    gst_pad_link(pad, sinkPad);
    gst_object_unref(sinkPad);
    gst_element_sync_state_with_parent(sink);
}

// What parsebin's autoplug-select signal returns (its enum is not in a public header).
enum AutoplugSelect { Try = 0, Skip = 2 };

// An adaptive demultiplexer made for a manifest and refused by the guard then never ends
// its own thread, so its pipeline never goes down and the scan's job thread waits on it for
// good (measured: two threads left per HLS or DASH file). The parsers make none at all; the
// guard still refuses the manifest's stream by its type.
int skipReferenceFollowers(GstElement*, GstPad*, GstCaps*, GstElementFactory* factory, gpointer)
{
    return followsReferences(factory) ? Skip : Try;
}

std::optional<qint64> scan(const QByteArray& path, std::chrono::milliseconds bound)
{
    GstElement* pipeline = gst_pipeline_new(nullptr);
    GstElement* source = gst_element_factory_make("filesrc", nullptr);
    GstElement* parsers = gst_element_factory_make("parsebin", nullptr);
    if (pipeline == nullptr || source == nullptr || parsers == nullptr)
        return std::nullopt;
    g_object_set(source, "location", path.constData(), nullptr);
    gst_bin_add_many(GST_BIN(pipeline), source, parsers, nullptr);
    gst_element_link(source, parsers);
    g_signal_connect(parsers, "pad-added", G_CALLBACK(linkToNewSink), pipeline);
    g_signal_connect(parsers, "autoplug-select", G_CALLBACK(skipReferenceFollowers), nullptr);
    // The parsers pick their elements as playbin's decoders do, and are kept to the file
    // alike; a refusal is posted as an error, which ends the scan.
    const std::shared_ptr<Guard> guard
        = guardMedium(pipeline, std::make_shared<PipelineEvents>(), "filesrc");

    std::optional<qint64> lengthMs;
    gst_element_set_state(pipeline, GST_STATE_PLAYING);
    GstBus* bus = gst_element_get_bus(pipeline);
    GstMessage* last = gst_bus_timed_pop_filtered(bus, std::chrono::nanoseconds(bound).count(),
        GstMessageType(GST_MESSAGE_EOS | GST_MESSAGE_ERROR));
    gint64 endNs = -1;
    if (last != nullptr && GST_MESSAGE_TYPE(last) == GST_MESSAGE_EOS
        && gst_element_query_position(pipeline, GST_FORMAT_TIME, &endNs) && endNs >= 0)
        lengthMs = endNs / GST_MSECOND;
    if (last != nullptr)
        gst_message_unref(last);
    gst_object_unref(bus);
    gst_element_set_state(pipeline, GST_STATE_NULL);
    unguardMedium(pipeline, guard);
    gst_object_unref(pipeline);
    return lengthMs;
}
} // namespace

std::optional<qint64> scanLengthMs(const QString& path, std::chrono::milliseconds bound)
{
    JobThread thread;
    return thread
        .call([location = QFile::encodeName(path), bound] { return scan(location, bound); },
            bound + std::chrono::milliseconds(200))
        .value_or(std::nullopt);
}

} // namespace platform::gst
