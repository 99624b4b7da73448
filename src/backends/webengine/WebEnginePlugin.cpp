/*
 * Creates browser views, providing the shared OpenGL context before the view that needs it.
 */
#include "WebEnginePlugin.h"

#include "ShareContext.h"
#include "WebEngineBrowserView.h"

namespace platform {

std::unique_ptr<BrowserView> WebEnginePlugin::createView(QWidget* parent)
{
    provideShareContext();
    return std::make_unique<WebEngineBrowserView>(parent);
}

} // namespace platform
