/*
 * Keeps one table of tool builders by id, which tool sources fill from static initialisers and the
 * host reaches through the exported C function.
 */
#include "ExtrakitFactory.h"

#include <QorCore/MainWindow.h>
#include <QorCore/QorApplication.h>

#include <QDir>
#include <QFile>

namespace QorSystem {

ExtrakitFactory* ExtrakitFactory::instance()
{
    // Constructed on the first call, so a registration running during another source's static
    // initialisation still finds the table ready.
    static ExtrakitFactory factory;
    return &factory;
}

QString ExtrakitFactory::configurationPath(QString const& pluginsDir)
{
    QDir dir(pluginsDir);
    // A failed cd() leaves dir unchanged, which gives the fallback to the plug-ins folder itself.
    dir.cd(QStringLiteral("tools"));
    return dir.absoluteFilePath(QStringLiteral("conf/custom.xml"));
}

ExtrakitFactory::ExtrakitFactory()
{
    QFile file(configurationPath(QorApplication::instance()->pluginsDir()));
    if (file.open(QIODevice::ReadOnly))
        MainWindow::registerCustomToolWidgets(file.readAll());
}

std::vector<std::string> ExtrakitFactory::availableTools() const
{
    return ToolRegistry::ids(m_tools);
}

boost::shared_ptr<AbstractTool> ExtrakitFactory::createTool(std::string const& id)
{
    return ToolRegistry::create(m_tools, id);
}

} // namespace QorSystem

extern "C" __attribute__((visibility("default"))) QorSystem::ToolFactory* patternplugin()
{
    return QorSystem::ExtrakitFactory::instance();
}
