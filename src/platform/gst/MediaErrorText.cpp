/*
 * Supplies the texts for media that cannot be opened. Most are GStreamer's own messages, looked up
 * by error domain and code through gstErrorText().
 */
#include "MediaErrorText.h"

using namespace Qt::StringLiterals;

namespace platform::gst {
namespace {
// GStreamer's own catalogue; its elements' texts are looked up there.
constexpr char coreCatalogue[] = "gstreamer-1.0";
} // namespace

QString gstErrorText(GQuark domain, int code)
{
    // The caller owns this string; fromUtf8() copies it, so it can be freed before returning.
    gchar* text = gst_error_get_message(domain, code);
    QString message = QString::fromUtf8(text);
    g_free(text);
    return message;
}

QString missingFileText()
{
    return gstErrorText(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_NOT_FOUND);
}

QString folderText(const QString& path)
{
    // The text the file source gives when it is pointed at a folder.
    QString text = QString::fromUtf8(g_dgettext(coreCatalogue, "\"%s\" is a directory."));
    // Filled in by replacement because the translated text is data, not a checked format string.
    return text.replace(u"%s"_s, path);
}

QString unreadableFileText()
{
    return gstErrorText(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_OPEN_READ);
}

QString notReadyText()
{
    return gstErrorText(GST_RESOURCE_ERROR, GST_RESOURCE_ERROR_BUSY);
}

QString midiFaultText(MidiFault fault)
{
    // Faults in the chunk structure read as demuxing errors, the others as decoding errors.
    // Without a default label, compilers can warn when a new MidiFault is not handled here.
    switch (fault) {
    case MidiFault::ChunkOverrun:
    case MidiFault::NoDataChunk:
        return gstErrorText(GST_STREAM_ERROR, GST_STREAM_ERROR_DEMUX);
    case MidiFault::None:
    case MidiFault::BadHeader:
    case MidiFault::UnsupportedLayout:
    case MidiFault::NoTrack:
    case MidiFault::BadEvent:
        break;
    }
    return gstErrorText(GST_STREAM_ERROR, GST_STREAM_ERROR_DECODE);
}

QString noSoundfontText()
{
    return u"MIDI files cannot be played: no General MIDI sound font is installed "
           "(for example the package timgm6mb-soundfont)"_s;
}

} // namespace platform::gst
