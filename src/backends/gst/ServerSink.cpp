#include "ServerSink.h"

namespace platform::gst {
namespace {

// The sink's plain PCM formats, taken from its pad's template: what the server takes.
GstCaps* pcmFormatsOf(GstPad* sinkInput)
{
    GstCaps* offered = gst_pad_get_pad_template_caps(sinkInput);
    GstCaps* pcm = gst_caps_new_empty();
    for (guint index = 0; index < gst_caps_get_size(offered); ++index) {
        const GstStructure* format = gst_caps_get_structure(offered, index);
        if (gst_structure_has_name(format, "audio/x-raw"))
            gst_caps_append_structure(pcm, gst_structure_copy(format));
    }
    gst_caps_unref(offered);
    return pcm;
}

// Whether `caps` names plain PCM alone, as the converters in front of the sink ask.
bool asksForPcmAlone(const GstCaps* caps)
{
    if (caps == nullptr || gst_caps_is_any(caps) || gst_caps_is_empty(caps))
        return false;
    for (guint index = 0; index < gst_caps_get_size(caps); ++index) {
        if (!gst_structure_has_name(gst_caps_get_structure(caps, index), "audio/x-raw"))
            return false;
    }
    return true;
}

gboolean answerPcmFormats(GstPad* input, GstObject* parent, GstQuery* query)
{
    auto* pcm = static_cast<GstCaps*>(input->querydata);
    if (GST_QUERY_TYPE(query) == GST_QUERY_ACCEPT_CAPS) {
        GstCaps* asked = nullptr;
        gst_query_parse_accept_caps(query, &asked);
        if (gst_caps_is_subset(asked, pcm)) {
            gst_query_set_accept_caps_result(query, TRUE);
            return TRUE;
        }
    } else if (GST_QUERY_TYPE(query) == GST_QUERY_CAPS) {
        // The sink offers its PCM formats whatever the server's sink, which also takes
        // every PCM format; a question about coded formats (for passthrough) goes to it.
        GstCaps* filter = nullptr;
        gst_query_parse_caps(query, &filter);
        if (asksForPcmAlone(filter)) {
            GstCaps* offered = gst_caps_intersect_full(filter, pcm, GST_CAPS_INTERSECT_FIRST);
            gst_query_set_caps_result(query, offered);
            gst_caps_unref(offered);
            return TRUE;
        }
    }
    return gst_pad_query_default(input, parent, query);
}

} // namespace

GstElement* makeServerSink()
{
    GstElement* sink = gst_element_factory_make("pulsesink", nullptr);
    if (sink == nullptr)
        return nullptr;
    GstElement* bin = gst_bin_new(nullptr);
    gst_bin_add(GST_BIN(bin), sink);
    GstPad* sinkInput = gst_element_get_static_pad(sink, "sink");
    GstPad* input = gst_ghost_pad_new("sink", sinkInput);
    GstCaps* pcm = pcmFormatsOf(sinkInput);
    gst_object_unref(sinkInput);
    // The formats live as long as the pad that answers with them.
    gst_pad_set_query_function_full(
        input, answerPcmFormats, pcm, reinterpret_cast<GDestroyNotify>(gst_caps_unref));
    gst_element_add_pad(bin, input);
    return bin;
}

} // namespace platform::gst
