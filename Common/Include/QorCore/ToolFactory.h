#pragma once

#include <QObject>

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace QorSystem {

class AbstractTool;

// The host's interface to a library of tools.
class ToolFactory : public QObject
{
    Q_OBJECT
public:
    ToolFactory() {}
    ~ToolFactory() override {}

    virtual std::vector<std::string> availableTools() const = 0;
    virtual boost::shared_ptr<AbstractTool> createTool(std::string const& id) = 0;
};

} // namespace QorSystem
