/*
 * Reads ASCII DXF as pairs of lines, a group code and then its value. Each call of next() loads
 * one pair, and the conversion methods work on the value of that pair. Lines are views into one
 * buffer that fill() shifts and refills, so a view lasts only until more is read. Bad input leaves
 * through fail(), which throws DXFParseError with a line number; toIntOr is the lenient exception
 * for values that are not integers.
 */
#include <QorImpExp/DXFGroupReader.h>
#include <QorImpExp/DXFParseError.h>

#include <QCoreApplication>
#include <QIODevice>

#include <charconv>
#include <cmath>
#include <cstring>

namespace QorSystem {
namespace Import {

namespace {

constexpr std::size_t kChunkSize = 256 * 1024;
constexpr char kBinaryDxfSignature[] = "AutoCAD Binary DXF";

QString tr(char const* text)
{
    return QCoreApplication::translate("QorSystem::Import::DXFParser", text);
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r';
}

// Returns a view into the same characters, so it lives no longer than they do; a text of blanks
// gives an empty view.
std::string_view trimmed(std::string_view text)
{
    std::size_t first = 0;
    while (first < text.size() && isBlank(text[first]))
        ++first;
    std::size_t last = text.size();
    while (last > first && isBlank(text[last - 1]))
        --last;
    return text.substr(first, last - first);
}

// A short, printable quotation of what was found, for the messages.
QString quoted(std::string_view text)
{
    std::string shown;
    for (char c : text.substr(0, 24))
        shown += (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) ? '?' : c;
    if (text.size() > 24)
        shown += "...";
    return QStringLiteral("\"%1\"").arg(QString::fromLatin1(shown.c_str()));
}

// std::from_chars refuses a leading plus, so one is removed first. The whole text must be used up:
// "12x" fails, though value may by then hold 12, so callers must go by the result.
template <typename T>
bool parseWhole(std::string_view text, T& value)
{
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty())
        return false;
    auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

// The plain forms that make up nearly every DXF number, read at speed: an optional sign
// and at most nine digits for an integer; for a real, at most fifteen digits with one
// point, which divided by an exact power of ten gives the correctly rounded value.
bool parseSimpleInt(std::string_view text, int& value)
{
    std::size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    // Catches an empty text and a lone sign, which also makes reading text[0] below valid. Nine
    // digits reach 999999999 at most, which fits a 32-bit int; longer texts are left to
    // parseWhole.
    if (i == text.size() || text.size() - i > 9)
        return false;
    int number = 0;
    for (std::size_t k = i; k < text.size(); ++k) {
        if (text[k] < '0' || text[k] > '9')
            return false;
        number = number * 10 + (text[k] - '0');
    }
    value = text[0] == '-' ? -number : number;
    return true;
}

bool parseSimpleDouble(std::string_view text, double& value)
{
    static double const powers[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    std::size_t i = (!text.empty() && (text[0] == '-' || text[0] == '+')) ? 1 : 0;
    long long mantissa = 0;
    int digits = 0;
    int decimals = 0;
    bool point = false;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c >= '0' && c <= '9') {
            // Leading zeros count too. The limit keeps the mantissa below 10^15, which a double
            // holds exactly, and decimals within the table of powers.
            if (++digits > 15)
                return false;
            mantissa = mantissa * 10 + (c - '0');
            decimals += point ? 1 : 0;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            // Exponents end up here; the caller then tries parseWhole.
            return false;
        }
    }
    if (digits == 0)
        return false;
    // "-12.50" gives the mantissa 1250 with 2 decimals, so 1250 / 100 = 12.5, negated below.
    double number = double(mantissa) / powers[decimals];
    value = text[0] == '-' ? -number : number;
    return true;
}

} // namespace

DXFGroupReader::DXFGroupReader(QIODevice& device, qint64 maxFileSize)
    : m_device(device)
    , m_maxFileSize(maxFileSize)
    , m_bytesRead(0)
    , m_buffer(kChunkSize)
    , m_begin(0)
    , m_end(0)
    , m_eof(false)
    , m_lineNumber(0)
    , m_pairs(0)
    , m_code(0)
    , m_nul(kNone)
{
    // A sequential device cannot tell its full size beforehand; for it the running count in fill()
    // enforces the limit.
    if (!m_device.isSequential() && m_device.size() > m_maxFileSize)
        fail(tr("the file is larger than %1 MB").arg(m_maxFileSize / (1024 * 1024)));
}

std::string_view DXFGroupReader::trimmedValue() const
{
    return trimmed(m_value);
}

bool DXFGroupReader::next()
{
    std::string_view codeLine;
    // The end of the file where a code belongs is the normal end. It is an error only when no pair
    // was read at all.
    if (!readLine(codeLine)) {
        if (m_pairs == 0)
            fail(tr("the file is empty"));
        return false;
    }
    // The code must be parsed before the value is read: reading the value may refill the buffer
    // and move the bytes that codeLine points to.
    m_code = parseCode(codeLine);
    // The missing line was never counted, so the message and the exception both name the line
    // after the last one.
    if (!readLine(m_value))
        fail(tr("the file ends where the value of group code %1 belongs, at line %2")
                 .arg(m_code)
                 .arg(m_lineNumber + 1),
             m_lineNumber + 1);
    ++m_pairs;
    return true;
}

double DXFGroupReader::toDouble() const
{
    double number = 0.0;
    std::string_view text = trimmedValue();
    if (parseSimpleDouble(text, number))
        return number;
    // std::from_chars also accepts "inf" and "nan", which isfinite refuses.
    if (!parseWhole(text, number) || !std::isfinite(number))
        fail(tr("number expected for group code %1 at line %2, found %3")
                 .arg(m_code)
                 .arg(m_lineNumber)
                 .arg(quoted(m_value)));
    return number;
}

int DXFGroupReader::toInt() const
{
    int number = 0;
    std::string_view text = trimmedValue();
    if (!parseSimpleInt(text, number) && !parseWhole(text, number))
        fail(tr("integer expected for group code %1 at line %2, found %3")
                 .arg(m_code)
                 .arg(m_lineNumber)
                 .arg(quoted(m_value)));
    return number;
}

int DXFGroupReader::toIntOr(int fallback) const
{
    int number = 0;
    std::string_view text = trimmedValue();
    // The fallback covers an empty value, a fraction and a number too large for an int alike.
    return parseSimpleInt(text, number) || parseWhole(text, number) ? number : fallback;
}

void DXFGroupReader::fail(QString const& what, int line) const
{
    // A negative line stands for the line read last.
    throw DXFParseError(what, line < 0 ? m_lineNumber : line);
}

// The next line without its line end; false at the end of the file.
bool DXFGroupReader::readLine(std::string_view& line)
{
    // Counted from m_begin, not from the start of the buffer, so it stays right when fill() moves
    // the bytes.
    std::size_t searched = 0; // bytes of the line already searched for its end
    for (;;) {
        char const* start = m_buffer.data() + m_begin;
        std::size_t available = m_end - m_begin;
        // DXF lines are short: a plain scan beats a call of memchr.
        char const* newline = nullptr;
        for (char const *p = start + searched, *end = start + available; p != end; ++p) {
            if (*p == '\n') {
                newline = p;
                break;
            }
        }
        std::size_t length = newline ? std::size_t(newline - start) : available;
        // Checked before a line end is found as well, so a file without line ends is refused early
        // instead of being buffered whole.
        if (length > std::size_t(kMaxLineLength))
            fail(tr("line %1 is longer than %2 characters").arg(m_lineNumber + 1).arg(kMaxLineLength),
                 m_lineNumber + 1);
        if (newline || m_eof) {
            // At the end of the file, remaining bytes still form a last line; only when none are
            // left is the reading over.
            if (!newline && length == 0)
                return false;
            ++m_lineNumber;
            // m_nul is the buffer position of the first zero byte found. It is tested when its
            // line is reached, not when the chunk is read, so the lines before it are still
            // delivered and the message names the right line.
            if (m_nul < m_begin + length)
                fail(tr("binary data at line %1").arg(m_lineNumber));
            m_begin += newline ? length + 1 : length;
            // Drops the CR of a CRLF. `start` still points at the line, as only m_begin has moved
            // on.
            if (length > 0 && start[length - 1] == '\r')
                --length;
            line = std::string_view(start, length);
            return true;
        }
        searched = available;
        fill();
    }
}

// Moves the unread bytes to the front and reads the next chunk behind them.
void DXFGroupReader::fill()
{
    std::size_t kept = m_end - m_begin;
    if (m_begin > 0 && kept > 0)
        std::memmove(m_buffer.data(), m_buffer.data() + m_begin, kept);
    // The position moves along with the bytes it refers to.
    if (m_nul != kNone)
        m_nul -= m_begin;
    m_begin = 0;
    m_end = kept;
    // Keeps at least half a chunk, 128 KB, free for the read, so the buffer grows only when the
    // unread rest takes up too much of it.
    if (m_buffer.size() - m_end < kChunkSize / 2)
        m_buffer.resize(m_end + kChunkSize);
    qint64 count = m_device.read(m_buffer.data() + m_end, qint64(m_buffer.size() - m_end));
    if (count <= 0) {
        m_eof = true;
        return;
    }
    bool first = m_bytesRead == 0;
    char const* chunk = m_buffer.data() + m_end;
    // Only the first zero byte matters, because reading stops at its line; while one is known, no
    // search is needed.
    if (m_nul == kNone) {
        if (auto const* nul = static_cast<char const*>(std::memchr(chunk, '\0', std::size_t(count))))
            m_nul = std::size_t(nul - m_buffer.data());
    }
    m_end += std::size_t(count);
    m_bytesRead += count;
    if (m_bytesRead > m_maxFileSize)
        fail(tr("the file is larger than %1 MB").arg(m_maxFileSize / (1024 * 1024)));
    // Runs once the new bytes are counted into m_end, because checkStart looks at the range from
    // m_begin to m_end.
    if (first)
        checkStart();
}

// The first bytes read: refuses binary DXF and skips a UTF-8 byte order mark.
void DXFGroupReader::checkStart()
{
    std::string_view start(m_buffer.data() + m_begin, m_end - m_begin);
    // The size less 1 leaves out the closing zero of the literal.
    if (start.substr(0, sizeof(kBinaryDxfSignature) - 1) == kBinaryDxfSignature)
        fail(tr("binary DXF files cannot be read, only ASCII DXF"));
    if (start.substr(0, 3) == "\xEF\xBB\xBF")
        m_begin += 3;
}

int DXFGroupReader::parseCode(std::string_view line) const
{
    // The common case at speed: blanks, then up to four digits.
    std::size_t i = 0;
    while (i < line.size() && line[i] == ' ')
        ++i;
    int code = 0;
    std::size_t digits = 0;
    // Stopping after the fifth digit keeps the sum small, and a count of 5 sends the line to the
    // full parser below.
    while (i < line.size() && digits < 5 && line[i] >= '0' && line[i] <= '9') {
        code = code * 10 + (line[i] - '0');
        ++i;
        ++digits;
    }
    // "  10" is finished here with code 10; "-1", or a code with blanks behind it, goes through
    // parseWhole, which sets the code anew.
    if (digits == 0 || digits == 5 || i != line.size()) {
        if (!parseWhole(trimmed(line), code))
            fail(tr("group code expected at line %1, found %2").arg(m_lineNumber).arg(quoted(line)));
    }
    if (code < -5 || code > 1071)
        fail(tr("unknown group code %1 at line %2").arg(code).arg(m_lineNumber));
    return code;
}

} // namespace Import
} // namespace QorSystem
