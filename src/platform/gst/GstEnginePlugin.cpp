/*
 * Gives the plugin's loader a GStreamer media layer with default settings.
 */
#include "GstEnginePlugin.h"

#include "GstMediaControl.h"

namespace platform {

std::unique_ptr<MediaControl> GstEnginePlugin::createMediaControl()
{
    return createGstMediaControl();
}

} // namespace platform
