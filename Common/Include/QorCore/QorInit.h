#pragma once

#include <boost/function.hpp>

#include <vector>

namespace QorSystem {

enum RunStage { RunStage0 = 0, RunStage1 = 1, RunStage2 = 2, RunStage3 = 3 };

// The host's start-up registry: functions run once at a given start-up stage.
class QorInit
{
public:
    struct Entry
    {
        boost::function<void()> function;
        RunStage stage;
        int priority;
        bool done;
    };

    static QorInit* instance();

    void registerRunOnce(boost::function<void()> const& function, RunStage stage, int priority);
    // Runs each function of the stage not yet run, by priority then registration order.
    void runStage(RunStage stage);
    std::vector<Entry> const& entries() const { return m_entries; }

private:
    QorInit() {}
    std::vector<Entry> m_entries;
};

} // namespace QorSystem
