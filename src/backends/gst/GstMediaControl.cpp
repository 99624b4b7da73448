#include "GstMediaControl.h"

#include "MediaErrorText.h"
#include "MidiContainer.h"
#include "PipelineKeeper.h"
#include "PlaybinMedium.h"
#include "Soundfont.h"

#include <QFile>
#include <QFileInfo>

#include <gst/gst.h>

#include <exception>
#include <new>
#include <utility>

namespace platform {
namespace {
class GstMediaControl final : public MediaControl
{
public:
    explicit GstMediaControl(const GstMediaSettings& settings)
        : m_settings(settings)
    {
        if (!settings.prepareAtStart)
            return;
        gst_init(nullptr, nullptr);
        m_keeper->prepare(
            gst::PipelineKeeper::Kind::File, {}, gst::PipelineKeeper::Urgency::Awaited);
        m_restToPrepare = true;
    }

    OpenResult open(const QString& path) override
    {
        // Nothing of C++'s own texts reaches the user: a failure the layer did not foresee
        // is told in its words.
        try {
            return openFile(path);
        } catch (const std::bad_alloc&) {
            return { nullptr, gst::refusalText(gst::Refusal::OutOfMemory) };
        } catch (const std::exception&) {
            return { nullptr, gst::refusalText(gst::Refusal::Unexpected) };
        }
    }

private:
    OpenResult openFile(const QString& path)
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
            // Checked and played from memory, so read whole: its size is looked at first.
            if (file.size() > gst::maxMidiFileBytes)
                return { nullptr, gst::refusalText(gst::Refusal::TooLarge) };
            const gst::UnwrappedMidi midi = gst::unwrapMidi(file.readAll());
            if (midi.fault != gst::MidiFault::None)
                return { nullptr, gst::midiFaultText(midi.fault) };
            source.soundfont = gst::firstUsableSoundfont(m_settings.soundfonts);
            if (source.soundfont.isEmpty())
                return { nullptr, gst::noSoundfontText() };
            source.midi = midi.smf;
        }
        file.close();
        const bool midi = !source.midi.isEmpty();
        OpenResult opened = gst::PlaybinMedium::open(
            source, { m_settings.openBound, m_settings.changeBound }, m_keeper);
        // The second file pipeline and the MIDI one are made once the first medium is open,
        // not beside it: the sound font would compete with that open. A first MIDI medium
        // makes its own, kept after it.
        if (std::exchange(m_restToPrepare, false)) {
            using gst::PipelineKeeper;
            m_keeper->prepare(PipelineKeeper::Kind::File, {}, PipelineKeeper::Urgency::Ahead);
            const QString soundfont = gst::firstUsableSoundfont(m_settings.soundfonts);
            if (!midi && !soundfont.isEmpty())
                m_keeper->prepare(
                    PipelineKeeper::Kind::Midi, soundfont, PipelineKeeper::Urgency::Ahead);
        }
        return opened;
    }

    GstMediaSettings m_settings;
    bool m_restToPrepare = false;
    // Shared with the open media, which give their pipelines back at close.
    std::shared_ptr<gst::PipelineKeeper> m_keeper = std::make_shared<gst::PipelineKeeper>();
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
