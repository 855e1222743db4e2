/*
 * Holds the library's single tool registry and exposes it to the host through a C entry point.
 */
#include "QorToolFactory.h"

#include <QorCore/QorInit.h>

namespace QorSystem {

QorToolFactory* QorToolFactory::instance()
{
    // Built on first use, so registrations from other sources work whatever order their static
    // initialisers run in.
    static QorToolFactory factory;
    return &factory;
}

std::vector<std::string> QorToolFactory::availableTools() const
{
    return ToolRegistry::ids(m_tools);
}

boost::shared_ptr<AbstractTool> QorToolFactory::createTool(std::string const& id)
{
    return ToolRegistry::create(m_tools, id);
}

bool Registration::runOnce(boost::function<void()> const& function)
{
    QorInit::instance()->registerRunOnce(function, RunStage2, 0);
    return true;
}

} // namespace QorSystem

// C linkage keeps the symbol name unmangled for lookup by name.
extern "C" __attribute__((visibility("default"))) QorSystem::ToolFactory* patternplugin()
{
    return QorSystem::QorToolFactory::instance();
}
