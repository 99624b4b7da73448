/*
 * Shows a fixed page in a text browser without loading the address; each navigation replaces the
 * page with one naming the new address.
 */
#include "FallbackBrowserView.h"

#include <QTextBrowser>

using namespace Qt::StringLiterals;

namespace platform {
namespace {

QString shownAddress(const QUrl& address)
{
    return address.isLocalFile() ? address.toLocalFile() : address.toDisplayString();
}

QString notStartedPage(const QUrl& address)
{
    // Escaped because the address lands in HTML: a file named a<b.html must show as text, not open
    // a tag.
    return u"<h3>Yardım görüntüleyicisi başlatılamadı</h3>"
           "<p>Yardım sayfası bu pencerede gösterilemiyor. Sayfayı bir web tarayıcısıyla "
           "açabilirsiniz:</p>"
           "<p>%1</p>"_s.arg(shownAddress(address).toHtmlEscaped());
}

} // namespace

FallbackBrowserView::FallbackBrowserView(QWidget* parent)
    : m_browser(new QTextBrowser(parent))
{ }

FallbackBrowserView::~FallbackBrowserView()
{
    // Null when the host has already destroyed the widget, and then the delete does nothing.
    delete m_browser.data();
}

QWidget* FallbackBrowserView::widget()
{
    return m_browser;
}

void FallbackBrowserView::navigate(const QUrl& address)
{
    if (m_browser)
        m_browser->setHtml(notStartedPage(address));
}

} // namespace platform
