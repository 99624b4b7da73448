#pragma once

#include "platform/Browser.h"

#include <QPointer>

#include <memory>

class QWebEngineProfile;
class QWebEngineView;

namespace platform {

// A view on Qt WebEngine: links, history (context menu, Alt+Left/Right) and the engine's
// own error pages. Its widget is the QWebEngineView itself: its title and url properties and
// its loadFinished signal can be read through the meta-object without linking the engine.
class WebEngineBrowserView final : public BrowserView
{
public:
    explicit WebEngineBrowserView(QWidget* parent);
    ~WebEngineBrowserView() override;

    QWidget* widget() override;
    void navigate(const QUrl& address) override;

private:
    // Outlives the page: the engine must not release a profile that a page still uses.
    std::unique_ptr<QWebEngineProfile> m_profile;
    // Guarded: the host may destroy the widget, as a child, before it destroys the view.
    QPointer<QWebEngineView> m_view;
};

} // namespace platform
