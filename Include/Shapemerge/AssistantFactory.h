#pragma once

#include <QObject>
#include <QString>

#include <boost/shared_ptr.hpp>

#include <vector>

namespace QorSystem {

class CAssistantState;

// The host's interface to a library of pattern assistant checks.
class AssistantFactory : public QObject
{
    Q_OBJECT
public:
    AssistantFactory() {}
    ~AssistantFactory() override {}

    // The keys of the checks, in the order the host offers them.
    virtual std::vector<QString> availableAssistants() const = 0;
    // A new check for the key, or an empty pointer for a key the library does not know.
    virtual boost::shared_ptr<CAssistantState> createAssistant(QString const& key) = 0;
};

} // namespace QorSystem
