/*
 * Keeps recording sinks for log lines and inline hints, one of each per level from 0 to 3, in a
 * single shared table. DefaultLogger() and GetInlineHelp() hand out the sink for a level, and the
 * Sinks functions read, reset or switch off the same entries.
 */
#include <QorCore/Logger.h>

#include <QString>

#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>

namespace QorSystem {

namespace Private {
void printQString(std::wostream& stream, QString const& text, bool blankFirst)
{
    if (blankFirst)
        stream << L' ';
    stream << text.toStdWString();
}
} // namespace Private

namespace {
const int kLevels = 4;

struct SinkTable
{
    LogSink logs[kLevels];
    HintSink hints[kLevels];
    bool logNull[kLevels] = {false, false, false, false};
    bool hintNull[kLevels] = {false, false, false, false};
    // QOR_ECHO_LOG set: log lines are echoed to standard error (for the command-line host).
    bool echo = std::getenv("QOR_ECHO_LOG") != nullptr;
};

// Built on first use, so callers running during static initialisation find it ready. QOR_ECHO_LOG
// is read at that moment; afterwards the echo changes through setEchoLog().
SinkTable& table()
{
    static SinkTable sinks;
    return sinks;
}

bool validLevel(int level)
{
    return level >= 0 && level < kLevels;
}
} // namespace

template <>
void RecordingComposer<char>::write(String const& line)
{
    m_lines.push_back(line);
    if (table().echo)
        std::cerr << line << std::endl;
}

// Wide lines are stored without an echo, whatever the echo switch says.
template <>
void RecordingComposer<wchar_t>::write(String const& line)
{
    m_lines.push_back(line);
}

TextLineComposer<char>* DefaultLogger(LogLevel level)
{
    // Null covers both a level out of range and one switched off by setLogNull(). The range test
    // must come first, as it protects the array index.
    if (!validLevel(level) || table().logNull[level])
        return nullptr;
    return &table().logs[level];
}

TextLineComposer<wchar_t>* GetInlineHelp(InfoLevel level)
{
    if (!validLevel(level) || table().hintNull[level])
        return nullptr;
    return &table().hints[level];
}

namespace Sinks {
// Ignores the null switch, so the lines of a switched-off level can still be reached.
LogSink* logSink(int level)
{
    return validLevel(level) ? &table().logs[level] : nullptr;
}

HintSink* hintSink(int level)
{
    return validLevel(level) ? &table().hints[level] : nullptr;
}

std::vector<std::string> logLines(int level)
{
    return validLevel(level) ? table().logs[level].lines() : std::vector<std::string>();
}

std::vector<std::wstring> hintLines(int level)
{
    return validLevel(level) ? table().hints[level].lines() : std::vector<std::wstring>();
}

void setLogNull(int level, bool isNull)
{
    if (validLevel(level))
        table().logNull[level] = isNull;
}

void setHintNull(int level, bool isNull)
{
    if (validLevel(level))
        table().hintNull[level] = isNull;
}

// Resets lines, enabled flags and null switches at each level; the echo setting is kept.
void clearAll()
{
    for (int i = 0; i < kLevels; ++i) {
        table().logs[i].clear();
        table().logs[i].setEnabled(true);
        table().hints[i].clear();
        table().hints[i].setEnabled(true);
        table().logNull[i] = false;
        table().hintNull[i] = false;
    }
}

void setEchoLog(bool echo)
{
    table().echo = echo;
}
} // namespace Sinks

} // namespace QorSystem
