#pragma once

#include <Shapemerge/AssistantFactory.h>
#include <Shapemerge/CAssistantState.h>

#include <QString>

#include <boost/function.hpp>
#include <boost/shared_ptr.hpp>

#include <map>
#include <vector>

namespace QorSystem {

// The check registry: key -> functor that builds the check. Each check's source registers
// its key while the library loads.
class StateFactory : public AssistantFactory
{
public:
    typedef boost::function<boost::shared_ptr<CAssistantState>(QString const&)> Functor;
    typedef std::map<QString, Functor> StateMap;

    // Builds a check of class T named after the key, with the stored group and description.
    template <typename T, typename A>
    class Constructor1
    {
    public:
        Constructor1(A const& group, A const& description) : m_group(group), m_description(description) {}
        virtual boost::shared_ptr<CAssistantState> operator()(QString const& key) const
        {
            boost::shared_ptr<T> state(new T);
            state->setName(key);
            state->setGroup(m_group);
            state->setDescription(m_description);
            return state;
        }

    private:
        A m_group;
        A m_description;
    };

    // The one factory, built on first use and destroyed at exit.
    static StateFactory* instance();

    // The keys in ascending QString order.
    std::vector<QString> availableAssistants() const override;
    // A new check; for an unknown key a level-2 log line and an empty pointer.
    boost::shared_ptr<CAssistantState> createAssistant(QString const& key) override;

    // Stores a functor under a key; an entry already there is replaced.
    void store(QString const& key, Functor const& functor) { m_states[key] = functor; }

private:
    StateFactory() {}
    StateMap m_states;
};

namespace Registration {
// Registers check class T under the key, with empty group and description; answers 0.
template <typename T>
int assistantState(QString const& key)
{
    QString const group;
    QString const description;
    StateFactory::instance()->store(key, StateFactory::Constructor1<T, QString>(group, description));
    return 0;
}
} // namespace Registration

} // namespace QorSystem

#define QOR_STATE_REGISTRATION_NAME(line) initVar_##line
#define QOR_STATE_REGISTRATION(line) QOR_STATE_REGISTRATION_NAME(line)

// Registers a check class under its key from the check's own source, as the initialiser of a
// file-local integer named after the line.
#define QOR_REGISTER_STATE(StateClass, key)                                                          \
    namespace {                                                                                      \
    [[maybe_unused]] int QOR_STATE_REGISTRATION(__LINE__) =                                          \
        ::QorSystem::Registration::assistantState<StateClass>(QString::fromLatin1(key));            \
    }

// The library's entry point, looked up by name; the answer is not to be deleted.
extern "C" Q_DECL_EXPORT QorSystem::AssistantFactory* patternplugin();
