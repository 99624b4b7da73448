#include "MidiFeed.h"

#include "platform/MidiStream.h"

#include <QFile>

#include <gst/app/gstappsrc.h>

namespace platform::gst {
namespace {
constexpr char skippedChunk[] = "Xpad\0\0\0\0";

struct Feed
{
    QByteArray smf;
    QByteArray soundfont;
};

// Called when the pipeline creates its source, before it starts.
void fillSource(GstElement*, GstElement* source, gpointer data)
{
    const Feed& feed = *static_cast<const Feed*>(data);
    GstCaps* caps = gst_caps_new_empty_simple("audio/midi");
    g_object_set(
        source, "caps", caps, "format", GST_FORMAT_BYTES, "size", gint64(feed.smf.size()), nullptr);
    gst_caps_unref(caps);
    GstAppSrc* appSource = GST_APP_SRC(source);
    gst_app_src_push_buffer(
        appSource, gst_buffer_new_memdup(feed.smf.constData(), gsize(feed.smf.size())));
    gst_app_src_end_of_stream(appSource);
}

// Called for every element the pipeline creates, on whichever thread creates it.
void setUpElement(GstElement*, GstElement* element, gpointer data)
{
    const Feed& feed = *static_cast<const Feed*>(data);
    GstElementFactory* factory = gst_element_get_factory(element);
    if (factory == nullptr)
        return;
    const QByteArrayView name(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)));
    if (name == "fluiddec") {
        g_object_set(element, "soundfont", feed.soundfont.constData(), nullptr);
    } else if (name == "pulsesink") {
        // The role keys the synthesizer's stored volume on every sound server.
        GstStructure* properties = gst_structure_new(
            "properties", "media.role", G_TYPE_STRING, platform::MidiStreamRole, nullptr);
        g_object_set(element, "stream-properties", properties, nullptr);
        gst_structure_free(properties);
    }
}

void forgetFeed(gpointer data, GClosure*)
{
    delete static_cast<Feed*>(data);
}
} // namespace

QByteArray bytesToFeed(const QByteArray& smf)
{
    return smf + QByteArray(skippedChunk, sizeof skippedChunk - 1);
}

void feedMidi(GstElement* playbin, const QByteArray& smf, const QString& soundfont)
{
    g_object_set(playbin, "uri", "appsrc://", nullptr);
    g_signal_connect_data(playbin, "source-setup", G_CALLBACK(fillSource),
        new Feed { bytesToFeed(smf), QFile::encodeName(soundfont) }, forgetFeed, GConnectFlags(0));
    g_signal_connect_data(playbin, "element-setup", G_CALLBACK(setUpElement),
        new Feed { {}, QFile::encodeName(soundfont) }, forgetFeed, GConnectFlags(0));
}

} // namespace platform::gst
