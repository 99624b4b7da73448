#include "MediumGuard.h"

#include "MediaErrorText.h"

#include <QByteArray>
#include <QList>

#include <array>
#include <atomic>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace platform::gst {
namespace {
// No real file nests more tag blocks than this before its sound (ID3v2, then APE, then an
// ID3v2 again is already rare); a file of chained empty tags would add one tag reader
// after another, each with threads and buffers of its own, for as long as the file goes on.
constexpr int maxTagReaders = 8;
// Elements one medium's pipeline holds at once, at any depth: an MP3 needs 16, a video with
// sound 18 (measured). Containers nested in each other without end pass this bound first.
constexpr int maxElements = 200;

// Stream types that hold no sound but point at it elsewhere, by URL or file name.
constexpr std::array referenceTypes = {
    "application/x-hls",
    "application/dash+xml",
    "application/vnd.ms-sstr+xml",
    "application/smil",
    "application/sdp",
    "text/uri-list",
    "application/vnd.apple-fcp+xml",
    "application/vnd.apple-xmeml+xml",
};

} // namespace

struct Guard
{
    std::shared_ptr<PipelineEvents> events;
    QByteArray ownSource; // the factory of the one source the medium may have
    std::atomic<int> elements { 0 };
    std::atomic<int> tagReaders { 0 };

    std::mutex mutex;
    gulong addedHandler = 0;
    gulong removedHandler = 0;
    // The type finders watched, each held until the guard is taken off.
    std::vector<std::pair<GstElement*, gulong>> typeFinders;
};

namespace {
QList<QByteArray> klassOf(GstElementFactory* factory)
{
    return QByteArray(gst_element_factory_get_metadata(factory, GST_ELEMENT_METADATA_KLASS))
        .split('/');
}

GstPadProbeReturn dropEverything(GstPad*, GstPadProbeInfo*, gpointer)
{
    return GST_PAD_PROBE_DROP;
}

// Nothing passes the element from now on: it gets neither a manifest to follow nor a stream
// to demultiplex, and what it holds already (a type finder's first bytes) goes nowhere.
void starve(GstElement* element)
{
    gst_element_foreach_pad(
        element,
        [](GstElement*, GstPad* pad, gpointer) -> gboolean {
            gst_pad_add_probe(pad, GST_PAD_PROBE_TYPE_DATA_BOTH, &dropEverything, nullptr, nullptr);
            return TRUE;
        },
        nullptr);
}

void refuse(Guard& guard, GstElement* culprit, Refusal why)
{
    starve(culprit);
    const QString text = refusalText(why);
    guard.events->refuse({ refusalDomain(), int(why), text });
    // Posted as well, for whoever waits on the bus for the pipeline to fail.
    GError* error = g_error_new_literal(refusalDomain(), int(why), text.toUtf8().constData());
    gst_element_post_message(
        culprit, gst_message_new_error(GST_OBJECT(culprit), error, "refused by the media guard"));
    g_error_free(error);
}

// Called on the streaming thread of the type finder, once the decoders for the stream are
// picked and before any data reaches them.
void onTypeFound(GstElement* typeFinder, guint, GstCaps* caps, gpointer data)
{
    Guard& guard = **static_cast<std::shared_ptr<Guard>*>(data);
    const GstStructure* type = caps != nullptr && gst_caps_get_size(caps) > 0
        ? gst_caps_get_structure(caps, 0)
        : nullptr;
    if (type == nullptr)
        return;
    if (const std::optional<Refusal> refusal = refusalOfType(gst_structure_get_name(type)))
        refuse(guard, typeFinder, *refusal);
}

void forgetGuard(gpointer data, GClosure*)
{
    delete static_cast<std::shared_ptr<Guard>*>(data);
}

void watchTypeFinder(const std::shared_ptr<Guard>& guard, GstElement* typeFinder)
{
    const gulong handler = g_signal_connect_data(typeFinder, "have-type", G_CALLBACK(onTypeFound),
        new std::shared_ptr<Guard>(guard), forgetGuard, GConnectFlags(0));
    const std::lock_guard lock(guard->mutex);
    guard->typeFinders.emplace_back(GST_ELEMENT(gst_object_ref(typeFinder)), handler);
}

bool isTagReader(GstElementFactory* factory)
{
    const QList<QByteArray> klass = klassOf(factory);
    return klass.contains("Demuxer") && klass.contains("Metadata");
}

// What the pipeline holds before the medium starts: counted, and its type finders watched.
void takeStock(const std::shared_ptr<Guard>& guard, GstElement* playbin)
{
    GstIterator* elements = gst_bin_iterate_recurse(GST_BIN(playbin));
    GValue item = G_VALUE_INIT;
    while (gst_iterator_next(elements, &item) == GST_ITERATOR_OK) {
        auto* element = GST_ELEMENT(g_value_get_object(&item));
        ++guard->elements;
        if (GstElementFactory* factory = gst_element_get_factory(element)) {
            if (isTagReader(factory))
                ++guard->tagReaders;
            if (QByteArrayView(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)))
                == "typefind")
                watchTypeFinder(guard, element);
        }
        g_value_reset(&item);
    }
    g_value_unset(&item);
    gst_iterator_free(elements);
}

