#pragma once

#include <QWebEnginePage>

namespace platform {

class HelpFolder;

// A page that shows local help and nothing else: no script, no dialogs, no new windows, no
// prompts. Navigation stays inside `folder`; a web link the user follows opens in the
// user's own web browser instead, and every other way out (a meta refresh, a redirect, a
// frame) simply goes nowhere.
class HelpPage final : public QWebEnginePage
{
public:
    HelpPage(QWebEngineProfile* profile, const HelpFolder& folder, QObject* parent);

protected:
    bool acceptNavigationRequest(const QUrl& url, NavigationType type, bool isMainFrame) override;
    QWebEnginePage* createWindow(WebWindowType type) override;
    QStringList chooseFiles(FileSelectionMode mode, const QStringList& oldFiles,
        const QStringList& acceptedMimeTypes) override;
    void javaScriptAlert(const QUrl& securityOrigin, const QString& message) override;
    bool javaScriptConfirm(const QUrl& securityOrigin, const QString& message) override;
    bool javaScriptPrompt(const QUrl& securityOrigin, const QString& message,
        const QString& defaultValue, QString* result) override;

private:
    void refuseRequests();

    const HelpFolder& m_folder;
};

} // namespace platform
