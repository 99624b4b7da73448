#pragma once

#include "platform/MediaControl.h"

#include <QtPlugin>

#include <memory>

namespace platform {

// What the media engine plugin offers its loader. The plugin stays loaded for the rest of
// the run, so media it opened may live until the player closes them.
class MediaEnginePlugin
{
public:
    virtual ~MediaEnginePlugin() = default;

    // The media layer on GStreamer with the player's settings.
    virtual std::unique_ptr<MediaControl> createMediaControl() = 0;
};

} // namespace platform

#define EZGIVAR_MEDIA_ENGINE_IID "org.ezgivar.MediaEnginePlugin/1.0"
Q_DECLARE_INTERFACE(platform::MediaEnginePlugin, EZGIVAR_MEDIA_ENGINE_IID)
