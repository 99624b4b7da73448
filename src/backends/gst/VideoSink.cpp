/*
 * Makes one sink that discards pictures and one that draws them, the latter from the first factory
 * whose trial sink reaches READY.
 */
#include "VideoSink.h"

#include <QByteArray>
#include <QtGlobal>

namespace platform::gst {
namespace {
bool opensOnDisplay(const char* factory)
{
    GstElement* sink = gst_element_factory_make(factory, nullptr);
    if (sink == nullptr)
        return false;
    gst_object_ref_sink(sink);
    const bool opens = gst_element_set_state(sink, GST_STATE_READY) == GST_STATE_CHANGE_SUCCESS;
    // Needed even when READY failed: an element must be in NULL before its last reference goes.
    gst_element_set_state(sink, GST_STATE_NULL);
    gst_object_unref(sink);
    return opens;
}

// Probed once: a display keeps its extensions for the life of the process.
const char* videoSinkFactory()
{
    // A null result is kept too: if no candidate opens at the first call, later calls return null
    // without probing again.
    static const char* const factory = []() -> const char* {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            return nullptr;
        for (const char* candidate : { "xvimagesink", "ximagesink" }) {
            if (opensOnDisplay(candidate))
                return candidate;
        }
        return nullptr;
    }();
    return factory;
}
} // namespace

GstElement* makeHiddenVideoSink()
{
    GstElement* sink = gst_element_factory_make("fakesink", nullptr);
    // By default fakesink does not sync, and would take pictures as fast as they arrive.
    g_object_set(sink, "sync", TRUE, nullptr);
    return sink;
}

GstElement* makeVideoSink()
{
    const char* factory = videoSinkFactory();
    return factory != nullptr ? gst_element_factory_make(factory, nullptr) : nullptr;
}

} // namespace platform::gst
