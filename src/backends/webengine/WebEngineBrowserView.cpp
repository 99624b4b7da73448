#include "WebEngineBrowserView.h"

#include "HelpPage.h"
#include "LocalOnlyInterceptor.h"

#include <QAction>
#include <QKeySequence>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>
#include <QWebEngineView>

namespace platform {
namespace {

// The engine leaves history keys to the window around it; these are the usual ones
// (Alt+Left, Alt+Right), shown in the view's context menu as well.
void addHistoryKey(
    QWebEngineView* view, QWebEnginePage::WebAction step, QKeySequence::StandardKey key)
{
    QAction* action = view->pageAction(step);
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    view->addAction(action);
}

} // namespace

// The help is local and needs nothing kept between runs: an off-the-record profile holds its
// cache, cookies and visited links in memory and writes nothing under the user's home. Its
// requests go through the interceptor, and it saves nothing: the context menu's downloads
// are cancelled.
WebEngineBrowserView::WebEngineBrowserView(QWidget* parent)
    : m_interceptor(std::make_unique<LocalOnlyInterceptor>(m_folder))
    , m_profile(std::make_unique<QWebEngineProfile>())
    , m_view(new QWebEngineView(parent))
{
    m_profile->setUrlRequestInterceptor(m_interceptor.get());
    QObject::connect(m_profile.get(), &QWebEngineProfile::downloadRequested,
        [](QWebEngineDownloadRequest* download) { download->cancel(); });
    m_view->setPage(new HelpPage(m_profile.get(), m_folder, m_view));
    addHistoryKey(m_view, QWebEnginePage::Back, QKeySequence::Back);
    addHistoryKey(m_view, QWebEnginePage::Forward, QKeySequence::Forward);
}

WebEngineBrowserView::~WebEngineBrowserView()
{
    // Takes the page with it, before the profile goes.
    delete m_view.data();
}

QWidget* WebEngineBrowserView::widget()
{
    return m_view;
}

void WebEngineBrowserView::navigate(const QUrl& address)
{
    // The first address is the help page of the start-up; its folder is all the view may
    // ever load from.
    if (!m_folder.isSet())
        m_folder.setFromStartPage(address);
    if (m_view)
        m_view->load(address);
}

} // namespace platform
