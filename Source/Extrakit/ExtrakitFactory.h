#pragma once

#include "QorToolFactory.h"

#include <QString>

#include <string>
#include <vector>

namespace QorSystem {

// The custom tools: tool id -> functor that builds the tool, the drafting tools' registry
// shape. Built while the library loads, when it also hands the host the custom tool
// configuration file.
class ExtrakitFactory : public ToolFactory
{
public:
    typedef QorToolFactory::Functor Functor;
    typedef QorToolFactory::ToolMap ToolMap;
    // Builds a tool of class T from the icon path.
    template <typename T>
    using Constructor0 = QorToolFactory::Constructor0<T>;

    static ExtrakitFactory* instance();

    std::vector<std::string> availableTools() const override;
    boost::shared_ptr<AbstractTool> createTool(std::string const& id) override;

    // Stores a Constructor0 for T under the id; an entry already there is replaced.
    template <typename T>
    static bool registerTool(std::string const& id, QString const& iconPath)
    {
        Constructor0<T> constructor(iconPath);
        instance()->m_tools[id] = constructor;
        return true;
    }

    // "conf/custom.xml" below the "tools" folder of the plug-ins folder, or below the
    // plug-ins folder itself when there is no "tools".
    static QString configurationPath(QString const& pluginsDir);

private:
    ExtrakitFactory();
    ToolMap m_tools;
};

} // namespace QorSystem
