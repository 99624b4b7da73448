/*
 * Rewrites the format announced to an audio sink: a probe on its input pad watches downstream
 * events, and caps for one channel placed at the front centre are replaced by a copy without the
 * channel mask. Other events and formats pass unchanged.
 */
#include "CentreChannel.h"

namespace platform::gst {
namespace {

// GStreamer's channel mask of the front centre position alone.
constexpr guint64 frontCentreOnly = 1u << 2;

bool isCentreChannelAlone(const GstStructure* format)
{
    gint channels = 0;
    guint64 mask = 0;
    // A single channel without a mask fails the second test and is left as it is.
    return gst_structure_get_int(format, "channels", &channels) && channels == 1
        && gst_structure_get(format, "channel-mask", GST_TYPE_BITMASK, &mask, nullptr)
        && mask == frontCentreOnly;
}

GstPadProbeReturn announceAsMono(GstPad*, GstPadProbeInfo* info, gpointer)
{
    GstEvent* event = GST_PAD_PROBE_INFO_EVENT(info);
    if (GST_EVENT_TYPE(event) != GST_EVENT_CAPS)
        return GST_PAD_PROBE_OK;
    GstCaps* caps = nullptr;
    gst_event_parse_caps(event, &caps);
    if (gst_caps_get_size(caps) != 1 || !isCentreChannelAlone(gst_caps_get_structure(caps, 0)))
        return GST_PAD_PROBE_OK;
    // Without a channel mask a single channel is mono.
    GstCaps* mono = gst_caps_copy(caps);
    gst_structure_remove_field(gst_caps_get_structure(mono, 0), "channel-mask");
    GST_PAD_PROBE_INFO_DATA(info) = gst_event_new_caps(mono);
    gst_caps_unref(mono);
    // The probe replaced the event, so it must release the old one; caps was borrowed from it and
    // is not used after this.
    gst_event_unref(event);
    return GST_PAD_PROBE_OK;
}

} // namespace

void playCentreChannelAsMono(GstElement* audioSink)
{
    GstPad* input = gst_element_get_static_pad(audioSink, "sink");
    if (input == nullptr)
        return;
    gst_pad_add_probe(input, GST_PAD_PROBE_TYPE_EVENT_DOWNSTREAM, announceAsMono, nullptr, nullptr);
    gst_object_unref(input);
}

} // namespace platform::gst
