#pragma once

#include "platform/Browser.h"

#include <QPointer>

class QTextBrowser;

namespace platform {

// Stands in when the browser engine cannot be loaded: every address it is sent to shows our
// own short Turkish page saying that the help browser could not be started, with that
// address, so the user can still open the file by other means.
class FallbackBrowserView final : public BrowserView
{
public:
    explicit FallbackBrowserView(QWidget* parent);
    ~FallbackBrowserView() override;

    QWidget* widget() override;
    void navigate(const QUrl& address) override;

private:
    // Guarded: the host may destroy the widget, as a child, before it destroys the view.
    QPointer<QTextBrowser> m_browser;
};

} // namespace platform
