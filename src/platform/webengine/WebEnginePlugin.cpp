/*
 * Makes a new Qt WebEngine view per call, owned by the caller.
 */
#include "WebEnginePlugin.h"

#include "WebEngineBrowserView.h"

namespace platform {

std::unique_ptr<BrowserView> WebEnginePlugin::createView(QWidget* parent)
{
    return std::make_unique<WebEngineBrowserView>(parent);
}

} // namespace platform