// Called for every element added to the pipeline at any depth, on whichever thread adds it,
// before it changes state.
void onElementAdded(GstBin*, GstBin*, GstElement* element, gpointer data)
{
    const std::shared_ptr<Guard>& guard = *static_cast<std::shared_ptr<Guard>*>(data);
    const int elements = ++guard->elements;
    GstElementFactory* factory = gst_element_get_factory(element);
    if (factory == nullptr)
        return;
    const QByteArray name(gst_plugin_feature_get_name(GST_PLUGIN_FEATURE(factory)));
    const QList<QByteArray> klass = klassOf(factory);

    if (followsReferences(factory) || (klass.contains("Source") && name != guard->ownSource)) {
        refuse(*guard, element, Refusal::NotLocal);
    } else if (klass.contains("Demuxer") && klass.contains("Metadata")
        && ++guard->tagReaders > maxTagReaders) {
        refuse(*guard, element, Refusal::TooDeep);
    } else if (elements > maxElements) {
        refuse(*guard, element, Refusal::TooDeep);
    } else if (name == "typefind") {
        watchTypeFinder(guard, element);
    }
}

void onElementRemoved(GstBin*, GstBin*, GstElement* element, gpointer data)
{
    Guard& guard = **static_cast<std::shared_ptr<Guard>*>(data);
    --guard.elements;
    GstElementFactory* factory = gst_element_get_factory(element);
    if (factory == nullptr)
        return;
    if (isTagReader(factory))
        --guard.tagReaders;
}
} // namespace

bool followsReferences(GstElementFactory* factory)
{
    const QList<QByteArray> klass = klassOf(factory);
    return klass.contains("Adaptive") || klass.contains("Network");
}

std::optional<Refusal> refusalOfType(const char* typeName)
{
    const QByteArrayView name(typeName);
    for (const char* reference : referenceTypes) {
        if (name == reference)
            return Refusal::NotLocal;
    }
    // A still picture would be refused once it stood ready (no sound, no length), but
    // decoding it first costs its full size in memory: 256 MB and a second for 8000 x 8000.
    // A GIF may be an animation of some length, which plays as a silent video.
    if (name.startsWith("image/") && name != "image/gif")
        return Refusal::NoSound;
    return std::nullopt;
}

std::shared_ptr<Guard> guardMedium(
    GstElement* playbin, std::shared_ptr<PipelineEvents> events, const char* ownSourceFactory)
{
    auto guard = std::make_shared<Guard>();
    guard->events = std::move(events);
    guard->ownSource = ownSourceFactory;
    takeStock(guard, playbin);
    const gulong added
        = g_signal_connect_data(playbin, "deep-element-added", G_CALLBACK(onElementAdded),
            new std::shared_ptr<Guard>(guard), forgetGuard, GConnectFlags(0));
    const gulong removed
        = g_signal_connect_data(playbin, "deep-element-removed", G_CALLBACK(onElementRemoved),
            new std::shared_ptr<Guard>(guard), forgetGuard, GConnectFlags(0));
    const std::lock_guard lock(guard->mutex);
    guard->addedHandler = added;
    guard->removedHandler = removed;
    return guard;
}

void unguardMedium(GstElement* playbin, const std::shared_ptr<Guard>& guard)
{
    if (!guard)
        return;
    std::vector<std::pair<GstElement*, gulong>> typeFinders;
    gulong added = 0;
    gulong removed = 0;
    {
        const std::lock_guard lock(guard->mutex);
        typeFinders.swap(guard->typeFinders);
        added = std::exchange(guard->addedHandler, 0);
        removed = std::exchange(guard->removedHandler, 0);
    }
    if (added != 0)
        g_signal_handler_disconnect(playbin, added);
    if (removed != 0)
        g_signal_handler_disconnect(playbin, removed);
    for (const auto& [typeFinder, handler] : typeFinders) {
        g_signal_handler_disconnect(typeFinder, handler);
        gst_object_unref(typeFinder);
    }
}

} // namespace platform::gst
