#pragma once

#include "HelpFolder.h"

#include "platform/Browser.h"

#include <QPointer>

#include <memory>

class QWebEngineProfile;
class QWebEngineView;

namespace platform {

class LocalOnlyInterceptor;

// A view on Qt WebEngine: links, history (context menu, Alt+Left/Right) and the engine's
// own error pages, for local help only: it loads nothing outside the folder of the first
// page it is sent to (see HelpFolder and HelpPage). Its widget is the QWebEngineView itself:
// its title and url properties and its loadFinished signal can be read through the
// meta-object without linking the engine.
class WebEngineBrowserView final : public BrowserView
{
public:
    explicit WebEngineBrowserView(QWidget* parent);
    ~WebEngineBrowserView() override;

    QWidget* widget() override;
    void navigate(const QUrl& address) override;

private:
    HelpFolder m_folder;
    // Outlives the profile that calls it.
    std::unique_ptr<LocalOnlyInterceptor> m_interceptor;
    // Outlives the page: the engine must not release a profile that a page still uses.
    std::unique_ptr<QWebEngineProfile> m_profile;
    // Guarded: the host may destroy the widget, as a child, before it destroys the view.
    QPointer<QWebEngineView> m_view;
};

} // namespace platform
