/*
 * Puts off loading the media engine plugin until the first open(), then forwards every open() to
 * the engine it made. If loading fails, the joined failure texts are kept and returned as the
 * error of each open().
 */
#include "MediaEngineLoader.h"

#include "MediaEnginePlugin.h"

#include "platform/PluginLoading.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace platform {
namespace {

class LoadingMediaControl final : public MediaControl
{
public:
    OpenResult open(const QString& path) override
    {
        if (!m_loadTried)
            load();
        if (m_engine)
            return m_engine->open(path);
        return { nullptr, m_failure };
    }

private:
    void load()
    {
        // Set before the attempt, so a failure counts as tried too: later calls neither search
        // again nor repeat the warning.
        m_loadTried = true;
        QStringList failures;
        // The file name comes from CMake, which also builds the plugin under that name.
        if (auto* plugin
            = loadPlugin<MediaEnginePlugin>(QStringLiteral(EZGIVAR_MEDIA_PLUGIN_FILE), failures)) {
            m_engine = plugin->createMediaControl();
            return;
        }
        // Only reached when no plugin was found; m_engine stays null, which makes open() return
        // m_failure.
        const QString tried = failures.join(u"; "_s);
        m_failure = u"Ortam katmanı yüklenemedi: "_s + tried;
        qWarning("Media engine not loaded. %s", qUtf8Printable(tried));
    }

    bool m_loadTried = false;
    std::unique_ptr<MediaControl> m_engine;
    QString m_failure;
};

} // namespace

std::unique_ptr<MediaControl> createMediaEngineLoader()
{
    return std::make_unique<LoadingMediaControl>();
}

} // namespace platform
