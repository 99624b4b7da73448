#pragma once

#include "MediaEnginePlugin.h"

#include <QObject>

namespace platform {

// The media engine plugin's root object, made by the loader on the first open.
class GstEnginePlugin final : public QObject, public MediaEnginePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID EZGIVAR_MEDIA_ENGINE_IID)
    Q_INTERFACES(platform::MediaEnginePlugin)

public:
    std::unique_ptr<MediaControl> createMediaControl() override;
};

} // namespace platform
