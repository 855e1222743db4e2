/*
 * Cuts a byte stream into single commands, one for each call of GetNextCommand. Both extractors
 * draw bytes from the same chunked buffer, build the command in m_command and return it as
 * zero-terminated text, which the next call overwrites. One splits at two-letter mnemonics and
 * tidies their parameters, the other takes a line as a command. The end of the data and an error
 * both give an empty command and set m_end; an error also leaves its message in m_error.
 */
#include <QorImpExp/CmdExtractor.h>

#include <QCoreApplication>
#include <QDataStream>

#include <cctype>

namespace QorSystem {
namespace Import {

namespace {

const std::size_t kChunk = 1 << 16;
const char kEtx = 0x03;
const char kEscape = 0x1b;

QString tr(char const* text)
{
    return QCoreApplication::translate("QorSystem::Import::CmdExtractor", text);
}

bool isLetter(int c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

bool isBlank(int c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ';' || c == ',';
}

} // namespace

CmdExtractor::CmdExtractor(QDataStream& stream)
    : m_stream(stream), m_buffer(kChunk), m_next(0), m_filled(0), m_position(0), m_end(false)
{
    m_command.reserve(256);
}

// Gives a byte as 0 to 255, or -1 when nothing more can be read or there is no device. The
// unsigned cast keeps the byte 0xff from looking like that -1.
int CmdExtractor::nextByte()
{
    if (m_next == m_filled) {
        int read = m_stream.device() ? m_stream.readRawData(m_buffer.data(), int(m_buffer.size())) : -1;
        if (read <= 0)
            return -1;
        m_filled = std::size_t(read);
        m_next = 0;
    }
    ++m_position;
    return static_cast<unsigned char>(m_buffer[m_next++]);
}

// Adds the closing zero to m_command itself, so the pointer holds only until m_command changes.
char* CmdExtractor::command()
{
    m_command.push_back('\0');
    return m_command.data();
}

// On false, fail() has already emptied m_command and set the end, so a caller that then returns
// command() hands out an empty string.
bool CmdExtractor::append(char byte, int bound)
{
    if (int(m_command.size()) >= bound) {
        fail(tr("A command near byte %1 is longer than %2 bytes.").arg(m_position).arg(bound));
        return false;
    }
    m_command.push_back(byte);
    return true;
}

QString CmdExtractor::where() const
{
    return tr("byte %1").arg(m_commandByte);
}

char* CmdExtractor::finish()
{
    m_end = true;
    m_command.clear();
    return command();
}

char* CmdExtractor::fail(QString const& message)
{
    // The first message is kept, since later ones may only follow from it.
    if (m_error.isEmpty())
        m_error = message;
    return finish();
}

int CmdExtractorGGT::peekOrNext()
{
    // m_pending holds a byte that the command before read too far, such as the first letter of the
    // next mnemonic.
    int c = m_pending >= 0 ? m_pending : nextByte();
    m_pending = -1;
    return c;
}

char* CmdExtractorGGT::GetNextCommand()
{
    m_command.clear();
    if (atEnd())
        return finish();
    int c = peekOrNext();
    // Up to the first letter of a mnemonic.
    while (c >= 0 && !isLetter(c)) {
        if (c == kEscape) {
            // A device control sequence: up to its closing letter or colon.
            c = nextByte();
            while (c >= 0 && !isLetter(c) && c != ':')
                c = nextByte();
        }
        // Also steps over the byte that closed an escape sequence, so that a closing letter is not
        // taken for the start of a mnemonic.
        c = c >= 0 ? nextByte() : c;
    }
    if (c < 0)
        return finish();
    markStart();
    int second = nextByte();
    if (second < 0 || !isLetter(second)) {
        m_endsEarly = second < 0;
        return finish();
    }
    // Upper case makes "pu" and "PU" the same command.
    m_command.push_back(char(std::toupper(c)));
    m_command.push_back(char(std::toupper(second)));
    if (m_command[0] == 'L' && m_command[1] == 'B')
        return label();
    if (m_command[0] == 'D' && m_command[1] == 'T')
        return terminatorDefinition();
    if (m_command[0] == 'C' && m_command[1] == 'O')
        return comment();
    if (m_command[0] == 'P' && m_command[1] == 'E')
        return encodedPolyline();
    // Parameters: up to ";", the next mnemonic or an escape.
    for (c = nextByte(); c >= 0; c = nextByte()) {
        if (c == ';')
            break;
        if (isLetter(c) || c == kEscape) {
            m_pending = c;
            break;
        }
        // Separators become commas one for one: "PU10 20;" gives "PU10,20", while "PU10, 20;"
        // gives "PU10,,20", so whoever splits the parameters meets empty ones.
        if (!append(isBlank(c) ? ',' : char(c)))
            return command();
    }
    while (m_command.size() > 2 && m_command.back() == ',')
        m_command.pop_back();
    // A file that stops inside the numbers of a command may have been cut short.
    m_endsEarly = c < 0 && m_command.size() > 2;
    return command();
}

char* CmdExtractorGGT::label()
{
    int c = nextByte();
    // The text is kept byte for byte, blanks and case included. The bound adds 2 for the mnemonic
    // already in m_command.
    for (; c >= 0 && c != static_cast<unsigned char>(m_terminator) && c != '\r' && c != '\n'; c = nextByte())
        if (!append(char(c), kMaxLabel + 2))
            return command();
    if (c == static_cast<unsigned char>(m_terminator) && m_terminatorKept && !append(char(c), kMaxLabel + 2))
        return command();
    m_endsEarly = c < 0;
    return command();
}

// A comment: a quoted text, or (as lax files write it) anything up to ";".
char* CmdExtractorGGT::comment()
{
    bool quoted = false;
    int c = nextByte();
    // A ";" between quotes does not end the comment. Its text is dropped and only the mnemonic is
    // returned.
    for (; c >= 0 && (quoted || c != ';'); c = nextByte())
        if (c == '"')
            quoted = !quoted;
    return command();
}

// Encoded polyline data: every byte up to ";" (letters are digits there).
char* CmdExtractorGGT::encodedPolyline()
{
    int c = nextByte();
    for (; c >= 0 && c != ';'; c = nextByte())
        if (!append(char(c)))
            return command();
    m_endsEarly = c < 0;
    return command();
}

char* CmdExtractorGGT::terminatorDefinition()
{
    int c = nextByte();
    if (c < 0 || c == ';')
        return command();
    // The byte right after the mnemonic is the terminator, even if it is a letter or a blank.
    // "DT*,1;" gives "DT*1"; m_terminator itself is not changed here.
    m_command.push_back(char(c));
    // The mode, up to ";" or the next mnemonic.
    for (c = nextByte(); c >= 0 && c != ';'; c = nextByte()) {
        if (isLetter(c) || c == kEscape) {
            m_pending = c;
            break;
        }
        if (!isBlank(c) && !append(char(c), 16))
            return command();
    }
    return command();
}

char* CmdExtractorSTD::GetNextCommand()
{
    m_command.clear();
    if (atEnd())
        return finish();
    int c = nextByte();
    // Lines end with LF, CR or CRLF.
    auto lineEnd = [this](int byte) {
        // The LF of a CRLF belongs to the line end already counted at the CR. The CR may have been
        // read by the call before, so the flag is a member.
        if (byte == '\n' && m_afterCr) {
            m_afterCr = false;
            return;
        }
        m_afterCr = byte == '\r';
        ++m_line;
    };
    while (c == '\r' || c == '\n' || c == ' ' || c == '\t') {
        if (c == '\r' || c == '\n')
            lineEnd(c);
        else
            m_afterCr = false;
        c = nextByte();
    }
    if (c < 0)
        return finish();
    m_afterCr = false;
    markStart();
    // m_line counts the lines that have ended, so the current one is one further.
    m_commandLine = m_line + 1;
    for (; c >= 0 && c != '\r' && c != '\n'; c = nextByte())
        if (!append(char(c)))
            return command();
    if (c >= 0)
        lineEnd(c);
    // A last line without a line end may have been cut short.
    m_endsEarly = c < 0;
    return command();
}

QString CmdExtractorSTD::where() const
{
    return tr("line %1").arg(m_commandLine);
}

} // namespace Import
} // namespace QorSystem
