#include "BrowserLoader.h"

#include "BrowserEnginePlugin.h"
#include "FallbackBrowserView.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>
#include <QStringList>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace platform {
namespace {

// The folders and file name come from CMake, which also puts the plugin there.
QStringList pluginFolders()
{
    const QString chosen = qEnvironmentVariable("EZGIVAR_PLUGIN_PATH");
    if (!chosen.isEmpty())
        return { chosen };
    return { QDir(QCoreApplication::applicationDirPath())
                 .filePath(QStringLiteral(EZGIVAR_INSTALLED_PLUGIN_DIR)),
        QStringLiteral(EZGIVAR_BUILD_PLUGIN_DIR) };
}

BrowserEnginePlugin* loadBrowserEngine()
{
    QStringList failures;
    for (const QString& folder : pluginFolders()) {
        const QString file = QDir(folder).filePath(QStringLiteral(EZGIVAR_BROWSER_PLUGIN_FILE));
        if (!QFileInfo::exists(file)) {
            failures << file + u": not found"_s;
            continue;
        }
        // Never unloaded: views made by the plugin live as long as their windows.
        QPluginLoader loader(file);
        if (auto* engine = qobject_cast<BrowserEnginePlugin*>(loader.instance()))
            return engine;
        failures << file + u": "_s
                + (loader.isLoaded() ? u"not a browser engine plugin"_s : loader.errorString());
    }
    qWarning("Help browser engine not loaded, using the simple view instead. %s",
        qUtf8Printable(failures.join(u"; "_s)));
    return nullptr;
}

class PluginBrowserFactory final : public BrowserFactory
{
public:
    std::unique_ptr<BrowserView> createView(QWidget* parent) override
    {
        if (!m_loadTried) {
            m_engine = loadBrowserEngine();
            m_loadTried = true;
        }
        if (m_engine)
            return m_engine->createView(parent);
        return std::make_unique<FallbackBrowserView>(parent);
    }

private:
    bool m_loadTried = false;
    BrowserEnginePlugin* m_engine = nullptr;
};

} // namespace

void prepareBrowserEngine()
{
    // The engine's OpenGL share context is made by the plugin when it is first used, not
    // here: made at start-up, it would load the whole OpenGL stack into every run.
    if (geteuid() == 0 && !qEnvironmentVariableIsSet("QTWEBENGINE_DISABLE_SANDBOX"))
        qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
}

std::unique_ptr<BrowserFactory> createBrowserFactory()
{
    return std::make_unique<PluginBrowserFactory>();
}

} // namespace platform
