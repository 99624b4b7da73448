#include "HelpPage.h"

#include "HelpFolder.h"

#include <QDesktopServices>
#include <QWebEngineFileSystemAccessRequest>
#include <QWebEngineFullScreenRequest>
#include <QWebEngineNewWindowRequest>
#include <QWebEngineRegisterProtocolHandlerRequest>
#include <QWebEngineSettings>

using namespace Qt::StringLiterals;

namespace platform {
namespace {

bool isWebAddress(const QUrl& url)
{
    return url.scheme() == u"http"_s || url.scheme() == u"https"_s;
}

// The help is a document to read: it needs no script, no storage and no plugins, and none
// of it may reach anything but its own folder.
void lockDown(QWebEngineSettings& settings)
{
    for (const QWebEngineSettings::WebAttribute attribute : {
             QWebEngineSettings::JavascriptEnabled,
             QWebEngineSettings::JavascriptCanOpenWindows,
             QWebEngineSettings::JavascriptCanAccessClipboard,
             QWebEngineSettings::JavascriptCanPaste,
             QWebEngineSettings::LocalStorageEnabled,
             QWebEngineSettings::LocalContentCanAccessRemoteUrls,
             QWebEngineSettings::HyperlinkAuditingEnabled,
             QWebEngineSettings::PluginsEnabled,
             QWebEngineSettings::PdfViewerEnabled,
             QWebEngineSettings::FullScreenSupportEnabled,
             QWebEngineSettings::ScreenCaptureEnabled,
             QWebEngineSettings::WebGLEnabled,
             QWebEngineSettings::DnsPrefetchEnabled,
             QWebEngineSettings::NavigateOnDropEnabled,
             QWebEngineSettings::AllowRunningInsecureContent,
             QWebEngineSettings::AllowWindowActivationFromJavaScript,
         })
        settings.setAttribute(attribute, false);
    settings.setUnknownUrlSchemePolicy(QWebEngineSettings::DisallowUnknownUrlSchemes);
}

} // namespace

HelpPage::HelpPage(QWebEngineProfile* profile, const HelpFolder& folder, QObject* parent)
    : QWebEnginePage(profile, parent)
    , m_folder(folder)
{
    lockDown(*settings());
    refuseRequests();
}

void HelpPage::refuseRequests()
{
    connect(this, &QWebEnginePage::featurePermissionRequested, this,
        [this](const QUrl& origin, Feature feature) {
            setFeaturePermission(origin, feature, PermissionDeniedByUser);
        });
    connect(this, &QWebEnginePage::fullScreenRequested,
        [](QWebEngineFullScreenRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::registerProtocolHandlerRequested,
        [](QWebEngineRegisterProtocolHandlerRequest request) { request.reject(); });
    connect(this, &QWebEnginePage::fileSystemAccessRequested,
        [](QWebEngineFileSystemAccessRequest request) { request.reject(); });
    // A web link meant for a new window is still a web link the user followed.
    connect(this, &QWebEnginePage::newWindowRequested, [](QWebEngineNewWindowRequest& request) {
        if (request.isUserInitiated() && isWebAddress(request.requestedUrl()))
            QDesktopServices::openUrl(request.requestedUrl());
    });
}

bool HelpPage::acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame)
{
    if (m_folder.contains(url))
        return true;
    // Only a link the user follows leaves, and only to the web, in the user's own browser;
    // a refresh, a redirect or a frame stays where it is.
    if (type == NavigationTypeLinkClicked && isMainFrame && isWebAddress(url))
        QDesktopServices::openUrl(url);
    return false;
}

QWebEnginePage* HelpPage::createWindow(WebWindowType)
{
    return nullptr;
}

QStringList HelpPage::chooseFiles(FileSelectionMode, const QStringList&, const QStringList&)
{
    return {};
}

void HelpPage::javaScriptAlert(const QUrl&, const QString&) { }

bool HelpPage::javaScriptConfirm(const QUrl&, const QString&)
{
    return false;
}

bool HelpPage::javaScriptPrompt(const QUrl&, const QString&, const QString&, QString*)
{
    return false;
}

} // namespace platform
