#include "ExtrakitFactory.h"

#include <QorCore/Logger.h>
#include <QorCore/MainWindow.h>
#include <QorCore/QorApplication.h>

#include <QDir>
#include <QFile>

namespace QorSystem {

ExtrakitFactory* ExtrakitFactory::instance()
{
    static ExtrakitFactory factory;
    return &factory;
}

QString ExtrakitFactory::configurationPath(QString const& pluginsDir)
{
    QDir dir(pluginsDir);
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
    std::vector<std::string> ids;
    ids.reserve(m_tools.size());
    for (ToolMap::value_type const& entry : m_tools)
        ids.push_back(entry.first);
    return ids;
}

boost::shared_ptr<AbstractTool> ExtrakitFactory::createTool(std::string const& id)
{
    ToolMap::const_iterator found = m_tools.find(id);
    if (found == m_tools.end()) {
        LogLine(LogLevel2) << "No such tool id" << id.c_str();
        return boost::shared_ptr<AbstractTool>();
    }
    return found->second(id);
}

} // namespace QorSystem

extern "C" __attribute__((visibility("default"))) QorSystem::ToolFactory* patternplugin()
{
    return QorSystem::ExtrakitFactory::instance();
}
