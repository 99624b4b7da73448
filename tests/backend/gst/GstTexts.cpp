/*
 * Fetches GStreamer's own error texts as QStrings; the C string that gst_error_get_message
 * allocates is freed once converted.
 */
#include "GstTexts.h"

#include <gst/gst.h>

namespace test {

QString gstText(GQuark domain, int code)
{
    gchar* text = gst_error_get_message(domain, code);
    const QString message = QString::fromUtf8(text);
    g_free(text);
    return message;
}

QString flowErrorText()
{
    return QString::fromUtf8(g_dgettext("gstreamer-1.0", "Internal data stream error."));
}

} // namespace test
