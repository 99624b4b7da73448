#pragma once

#include "platform/Browser.h"

#include <QtPlugin>

#include <memory>

class QWidget;

namespace platform {

// What the browser engine plugin offers its loader. The plugin stays loaded for the rest of
// the run, so views it made may live until their host window is destroyed.
class BrowserEnginePlugin
{
public:
    virtual ~BrowserEnginePlugin() = default;

    // A new view whose widget is a child of `parent`. The first call starts the engine.
    virtual std::unique_ptr<BrowserView> createView(QWidget* parent) = 0;
};

} // namespace platform

#define EZGIVAR_BROWSER_ENGINE_IID "org.ezgivar.BrowserEnginePlugin/1.0"
Q_DECLARE_INTERFACE(platform::BrowserEnginePlugin, EZGIVAR_BROWSER_ENGINE_IID)
