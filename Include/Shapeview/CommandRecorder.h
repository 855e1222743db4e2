#pragma once

#include <QString>
#include <QStringList>

#include <deque>
#include <map>

namespace QorSystem {

// Logs each static call of the tools' commands (checks and create functions) and lets a test
// script their answers: queue the answers of a check, or make the next create answer null.
class CommandRecorder
{
public:
    struct Call
    {
        QString operation; // "AddSegmentCommand::create"
        QString arguments;
    };

    static CommandRecorder* instance();

    void record(QString const& operation, QString const& arguments = QString());
    QList<Call> const& calls() const { return m_calls; }
    QStringList operations() const;
    int count(QString const& operation) const;

    // The next create of the operation answers null.
    void refuseNext(QString const& operation) { ++m_refusals[operation]; }
    // Called by a create function: true when a refusal was queued for it (and consumes it).
    bool takeRefusal(QString const& operation);
    // Queues an answer for a check; `scriptedAnswer` gives it (and consumes it) or `fallback`.
    void queueAnswer(QString const& operation, bool answer) { m_answers[operation].push_back(answer); }
    bool scriptedAnswer(QString const& operation, bool fallback);

    void clear();

private:
    CommandRecorder() {}
    QList<Call> m_calls;
    std::map<QString, int> m_refusals;
    std::map<QString, std::deque<bool> > m_answers;
};

} // namespace QorSystem
