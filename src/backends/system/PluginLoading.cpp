/*
 * Tries one plugin file name in each candidate folder in turn and stops at the first whose root
 * object passes the caller's interface check. Each miss adds one entry to the failure list, so the
 * list can hold entries even when a later folder succeeds.
 */
#include "PluginLoading.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QPluginLoader>

using namespace Qt::StringLiterals;

namespace platform {

// The folders come from CMake, which also puts the plugins there.
QStringList pluginFolders()
{
    const QString chosen = qEnvironmentVariable("EZGIVAR_PLUGIN_PATH");
    if (!chosen.isEmpty())
        return { chosen };
    return { QDir(QCoreApplication::applicationDirPath())
                 .filePath(QStringLiteral(EZGIVAR_INSTALLED_PLUGIN_DIR)),
        QStringLiteral(EZGIVAR_BUILD_PLUGIN_DIR) };
}

QObject* loadPluginRoot(
    const QString& fileName, bool (*offersInterface)(QObject*), QStringList& failures)
{
    for (const QString& folder : pluginFolders()) {
        const QString file = QDir(folder).filePath(fileName);
        if (!QFileInfo::exists(file)) {
            failures << file + u": not found"_s;
            continue;
        }
        // Destroying this local does not unload the library, so the root object returned below
        // stays valid.
        QPluginLoader loader(file);
        QObject* root = loader.instance();
        if (root && offersInterface(root))
            return root;
        failures << file + u": "_s
                + (loader.isLoaded() ? u"not a plugin of this kind"_s : loader.errorString());
    }
    return nullptr;
}

} // namespace platform
