/*
 * Splits a byte stream into TAB-separated fields and CR-ended lines, and turns value fields into
 * centimetres. Lines are built from fields, and skipHeader and readNonBlankLine pull lines until
 * one fits. These methods share the stream's position and the end flags, so a second pass over the
 * data has to start with rewind. The free functions work on value fields alone: valuesInRange can
 * reject bad text beforehand, while readValues takes it as 0.
 */
#include "FrameTextReading.h"

#include <QorCore/LengthUnit.h>
#include <QorCore/QorApplication.h>
#include <QorCore/QorLocale.h>
#include <QorGeo/GeoConstants.h>
#include <QorImpExp/ImportWarning.h>

#include <QCoreApplication>

#include <QIODevice>
#include <QTextCodec>

namespace QorSystem {
namespace Import {

namespace {
const int kMaxFieldBytes = 255;
const unsigned char kTab = 9;
const unsigned char kCarriageReturn = 13;
const double kMaxValue = 400.0;
} // namespace

FrameTextLine::FrameTextLine(int sizes)
{
    // The list is filled up front because controlImportReadLine assigns by index and takes its
    // length as the number of sizes.
    for (int i = 0; i < sizes; ++i)
        values.append(QString());
}

bool FrameTextLine::isBlank() const
{
    for (QString const& field : leading)
        if (!field.isEmpty())
            return false;
    for (QString const& field : values)
        if (!field.isEmpty())
            return false;
    return true;
}

FrameTextReading::FrameTextReading(QDataStream& stream, int leadingFields)
    : m_stream(stream), m_leadingFields(leadingFields), m_end(stream.device() ? stream.device()->size() : 0),
      m_atEnd(false)
{
}

void FrameTextReading::rewind()
{
    m_stream.device()->seek(0);
    // A read error stays in the stream's status, and the field loop would then stop before its
    // first byte.
    m_stream.resetStatus();
    m_atEnd = false;
    m_lineBegun = false;
    m_endsEarly = false;
}

QString FrameTextReading::controlImportReadRubric(bool* endOfLine)
{
    QByteArray bytes;
    *endOfLine = false;
    QIODevice* device = m_stream.device();
    for (;;) {
        if (device->pos() >= m_end || m_stream.status() != QDataStream::Ok) {
            m_atEnd = true;
            // Reaching the end also closes the line, so a last line without a CR is still
            // delivered; it is only marked as ending early.
            m_endsEarly = m_endsEarly || m_lineBegun;
            *endOfLine = true;
            break;
        }
        quint8 byte = 0;
        m_stream >> byte;
        // An LF does not begin a line, so data that ends in CR LF is not taken as cut short.
        if (byte == kTab || byte >= 32)
            m_lineBegun = true;
        else if (byte == kCarriageReturn)
            m_lineBegun = false;
        if (byte == kTab)
            break;
        if (byte == kCarriageReturn) {
            *endOfLine = true;
            break;
        }
        // Bytes past the limit are still consumed, so the next field starts after its own TAB.
        if (byte >= 32 && bytes.size() < kMaxFieldBytes)
            bytes.append(static_cast<char>(byte));
    }
    QTextCodec* codec = QorApplication::instance() ? QorApplication::instance()->codecForCompat() : nullptr;
    return codec ? codec->toUnicode(bytes) : QString::fromLatin1(bytes);
}

void FrameTextReading::controlImportReadLine(FrameTextLine& line)
{
    // The caller reuses the line, and a short one fills only its first fields, so old text has to
    // go first.
    for (QString& field : line.leading)
        field.clear();
    for (QString& field : line.values)
        field.clear();
    bool endOfLine = false;
    for (int i = 0; i < m_leadingFields && !endOfLine; ++i)
        line.leading[i] = controlImportReadRubric(&endOfLine);
    for (int i = 0; i < line.values.size() && !endOfLine; ++i)
        line.values[i] = controlImportReadRubric(&endOfLine);
    // Surplus fields are read through to the CR; otherwise the next call would begin in the middle
    // of this line.
    while (!endOfLine)
        controlImportReadRubric(&endOfLine);
}

bool FrameTextReading::skipHeader(FrameTextLine& line, QString const& headerWord)
{
    QString const wanted = headerWord.toLower();
    for (;;) {
        controlImportReadLine(line);
        if (line.leading[0].toLower() == wanted || m_atEnd)
            return m_atEnd;
    }
}

bool FrameTextReading::readNonBlankLine(FrameTextLine& line)
{
    for (;;) {
        controlImportReadLine(line);
        // The text test comes before the end test, so a last line without a CR still counts as
        // read.
        if (!line.isBlank())
            return true;
        if (m_atEnd)
            return false;
    }
}

double valueInCentimeters(QString const& field, bool* ok)
{
    double const value = field.toDouble(ok);
    return QorLocale().lengthUnit().convertTo(value, LengthUnit::centimeter());
}

bool valuesInRange(QStringList const& fields, bool numbersOnly, ValueKind kind)
{
    double const lowest = kind == ValueKind::Measure ? 0.0 : -kMaxCoordinate;
    double const highest = kind == ValueKind::Measure ? kMaxValue : kMaxCoordinate;
    for (QString const& field : fields) {
        if (field.isEmpty())
            continue;
        bool number = false;
        double const value = valueInCentimeters(field, &number);
        // The negated form also rejects nan, for which both comparisons are false. Without
        // numbersOnly, text that is no number counts as 0 and passes.
        if ((numbersOnly && !number) || !(value >= lowest && value <= highest))
            return false;
    }
    return true;
}

void readValues(QStringList const& fields, ValuesAccordingSizes& values)
{
    values.values.clear();
    // With centimetres as the user's unit, the fields "10", "" and "12" give 10, 10 and 12.
    for (int i = 0; i < fields.size(); ++i) {
        if (!fields[i].isEmpty())
            values.values.append(valueInCentimeters(fields[i]));
        else
            values.values.append(i == 0 ? 0.0 : values.values.last());
    }
}

bool reportImportProblem(char const* context, char const* text, QString* message)
{
    QString const translated = QCoreApplication::translate(context, text);
    if (message)
        *message = translated;
    showImportWarning(translated);
    return false;
}

} // namespace Import
} // namespace QorSystem
