/*
 * Opens plugin libraries by name for tests and keeps them in one process-wide map, so repeated
 * requests for a factory or symbol share the same library.
 */
#include <TestSupport/PluginLoader.h>
#include <TestSupport/TestEnvironment.h>

#include <QorCore/PluginLibrary.h>
#include <QorCore/QorInit.h>

#include <QDir>

#include <gtest/gtest.h>

#include <map>

namespace QorSystem {
namespace Testing {

namespace {
std::map<QString, boost::shared_ptr<PluginLibrary> >& loaded()
{
    static std::map<QString, boost::shared_ptr<PluginLibrary> > libraries;
    return libraries;
}

boost::shared_ptr<PluginLibrary> library(QString const& name)
{
    auto found = loaded().find(name);
    if (found != loaded().end())
        return found->second;
    QString path = QDir(pluginDir()).absoluteFilePath(QStringLiteral("lib%1.so").arg(name));
    QString error;
    boost::shared_ptr<PluginLibrary> opened = PluginLibrary::open(path, &error);
    // A failed open marks the current test as failed and is not stored, so the next request tries
    // again; callers get null.
    if (!opened) {
        ADD_FAILURE() << "cannot load " << path.toStdString() << ": " << error.toStdString();
        return opened;
    }
    loaded()[name] = opened;
    // Runs once for each newly opened library, before its factory or symbols are handed out; a
    // library found in the map skips it.
    QorInit::instance()->runStage(RunStage2);
    return opened;
}
} // namespace

QObject* loadPlugin(QString const& name)
{
    boost::shared_ptr<PluginLibrary> opened = library(name);
    return opened ? opened->factory() : nullptr;
}

void* pluginSymbol(QString const& name, char const* symbol)
{
    boost::shared_ptr<PluginLibrary> opened = library(name);
    return opened ? opened->symbol(symbol) : nullptr;
}

} // namespace Testing
} // namespace QorSystem
