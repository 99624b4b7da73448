#pragma once

#include "backends/gst/GstMediaControl.h"
#include "support/MediaFiles.h"
#include "support/PrivateSoundServer.h"

#include <QString>

#include <memory>

namespace test {

// What every test of the media layer on GStreamer starts from: a sound server of its own
// (PulseAudio, or the one EZGIVAR_TEST_SOUND_SERVER names), the layer with its default
// settings, and a folder for the media files it writes.
class GstBackend
{
public:
    // Starts the sound server and the layer. Empty when both stand ready, else why not.
    QString start();
    // Ends the layer before the sound server, as the player does.
    void stop();

    PrivateSoundServer& server() { return *m_server; }
    platform::MediaControl& media() { return *m_media; }
    MediaFiles& files() { return m_files; }

private:
    std::unique_ptr<PrivateSoundServer> m_server;
    std::unique_ptr<platform::MediaControl> m_media;
    MediaFiles m_files;
};

} // namespace test
