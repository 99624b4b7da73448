#include "GstMediaControl.h"

#include "MediaErrorText.h"
#include "MidiContainer.h"
#include "PlaybinMedium.h"
#include "Soundfont.h"

#include <QFile>
#include <QFileInfo>

#include <gst/gst.h>

namespace platform {
namespace {
class GstMediaControl final : public MediaControl
{
public:
    explicit GstMediaControl(const GstMediaSettings& settings)
        : m_settings(settings)
    { }

    OpenResult open(const QString& path) override
    {
        // GStreamer starts with the first medium: loading its registry and plugins costs the
        // player's start-up 10 ms. The error texts below are its own, translated once it runs.
        if (!gst_is_initialized())
            gst_init(nullptr, nullptr);
        // A pipe or a device would block the file source for good, a folder fail late.
        const QFileInfo info(path);
        if (!info.exists())
            return { nullptr, gst::missingFileText() };
        if (info.isDir())
            return { nullptr, gst::folderText(path) };
        QFile file(path);
        if (!info.isFile() || !file.open(QIODevice::ReadOnly))
            return { nullptr, gst::unreadableFileText() };

        gst::MediumSource source { path, {}, {} };
        if (gst::midiContainerOf(file.peek(12)) != gst::MidiContainer::None) {
            const gst::UnwrappedMidi midi = gst::unwrapMidi(file.readAll());
            if (midi.fault != gst::MidiFault::None)
                return { nullptr, gst::midiFaultText(midi.fault) };
            source.soundfont = gst::firstUsableSoundfont(m_settings.soundfonts);
            if (source.soundfont.isEmpty())
                return { nullptr, gst::noSoundfontText() };
            source.midi = midi.smf;
        }
        file.close();
        return gst::PlaybinMedium::open(source, { m_settings.openBound, m_settings.changeBound });
    }

private:
    GstMediaSettings m_settings;
};
} // namespace

QStringList GstMediaSettings::defaultSoundfonts()
{
    return gst::standardSoundfontPaths();
}

std::unique_ptr<MediaControl> createGstMediaControl(const GstMediaSettings& settings)
{
    return std::make_unique<GstMediaControl>(settings);
}

} // namespace platform
