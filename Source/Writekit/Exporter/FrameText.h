#pragma once

#include <QorCore/QListEx.h>

#include <QChar>
#include <QList>
#include <QString>

class QIODevice;
class QTextStream;

namespace QorSystem {

class BaseFrame;
class DocumentPat;
class FrameSet;
class GradationData;
class LengthUnit;

// What the frame, specs and measurement chart text files share: cells end with one TAB, lines
// with one CR (never an LF), and lengths are written in the user's unit as plain numbers.
namespace FrameText {

const QChar seperator = QLatin1Char('\t');
const QChar newline = QLatin1Char('\r');

// A text as one cell: the TABs, CRs and LFs in it become blanks.
QString cell(QString text);
// The document's grading table; throws "Invalid Operation" for a document without one.
GradationData const& gradingOf(DocumentPat const& document);
// The first of the document's frame sets named exactly `name`, or null.
FrameSet const* findSet(DocumentPat const& document, QString const& name);
// The document's file name without its folders; empty for a document without a file.
QString styleFileName(DocumentPat const& document);

// One cell per size, `count` cells joined by TABs: each value from centimetres into `unit`;
// a size the list holds no value for, or no number within the coordinate bound, gets an empty
// cell.
QString valueCells(QListEx<double> const& values, int count, LengthUnit const& unit);

// The table of a specs or measurement chart file: "Style File:", an empty line, "Number of
// Sizes:", the size breaks, "Name" with the size numbers, then one line per selected element
// of the set (name and values). The fixed words are translated in `context`.
void writeNamedValues(DocumentPat const& document, QIODevice* device, QString const& setName, char const* context,
                      QList<BaseFrame*> (*elementsOf)(FrameSet const&));

} // namespace FrameText

} // namespace QorSystem
