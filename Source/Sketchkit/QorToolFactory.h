#pragma once

#include "ToolBase.h"

#include <QorCore/Logger.h>
#include <QorCore/ToolFactory.h>

#include <QString>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <map>
#include <string>

namespace QorSystem {

// The tool registry: tool id -> functor that builds the tool. Filled while the library loads.
class QorToolFactory : public ToolFactory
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
        virtual boost::shared_ptr<AbstractTool> operator()(std::string const& id) const
        {
            boost::shared_ptr<T> tool(new T(m_iconPath));
            tool->setId(id);
            return tool;
        }

    private:
        QString m_iconPath;
    };

    // Builds a tool of class T from one stored argument and the icon path.
    template <typename T, typename A>
    class Constructor1
    {
    public:
        Constructor1(QString const& iconPath, A const& argument) : m_iconPath(iconPath), m_argument(argument) {}
        virtual boost::shared_ptr<AbstractTool> operator()(std::string const& id) const
        {
            boost::shared_ptr<T> tool(new T(m_argument, m_iconPath));
            tool->setId(id);
            return tool;
        }

    private:
        QString m_iconPath;
        A m_argument;
    };

    static QorToolFactory* instance();

    std::vector<std::string> availableTools() const override;
    boost::shared_ptr<AbstractTool> createTool(std::string const& id) override;

    // Stores a functor under an id; an entry already there is replaced.
    void store(std::string const& id, Functor const& functor) { m_tools[id] = functor; }

private:
    QorToolFactory() {}
    ToolMap m_tools;
};

// What every tool registry does with its map; header-inline, for each library holding one.
namespace ToolRegistry {
// Every id in map order.
inline std::vector<std::string> ids(QorToolFactory::ToolMap const& tools)
{
    std::vector<std::string> ids;
    ids.reserve(tools.size());
    for (QorToolFactory::ToolMap::value_type const& entry : tools)
        ids.push_back(entry.first);
    return ids;
}

// The new tool of the id, or an empty pointer and a log line for an id not registered.
inline boost::shared_ptr<AbstractTool> create(QorToolFactory::ToolMap const& tools, std::string const& id)
{
    QorToolFactory::ToolMap::const_iterator found = tools.find(id);
    if (found == tools.end()) {
        LogLine(LogLevel2) << "No such tool id" << id.c_str();
        return boost::shared_ptr<AbstractTool>();
    }
    return found->second(id);
}
} // namespace ToolRegistry

} // namespace QorSystem

// Stores a Constructor1 for the tool class under the id.
template <typename T, typename A>
void RegisterTool(std::string const& id, QString const& iconPath, A const& argument)
{
    QorSystem::QorToolFactory::instance()->store(id, QorSystem::QorToolFactory::Constructor1<T, A>(iconPath, argument));
}

namespace QorSystem {
// Registrations made by the tools' sources while the library loads, each as the initialiser
// of a file-local constant: run-once functions first, then the tool ids.
namespace Registration {
template <typename T>
bool constructor0(std::string const& id, QString const& iconPath)
{
    QorToolFactory::instance()->store(id, QorToolFactory::Constructor0<T>(iconPath));
    return true;
}

template <typename T, typename A>
bool constructor1(std::string const& id, QString const& iconPath, A const& argument)
{
    QorToolFactory::instance()->store(id, QorToolFactory::Constructor1<T, A>(iconPath, argument));
    return true;
}

template <typename T, typename A>
bool registerTool(std::string const& id, QString const& iconPath, A const& argument)
{
    RegisterTool<T, A>(id, iconPath, argument);
    return true;
}

// Hands a function to the host's start-up registry: run stage 2, priority 0.
bool runOnce(boost::function<void()> const& function);
} // namespace Registration
} // namespace QorSystem
