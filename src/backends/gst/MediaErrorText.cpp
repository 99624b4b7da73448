#include "MediaErrorText.h"

using namespace Qt::StringLiterals;

namespace platform::gst {
namespace {
// GStreamer's own catalogue; its elements' texts are looked up there.
constexpr char coreCatalogue[] = "gstreamer-1.0";
} // namespace

QString gstErrorText(GQuark domain, int code)
{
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
    return u"MIDI dosyaları çalınamıyor: kurulu bir General MIDI ses bankası (SoundFont) yok "
           "(örneğin timgm6mb-soundfont paketi kurulabilir)."_s;
}

QString refusalText(Refusal why)
{
    switch (why) {
    case Refusal::NotLocal:
        return u"Dosya yerel bir ses dosyası değil: sesini bir ağ adresinden ya da başka "
               "bir dosyadan almak istiyor."_s;
    case Refusal::TooDeep:
        return u"Dosya çalınamıyor: iç içe geçmiş etiketleri ya da kapları, gerçek bir ses "
               "dosyasında olamayacak kadar çok."_s;
    case Refusal::NoSound:
        return u"Dosyada ne çalınacak ses ne de belirli bir uzunluk var; bir resim olabilir."_s;
    case Refusal::TooLarge:
        return u"MIDI dosyası çok büyük: en çok 64 MiB olabilir."_s;
    case Refusal::OutOfMemory:
        return u"Dosyayı açmaya bellek yetmedi."_s;
    case Refusal::Unexpected:
        break;
    }
    return u"Dosya açılırken beklenmeyen bir hata oluştu."_s;
}

GQuark refusalDomain()
{
    return g_quark_from_static_string("ezgivar-media-refusal");
}

} // namespace platform::gst
