#include "PipelineEvents.h"

#include <gst/video/videooverlay.h>

#include <cstring>

namespace platform::gst {

std::shared_ptr<PipelineEvents> PipelineEvents::attachTo(GstElement* pipeline)
{
    auto events = std::make_shared<PipelineEvents>();
    GstBus* bus = gst_element_get_bus(pipeline);
    // A pipeline kept from an earlier medium still reports to that one's events: they let go
    // of the bus here, and what it posts from now on is this medium's alone.
    gst_bus_set_sync_handler(bus, nullptr, nullptr, nullptr);
    gst_bus_set_sync_handler(bus, &PipelineEvents::onMessage,
        new std::shared_ptr<PipelineEvents>(events),
        [](gpointer held) { delete static_cast<std::shared_ptr<PipelineEvents>*>(held); });
    gst_object_unref(bus);
    return events;
}

namespace {
bool isAudioSink(GstObject* object)
{
    if (!GST_IS_ELEMENT(object))
        return false;
    const gchar* klass
        = gst_element_class_get_metadata(GST_ELEMENT_GET_CLASS(object), GST_ELEMENT_METADATA_KLASS);
    return klass != nullptr && std::strstr(klass, "Sink") != nullptr
        && std::strstr(klass, "Audio") != nullptr;
}
} // namespace

GstBusSyncReply PipelineEvents::onMessage(GstBus*, GstMessage* message, gpointer events)
{
    (*static_cast<std::shared_ptr<PipelineEvents>*>(events))->take(message);
    gst_message_unref(message);
    return GST_BUS_DROP;
}

void PipelineEvents::take(GstMessage* message)
{
    switch (GST_MESSAGE_TYPE(message)) {
    case GST_MESSAGE_ERROR: {
        GError* error = nullptr;
        gst_message_parse_error(message, &error, nullptr);
        const std::lock_guard lock(m_mutex);
        if (!m_firstError)
            m_firstError = PipelineError { error->domain, error->code,
                QString::fromUtf8(error->message), isAudioSink(GST_MESSAGE_SRC(message)) };
        g_error_free(error);
        m_errorArrived.notify_all();
        break;
    }
    case GST_MESSAGE_EOS: {
        const std::lock_guard lock(m_mutex);
        m_endOfStream = true;
        break;
    }
    case GST_MESSAGE_ELEMENT:
        if (gst_is_video_overlay_prepare_window_handle_message(message)) {
            quintptr window = 0;
            {
                const std::lock_guard lock(m_mutex);
                window = m_videoWindow;
            }
            if (window != 0)
                gst_video_overlay_set_window_handle(
                    GST_VIDEO_OVERLAY(GST_MESSAGE_SRC(message)), window);
        }
        break;
    default:
        break;
    }
}

std::optional<PipelineError> PipelineEvents::firstError() const
{
    const std::lock_guard lock(m_mutex);
    return m_firstError;
}

void PipelineEvents::refuse(const PipelineError& reason)
{
    const std::lock_guard lock(m_mutex);
    if (m_refused)
        return;
    m_refused = true;
    m_firstError = reason;
    m_errorArrived.notify_all();
}

std::optional<PipelineError> PipelineEvents::waitForFirstError(
    std::chrono::milliseconds bound) const
{
    std::unique_lock lock(m_mutex);
    m_errorArrived.wait_for(lock, bound, [this] { return m_firstError.has_value(); });
    return m_firstError;
}

bool PipelineEvents::endOfStream() const
{
    const std::lock_guard lock(m_mutex);
    return m_endOfStream;
}

void PipelineEvents::forgetEndOfStream()
{
    const std::lock_guard lock(m_mutex);
    m_endOfStream = false;
}

void PipelineEvents::forgetAll()
{
    const std::lock_guard lock(m_mutex);
    m_firstError.reset();
    m_refused = false;
    m_endOfStream = false;
}

void PipelineEvents::setVideoWindow(quintptr window)
{
    const std::lock_guard lock(m_mutex);
    m_videoWindow = window;
}

} // namespace platform::gst
