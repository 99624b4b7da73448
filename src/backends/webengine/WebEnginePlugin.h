#pragma once

#include "BrowserEnginePlugin.h"

#include <QObject>

namespace platform {

// The plugin's root object, made by the loader on the first help view.
class WebEnginePlugin final : public QObject, public BrowserEnginePlugin
{
    Q_OBJECT
    Q_PLUGIN_METADATA(IID EZGIVAR_BROWSER_ENGINE_IID)
    Q_INTERFACES(platform::BrowserEnginePlugin)

public:
    std::unique_ptr<BrowserView> createView(QWidget* parent) override;
};

} // namespace platform
