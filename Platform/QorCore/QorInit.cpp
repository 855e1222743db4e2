/*
 * Collects start-up functions and runs those of a requested stage, at most once per registration,
 * in ascending order of priority.
 */
#include <QorCore/QorInit.h>

#include <algorithm>
#include <numeric>

namespace QorSystem {

QorInit* QorInit::instance()
{
    static QorInit init;
    return &init;
}

void QorInit::registerRunOnce(boost::function<void()> const& function, RunStage stage, int priority)
{
    m_entries.push_back(Entry{function, stage, priority, false});
}

void QorInit::runStage(RunStage stage)
{
    // Sorting indices leaves m_entries in registration order, and the stable sort keeps that order
    // among equal priorities.
    std::vector<size_t> order(m_entries.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [this](size_t a, size_t b) { return m_entries[a].priority < m_entries[b].priority; });
    for (size_t index : order) {
        Entry& entry = m_entries[index];
        if (entry.stage != stage || entry.done)
            continue;
        // Marked before the call, so a function that runs the same stage again is not entered
        // twice.
        entry.done = true;
        if (entry.function)
            entry.function();
    }
}

} // namespace QorSystem
