#include "WebEngineBrowserView.h"

#include <QAction>
#include <QKeySequence>
#include <QWebEnginePage>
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
// cache, cookies and visited links in memory and writes nothing under the user's home.
WebEngineBrowserView::WebEngineBrowserView(QWidget* parent)
    : m_profile(std::make_unique<QWebEngineProfile>())
    , m_view(new QWebEngineView(parent))
{
    m_view->setPage(new QWebEnginePage(m_profile.get(), m_view));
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
    if (m_view)
        m_view->load(address);
}

} // namespace platform
