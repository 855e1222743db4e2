#pragma once

#include <QorCore/TextLineComposer.h>

#include <string>
#include <vector>

namespace QorSystem {

enum LogLevel { LogLevel0 = 0, LogLevel1 = 1, LogLevel2 = 2, LogLevel3 = 3 };
enum InfoLevel { InfoLevel0 = 0, InfoLevel1 = 1, InfoLevel2 = 2, InfoLevel3 = 3 };

// A composer that keeps every line it receives (the host's log and hint sinks).
template <typename CharT>
class RecordingComposer : public TextLineComposer<CharT>
{
public:
    typedef typename TextLineComposer<CharT>::String String;
    std::vector<String> const& lines() const { return m_lines; }
    void clear() { m_lines.clear(); }

protected:
    void write(String const& line) override;

private:
    std::vector<String> m_lines;
};

typedef RecordingComposer<char> LogSink;
typedef RecordingComposer<wchar_t> HintSink;

// The log line composer of a level, or null when that level is dropped.
TextLineComposer<char>* DefaultLogger(LogLevel level);
// The hint line composer of a level, or null when that level is dropped.
TextLineComposer<wchar_t>* GetInlineHelp(InfoLevel level);

// Starts one log or hint statement; a level without composer drops the whole statement.
// Usage: LogLine(LogLevel2) << "No such tool id" << id;
inline TextLineComposer<char>::TextLine LogLine(LogLevel level)
{
    return TextLineComposer<char>::TextLine(DefaultLogger(level));
}
inline TextLineComposer<wchar_t>::TextLine HintLine(InfoLevel level)
{
    return TextLineComposer<wchar_t>::TextLine(GetInlineHelp(level));
}

namespace Sinks {
// The host's sinks (ours): what a level recorded, and control over null or disabled levels.
LogSink* logSink(int level);
HintSink* hintSink(int level);
std::vector<std::string> logLines(int level);
std::vector<std::wstring> hintLines(int level);
// Makes a level answer null (dropped) or a composer again.
void setLogNull(int level, bool isNull);
void setHintNull(int level, bool isNull);
void clearAll();
// When set, log lines are echoed to standard error as they arrive.
void setEchoLog(bool echo);
} // namespace Sinks

} // namespace QorSystem
