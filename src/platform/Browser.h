#pragma once

#include <QUrl>

#include <memory>

class QWidget;

namespace platform {

// A web view hosted inside one of our windows.
class BrowserView
{
public:
    virtual ~BrowserView() = default;

    // The widget to place in the host window; owned by the view.
    virtual QWidget* widget() = 0;
    // Starts loading `address` and returns at once. A missing page shows the engine's own
    // error page; nothing is reported to the caller.
    virtual void navigate(const QUrl& address) = 0;
};

// Makes web views. Creating the first one may start the browser engine, which is costly,
// so hosts create their view only when it is first shown.
class BrowserFactory
{
public:
    virtual ~BrowserFactory() = default;

    virtual std::unique_ptr<BrowserView> createView(QWidget* parent) = 0;
};

} // namespace platform
