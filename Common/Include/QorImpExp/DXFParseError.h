#pragma once

#include <QString>

#include <stdexcept>

namespace QorSystem {
namespace Import {

// A DXF file that cannot be read: says what and where ("group code expected at line 412").
class DXFParseError : public std::runtime_error
{
public:
    DXFParseError(QString const& message, int line)
        : std::runtime_error(message.toUtf8().toStdString()), m_message(message), m_line(line)
    {
    }

    QString message() const { return m_message; }
    // The line of the file, counted from 1; 0 when the fault is not on a line.
    int line() const { return m_line; }

private:
    QString m_message;
    int m_line;
};

} // namespace Import
} // namespace QorSystem
