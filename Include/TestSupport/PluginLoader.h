#pragma once

#include <QString>

#include <QObject>

namespace QorSystem {
namespace Testing {

// Loads a built plug-in the way the host does (by file name, e.g. "Sketchkit" for
// libSketchkit.so in the plug-in folder) and answers the object of its "patternplugin".
// The first load of each library runs start-up stage 2 afterwards. Fails the test when
// the library cannot be loaded.
QObject* loadPlugin(QString const& name);
// The address of an entry point of a loaded plug-in, or null.
void* pluginSymbol(QString const& name, char const* symbol);

template <typename Factory>
Factory* pluginFactory(QString const& name)
{
    return qobject_cast<Factory*>(loadPlugin(name));
}

} // namespace Testing
} // namespace QorSystem
