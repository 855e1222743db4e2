/*
 * Keeps a log of command calls and lets a caller script their outcome. Commands record each call
 * and then ask whether to refuse it; refusals and answers are stored per operation name, so the
 * same string must be used on both sides. One shared instance holds it all, and its state carries
 * over between calls until clear.
 */
#include <Shapeview/CommandRecorder.h>

namespace QorSystem {

CommandRecorder* CommandRecorder::instance()
{
    static CommandRecorder recorder;
    return &recorder;
}

void CommandRecorder::record(QString const& operation, QString const& arguments)
{
    m_calls.append(Call{operation, arguments});
}

QStringList CommandRecorder::operations() const
{
    QStringList names;
    for (Call const& call : m_calls)
        names << call.operation;
    return names;
}

int CommandRecorder::count(QString const& operation) const
{
    return operations().count(operation);
}

// Asking uses up one refusal: a count of 2 refuses the next two calls and lets the third go on.
bool CommandRecorder::takeRefusal(QString const& operation)
{
    auto found = m_refusals.find(operation);
    if (found == m_refusals.end() || found->second <= 0)
        return false;
    --found->second;
    return true;
}

// Answers are handed out in the order they were queued, and the fallback applies once the queue is
// empty.
bool CommandRecorder::scriptedAnswer(QString const& operation, bool fallback)
{
    auto found = m_answers.find(operation);
    if (found == m_answers.end() || found->second.empty())
        return fallback;
    bool answer = found->second.front();
    found->second.pop_front();
    return answer;
}

void CommandRecorder::clear()
{
    m_calls.clear();
    m_refusals.clear();
    m_answers.clear();
}

} // namespace QorSystem
