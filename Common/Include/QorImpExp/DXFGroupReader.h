#pragma once

#include <QString>
#include <QtGlobal>

#include <string>
#include <string_view>
#include <vector>

class QIODevice;

namespace QorSystem {
namespace Import {

// Reads an ASCII DXF file as group code and value pairs, LF or CRLF line ends, in chunks:
// memory stays the size of one chunk whatever the size of the file. Every fault throws a
// DXFParseError that names the line.
class DXFGroupReader
{
public:
    static constexpr qint64 kMaxFileSize = 256 * 1024 * 1024;
    static constexpr int kMaxLineLength = 64 * 1024;

    explicit DXFGroupReader(QIODevice& device, qint64 maxFileSize = kMaxFileSize);

    // Reads the next pair; false at the end of the file, which must fall between two pairs.
    bool next();

    int code() const { return m_code; }
    // The value line without its line end; valid until the next call of next().
    std::string_view value() const { return m_value; }
    // The value without blanks around it.
    std::string_view trimmedValue() const;
    // The line of the value, counted from 1.
    int line() const { return m_lineNumber; }

    // The value as a number; throws when it is not one.
    double toDouble() const;
    int toInt() const;
    // The value as an integer, or the fallback when it is not one (layer names).
    int toIntOr(int fallback) const;

    // Throws the error; at the line of the last value unless a line is given.
    [[noreturn]] void fail(QString const& what, int line = -1) const;

private:
    bool readLine(std::string_view& line);
    void fill();
    void checkStart();
    int parseCode(std::string_view line) const;

    QIODevice& m_device;
    qint64 m_maxFileSize;
    qint64 m_bytesRead;
    std::vector<char> m_buffer;
    std::size_t m_begin; // first unread byte
    std::size_t m_end;   // end of the bytes read
    bool m_eof;
    int m_lineNumber;
    long long m_pairs;
    int m_code;
    std::string_view m_value;
    static constexpr std::size_t kNone = std::size_t(-1);
    std::size_t m_nul; // where the first NUL byte of the buffer is, or kNone
};

} // namespace Import
} // namespace QorSystem
