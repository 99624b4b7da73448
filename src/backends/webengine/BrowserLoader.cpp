#include "BrowserLoader.h"

#include "BrowserEnginePlugin.h"
#include "EngineNotices.h"
#include "FallbackBrowserView.h"

#include "backends/system/PluginLoading.h"
#include "backends/system/QtTranslations.h"

#include <QStringList>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace platform {
namespace {

BrowserEnginePlugin* loadBrowserEngine()
{
    QStringList failures;
    // The file name comes from CMake, which also builds the plugin under that name.
    if (auto* engine
        = loadPlugin<BrowserEnginePlugin>(QStringLiteral(EZGIVAR_BROWSER_PLUGIN_FILE), failures))
        return engine;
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
            quietenBrowserEngineNotices();
            m_engine = loadBrowserEngine();
            m_loadTried = true;
            // The browser's menus in the desktop's language, where Qt has them in it.
            if (m_engine)
                installQtTranslation(u"qtwebengine"_s);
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
