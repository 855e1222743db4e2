#include "TextExportOptions.h"

#include <QDataStream>

namespace QorSystem {

namespace {
// The layout of the stored record; a record of another version reads as corrupt.
const quint8 kStreamVersion = 1;

// Settings are read when a QSettings object is made, so the type must be known from load time.
const int kRegisteredAtLoad = TextExportOptions::registerMetaType();
} // namespace

TextExportOptions::TextExportOptions()
    : fieldSeparator(tab()), repeatSeparator(groupSeparator()), oneLinePerSize(false), hasPieceColumns(false),
      hasMeasureColumns(false), hasSizeColumns(false)
{
}

QString TextExportOptions::tab()
{
    return QString(QChar(0x09));
}

QString TextExportOptions::groupSeparator()
{
    return QString(QChar(0x1D));
}

int TextExportOptions::registerMetaType()
{
    static int const id = [] {
        int type = qRegisterMetaType<TextExportOptions>("QorSystem::TextExportOptions");
        qRegisterMetaTypeStreamOperators<TextExportOptions>("QorSystem::TextExportOptions");
        return type;
    }();
    return id;
}

QDataStream& operator<<(QDataStream& stream, TextExportOptions const& options)
{
    stream << kStreamVersion << options.fieldSeparator << options.repeatSeparator << options.oneLinePerSize
           << options.hasPieceColumns << options.hasMeasureColumns << options.hasSizeColumns;
    return stream;
}

QDataStream& operator>>(QDataStream& stream, TextExportOptions& options)
{
    quint8 version = 0;
    stream >> version;
    if (version != kStreamVersion) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return stream;
    }
    TextExportOptions read;
    stream >> read.fieldSeparator >> read.repeatSeparator >> read.oneLinePerSize >> read.hasPieceColumns >>
        read.hasMeasureColumns >> read.hasSizeColumns;
    if (stream.status() == QDataStream::Ok)
        options = read;
    return stream;
}

} // namespace QorSystem
