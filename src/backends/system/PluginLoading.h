#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace platform {

// Our own plugins (the media engine, the browser engine) are looked for, in this order, in:
//   $EZGIVAR_PLUGIN_PATH, when set, and then nowhere else (tests point it elsewhere);
//   <folder of the executable>/../lib/ezgivar/plugins (the installed layout);
//   <build folder>/plugins/ezgivar (so a built binary runs from its build folder).
QStringList pluginFolders();

// The root object of the first plugin file named `fileName` in those folders that loads and
// offers `Interface`; null when none does, with what was tried and why it failed added to
// `failures`. A plugin is never unloaded: what it made may live until the end of the run.
QObject* loadPluginRoot(
    const QString& fileName, bool (*offersInterface)(QObject*), QStringList& failures);

template<class Interface> Interface* loadPlugin(const QString& fileName, QStringList& failures)
{
    return qobject_cast<Interface*>(loadPluginRoot(
        fileName, [](QObject* root) { return qobject_cast<Interface*>(root) != nullptr; },
        failures));
}

} // namespace platform
