/*
 * Keeps the requested address until a view exists; PrepareView, run on each show, makes that view
 * once and loads the address.
 */
#include "WebBrowser.h"

#include "platform/Platform.h"

#include <QVBoxLayout>

namespace framework {

TWebBrowser::TWebBrowser(QWidget* parent)
    : QWidget(parent)
{
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
}

// Defined here because unique_ptr needs the complete BrowserView to delete it.
TWebBrowser::~TWebBrowser() = default;

void TWebBrowser::Navigate(const QUrl& address)
{
    m_address = address;
    if (m_view)
        m_view->navigate(address);
}

void TWebBrowser::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    PrepareView();
}

void TWebBrowser::PrepareView()
{
    if (m_view)
        return;
    platform::BrowserFactory* factory = platform::browser();
    // Without a factory the control stays empty, and the next show tries again.
    if (!factory)
        return;
    m_view = factory->createView(this);
    layout()->addWidget(m_view->widget());
    if (!m_address.isEmpty())
        m_view->navigate(m_address);
}

} // namespace framework
