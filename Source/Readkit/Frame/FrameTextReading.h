#pragma once

#include <QorConjoin/BaseFrame.h>

#include <QDataStream>
#include <QString>
#include <QStringList>

namespace QorSystem {
namespace Import {

// Byte-level reading of the TAB-separated frame and measurement-chart files. A field runs
// to a TAB or CR; other bytes below 32 (LF included) are dropped; a field keeps at most its
// first 255 bytes, decoded with the host's compatibility codec. A line ends at a CR or at
// the end of the data.

// One line: its leading fields (four in a frame file, one in a chart file) and one value
// field per size (the list's size stays as given; fields past it are dropped).
struct FrameTextLine
{
    QString leading[4];
    QStringList values;

    explicit FrameTextLine(int sizes = 0);
    // Every field is empty.
    bool isBlank() const;
};

// Reads bytes from a stream bound to a device; `end` is the device's size when reading began.
class FrameTextReading
{
public:
    FrameTextReading(QDataStream& stream, int leadingFields);

    qint64 end() const { return m_end; }
    bool atEnd() const { return m_atEnd; }
    // Back to the start of the data.
    void rewind();

    // One field; sets endOfLine at a CR or the end of the data.
    QString controlImportReadRubric(bool* endOfLine);
    // One line into `line`.
    void controlImportReadLine(FrameTextLine& line);
    // Reads lines up to the one whose first field is `headerWord` (letter case aside);
    // true when the end of the data was reached, the header line without a CR included.
    bool skipHeader(FrameTextLine& line, QString const& headerWord);
    // Reads lines up to a non-blank one; false when the data ends first.
    bool readNonBlankLine(FrameTextLine& line);
    // Whether the data ended inside a line (bytes after the last CR): the file may be cut short.
    bool endsEarly() const { return m_endsEarly; }

private:
    QDataStream& m_stream;
    int m_leadingFields;
    qint64 m_end;
    bool m_atEnd;
    bool m_lineBegun = false;
    bool m_endsEarly = false;
};

// A value field in the user's length unit, in centimetres (text that is not a number reads
// as 0, and `ok`, when given, says whether it was one).
double valueInCentimeters(QString const& field, bool* ok = nullptr);
// The range of a measure in centimetres, and that of a level (a place along the centre line,
// on either side of it, as the frame model measures it).
enum class ValueKind { Measure, Level };
// Whether the value fields with text all read as numbers in the range of their kind: a
// measure from 0 to 400 cm, a level within the coordinate bound; never nan.
bool valuesInRange(QStringList const& fields, bool numbersOnly, ValueKind kind = ValueKind::Measure);
// The per-size values of a line: a field with text is read; an empty one repeats the
// previous size's value, or gives 0 for size 0.
void readValues(QStringList const& fields, ValuesAccordingSizes& values);

// Shows the message of the translation context to the user and keeps it in `message`
// (when given); answers false.
bool reportImportProblem(char const* context, char const* text, QString* message);

} // namespace Import
} // namespace QorSystem
