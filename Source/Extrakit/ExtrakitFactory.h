#pragma once

#include "ToolBase.h"

#include <QorCore/ToolFactory.h>

#include <QString>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <map>
#include <string>
#include <vector>

namespace QorSystem {

// The custom tools: tool id -> functor that builds the tool. Built while the library loads,
// when it also hands the host the custom tool configuration file.
class ExtrakitFactory : public ToolFactory
{
public:
    typedef boost::function<boost::shared_ptr<AbstractTool>(std::string const&)> Functor;
    typedef std::map<std::string, Functor> ToolMap;

    // Builds a tool of class T from the icon path.
    template <typename T>
    class Constructor0
    {
    public:
        explicit Constructor0(QString const& iconPath) : m_iconPath(iconPath) {}
        virtual ~Constructor0() {}
        virtual boost::shared_ptr<AbstractTool> operator()(std::string const& id) const
        {
            boost::shared_ptr<T> tool(new T(m_iconPath));
            tool->setId(id);
            return tool;
        }

    private:
        QString m_iconPath;
    };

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
