/*
 * Keeps the process-wide table of check builders, creates checks from it by key, and hands it out
 * through the library's C entry point.
 */
#include "StateFactory.h"

#include <QorCore/Logger.h>

namespace QorSystem {

StateFactory* StateFactory::instance()
{
    // Built on first call, so registrations running during static initialisation find it ready in
    // whatever order the sources are initialised.
    static StateFactory factory;
    return &factory;
}

std::vector<QString> StateFactory::availableAssistants() const
{
    std::vector<QString> keys;
    keys.reserve(m_states.size());
    for (StateMap::value_type const& entry : m_states)
        keys.push_back(entry.first);
    return keys;
}

boost::shared_ptr<CAssistantState> StateFactory::createAssistant(QString const& key)
{
    // Uses find because operator[] would insert an empty functor for an unknown key.
    StateMap::const_iterator found = m_states.find(key);
    if (found == m_states.end()) {
        LogLine(LogLevel2) << "No such tool id" << key;
        return boost::shared_ptr<CAssistantState>();
    }
    // An entry without functor throws boost::bad_function_call.
    return found->second(key);
}

} // namespace QorSystem

QorSystem::AssistantFactory* patternplugin()
{
    return QorSystem::StateFactory::instance();
}
