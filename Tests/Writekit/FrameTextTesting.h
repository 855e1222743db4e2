#pragma once

#include <QByteArray>
#include <QBuffer>
#include <QString>

#include <vector>

namespace FrameTextTesting {

// The lines, each ended by one CR.
inline QByteArray crLines(std::vector<char const*> const& lines)
{
    QByteArray bytes;
    for (char const* line : lines)
        bytes += QByteArray(line) + '\r';
    return bytes;
}

// What a writer (anything with the four-argument exportDocument) writes for a set.
template <typename Writer, typename Document>
QByteArray written(Document const& document, QString const& setName)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    Writer().exportDocument(document, &buffer, QStringLiteral("not-written.txt"), setName);
    return buffer.data();
}

} // namespace FrameTextTesting
