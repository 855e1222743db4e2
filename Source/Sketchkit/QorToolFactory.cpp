#include "QorToolFactory.h"

#include <QorCore/Logger.h>
#include <QorCore/QorInit.h>

namespace QorSystem {

QorToolFactory* QorToolFactory::instance()
{
    static QorToolFactory factory;
    return &factory;
}

std::vector<std::string> QorToolFactory::availableTools() const
{
    std::vector<std::string> ids;
    ids.reserve(m_tools.size());
    for (ToolMap::value_type const& entry : m_tools)
        ids.push_back(entry.first);
    return ids;
}

boost::shared_ptr<AbstractTool> QorToolFactory::createTool(std::string const& id)
{
    ToolMap::const_iterator found = m_tools.find(id);
    if (found == m_tools.end()) {
        LogLine(LogLevel2) << "No such tool id" << id.c_str();
        return boost::shared_ptr<AbstractTool>();
    }
    return found->second(id);
}

bool Registration::runOnce(boost::function<void()> const& function)
{
    QorInit::instance()->registerRunOnce(function, RunStage2, 0);
    return true;
}

} // namespace QorSystem

extern "C" __attribute__((visibility("default"))) QorSystem::ToolFactory* patternplugin()
{
    return QorSystem::QorToolFactory::instance();
}
