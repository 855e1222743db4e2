/*
 * Writes a document's pieces as lines of separated fields. exportDocument turns column indices
 * into functions of the table from getFunctorsList, notes which kinds of columns are among them,
 * and decides from that whether a piece takes one line or one for each size. The column functions
 * then fetch their values and end their own fields. Those with a value per size ask sizesOfLine,
 * which has to agree with the line loop, so both work from the same copy of the options. A
 * function's position in the table is its index for callers, for derived tables and for the kind
 * ranges.
 */
#include "TextExporter.h"
#include "../PointCodeCount.h"
#include "../ExportBounds.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/GradationData.h>
#include <QorConjoin/IteratorGabarit.h>
#include <QorConjoin/IteratorVector.h>
#include <QorCore/AssertionError.h>
#include <QorCore/QorLocale.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/PiecePat.h>

#include <QCoreApplication>
#include <QFileInfo>
#include <QIODevice>
#include <QTextStream>

#include <boost/bind/bind.hpp>

#include <algorithm>

namespace QorSystem {

namespace {
const int kExportedPieces = 2;
// Width and Height are written less this margin, in centimetres.
const double kSizeMargin = 2.6;
// Day and month take no leading zero: the third day of May starts with 3/5/.
char const* const kDateFormat = "d/M/yyyy";

// Kinds of getNotchesInfo, and the point feature code each counts.
enum NotchKind { UserNotches = 0, SimpleNotches, DoubleNotches, VNotches, UserPunchHoles, PunchHoles, kNotchKinds };
// Indexed by NotchKind, so the codes must stand in the order of the enum; a kind added there needs
// its code at the same place here.
const int kNotchCodes[kNotchKinds] = {PointFeature::UserNotch,     PointFeature::SingleNotch, PointFeature::DoubleNotch,
                                      PointFeature::VNotch,        PointFeature::UserPunchHole,
                                      PointFeature::PunchHole};

// Kinds of getPieceInfoAndGrading.
enum MeasureKind { Area = 0, StraightPerimeter, CurvedPerimeter };

// The separator follows the last field too, so a line of three fields holds three separators. The
// text goes out as it is: numbers and fixed words come here directly, free text comes through
// writeText.
void writeField(QTextStream& stream, QString const& text, TextExportOptions const& options)
{
    stream << text << options.fieldSeparator;
}

// What stands for a separator met inside a text: a blank, or an underscore where a separator
// holds a blank.
QString separatorStandIn(TextExportOptions const& options)
{
    // With the field separator "; " a blank is part of a separator, so the text "a; b" is written
    // as "a_b".
    bool const blankSeparates = options.fieldSeparator.contains(QLatin1Char(' ')) ||
                                options.repeatSeparator.contains(QLatin1Char(' '));
    return blankSeparates ? QStringLiteral("_") : QStringLiteral(" ");
}

// A text that stays in its field and on its line: CR becomes a vertical tab (0x0B), LF is
// dropped, and the field and repeat separators are replaced by their stand-in.
QString fieldText(QString const& text, TextExportOptions const& options)
{
    QString line;
    line.reserve(text.size());
    // A CR LF pair thus leaves one vertical tab, while a lone LF vanishes and joins its
    // neighbours: "a", LF, "b" becomes "ab".
    for (QChar c : text) {
        if (c == QLatin1Char('\r'))
            line += QChar(0x0B);
        else if (c != QLatin1Char('\n'))
            line += c;
    }
    QString const standIn = separatorStandIn(options);
    for (QString const& separator : {options.fieldSeparator, options.repeatSeparator})
        if (!separator.isEmpty())
            line.replace(separator, standIn);
    return line;
}

void writeText(QTextStream& stream, QString const& text, TextExportOptions const& options)
{
    writeField(stream, fieldText(text, options), options);
}

// The 0-based sizes a field of a line holds: the line's size in a per-size line (none when
// the document has no such size), else every size of `count`.
QList<int> sizesOfLine(int count, TextExportOptions const& options, int sizeIndex)
{
    QList<int> sizes;
    if (options.isPerSizeLine()) {
        // An index out of range gives an empty list, not an error; the field is then written empty
        // and the later columns keep their places.
        if (sizeIndex >= 0 && sizeIndex < count)
            sizes << sizeIndex;
        return sizes;
    }
    // With three sizes and index 1, this branch gives 0, 1, 2 and the one above gives 1 alone.
    for (int i = 0; i < count; ++i)
        sizes << i;
    return sizes;
}

// Entries must be made fit for their field before they come here: cleaning the joined text would
// also replace the repeat separators between them. An empty list still writes an empty field.
void writeEntries(QTextStream& stream, QStringList const& entries, TextExportOptions const& options)
{
    writeField(stream, entries.join(options.repeatSeparator), options);
}

// "Yes", "No", "X", "Y", "Single" or "Paired", translated.
QString word(char const* text)
{
    // The pattern is looked up as well, so a translation can set something round the word; the
    // width of 0 adds no padding.
    return QCoreApplication::translate("TextExporter", "%1").arg(QCoreApplication::translate("TextExporter", text), 0,
                                                                 QLatin1Char(' '));
}

QString yesNo(bool yes)
{
    // The literals are marked here because word hands translate a variable, from which the
    // translation tools could not collect them.
    return yes ? word(QT_TRANSLATE_NOOP("TextExporter", "Yes")) : word(QT_TRANSLATE_NOOP("TextExporter", "No"));
}

// A null piece becomes a null group, and the users treat that differently: area and perimeters
// give empty entries, the notch count throws, and the extents check for it.
CDbGroupObject const* groupOf(TextExporter::PiecePtr const& piece)
{
    return piece ? piece->group() : nullptr;
}

PieceInfo infoOf(TextExporter::PiecePtr const& piece)
{
    QOR_CHECK(piece);
    return piece->info();
}

// A file column of the document's own file; empty for an unsaved document.
template <typename Reader>
void writeFileField(QTextStream& stream, DocumentPat const& document, TextExportOptions const& options, Reader read)
{
    QFileInfo const file(document.filePath());
    // A path whose file no longer exists counts as no path, so the reader runs on existing files
    // only. Its result passes through writeText, since file and folder names can contain a
    // separator.
    writeText(stream, document.filePath().isEmpty() || !file.exists() ? QString() : read(file), options);
}

QString dateText(QDateTime const& time)
{
    return time.isValid() ? time.date().toString(QLatin1String(kDateFormat)) : QString();
}

// The kind indexes the code table directly, so it must be a NotchKind below kNotchKinds.
int getNotchesInfo(CDbGroupObject const* group, int kind)
{
    return countPointsOfCode(group, kNotchCodes[kind]);
}

// One number for the piece, the same for all sizes. Each notch or punch-hole column walks the
// piece's points again, and a piece without a group throws instead of counting as 0.
void writeNotches(QTextStream& stream, TextExporter::PiecePtr const& piece, TextExportOptions const& options, int kind)
{
    writeField(stream, QString::number(getNotchesInfo(groupOf(piece), kind)), options);
}

// The area or a perimeter of the piece's first contour in the sizes of the line, numbered
// from 1; a piece without a contour gives an empty entry per size.
QStringList getPieceInfoAndGrading(DocumentPat const& document, TextExporter::PiecePtr const& piece,
                                   TextExportOptions const& options, int sizeIndex, int kind)
{
    QorLocale const locale;
    GradationData const* grading = document.wrappedGradingNest();
    CDbGroupObject const* group = groupOf(piece);
    GabaritObject const* contour = group ? group->getFirstGabarit() : nullptr;
    QStringList entries;
    // Without grading the count is 0 and the loop does not run, which is why the pointer is used
    // inside it without a test.
    for (int index : sizesOfLine(grading ? grading->gradationNum() : 0, options, sizeIndex)) {
        // The empty entry holds the size's place: three sizes still give two repeat separators, so
        // values in other columns stay matched by position.
        if (!contour) {
            entries << QString();
            continue;
        }
        double area = 0.0, straight = 0.0, curved = 0.0, unused = 0.0;
        // One call yields the area and both perimeters, of which one is kept. Positions in the
        // grading start at 1, hence index 0 asks for position 1.
        contour->areaAndPerimeterOfGabaritGrade(grading->getNumberBreakIndex(static_cast<short>(index + 1)), &area,
                                                &straight, &curved, &unused);
        if (kind == Area)
            entries << locale.formatArea(area, QorLocale::PlainNumber);
        else
            entries << locale.formatLength(kind == StraightPerimeter ? straight : curved, QorLocale::PlainNumber);
    }
    return entries;
}

// The piece's width (true) or height in the sizes of the line, less the margin. The bounds
// are asked by the size's number, which the 1-based position gives.
QStringList pieceExtents(DocumentPat const& document, TextExporter::PiecePtr const& piece,
                         TextExportOptions const& options, int sizeIndex, bool width)
{
    QorLocale const locale;
    GradationData const* grading = document.wrappedGradingNest();
    CDbGroupObject const* group = groupOf(piece);
    // Stricter than the area and perimeter columns, which accept a piece without a group and leave
    // the entries empty.
    QOR_CHECK(group);
    QStringList entries;
    for (int index : sizesOfLine(grading ? grading->gradationNum() : 0, options, sizeIndex)) {
        short const number = grading->getNumberBreakIndex(static_cast<short>(index + 1)).number;
        GeoRectangle const bounds = group->getGroupBoundRectInSize(grading, number);
        double const extent = width ? bounds.maxX() - bounds.minX() : bounds.maxY() - bounds.minY();
        // The clamp applies to the extent before the margin comes off, so a rectangle whose
        // maximum lies below its minimum counts as 0. Bounds from 10 to 50 give 40, and 37.4 goes
        // to the formatter.
        entries << locale.formatLength(std::max(extent, 0.0) - kSizeMargin, QorLocale::PlainNumber);
    }
    return entries;
}

// The caller's function picks one value from a size. Each value is cleaned on its own before the
// join, so the separators added between values survive.
template <typename Value>
void writeSizeValues(QTextStream& stream, DocumentPat const& document, TextExportOptions const& options,
                     int sizeIndex, Value value)
{
    QListEx<GradingSize> const sizes = document.gradingNest().sizeList();
    QStringList entries;
    for (int index : sizesOfLine(sizes.size(), options, sizeIndex))
        entries << fieldText(value(sizes[index]), options);
    writeEntries(stream, entries, options);
}
} // namespace

void TextExporter::exportDocument(DocumentPat const& document, QIODevice* device, QString const&,
                                  TextExportOptions const& options, TextIndexList const& indices)
{
    // Comes before the device is touched, so a refusal leaves it unwritten. The check and the loop
    // below ask for the pieces with the same constant, so that what is checked is what is written.
    if (!ExportBounds::checkPieces(document.stylePieces(kExportedPieces)))
        return;
    // Text mode lets the device turn each newline into the platform's line end, so it has to be on
    // before the first line goes out.
    device->setTextModeEnabled(true);
    QTextStream stream(device);
    // A virtual call: in a derived exporter the indices count in that class's table.
    ColumnTable const table = getFunctorsList();
    TextExportOptions chosen = options;
    // An empty choice stands for the whole table. The loop below then sets no kind, so the
    // caller's own flags hold; ManagerTextExporter relies on this and sets all three itself.
    ColumnTable columns = indices.isEmpty() ? table : ColumnTable();
    // Columns come out in the order of the indices, and an index given twice is written twice.
    for (int index : indices) {
        if (index >= 0 && index < table.size())
            columns.append(table[index]);
        // Tested from the highest range down, because an index in a high range also passes the
        // lower limits: 34 marks measures, 20 piece columns, 8 size columns, and 3 marks nothing.
        // Flags are only switched on here, so one the caller has set stays.
        if (index >= kFirstMeasureColumn)
            chosen.hasMeasureColumns = true;
        else if (index >= kFirstPieceColumn)
            chosen.hasPieceColumns = true;
        else if (index >= kFirstSizeColumn)
            chosen.hasSizeColumns = true;
    }

    // A document without sizes still gets a line per piece.
    int const sizeLines = std::max(1, document.gradingNest().sizeCount());
    // The columns get the copy with the kinds filled in, not the caller's options: isPerSizeLine
    // reads those kinds, and with stale ones a line for one size could hold the values of all
    // sizes.
    auto writeLine = [&](PiecePtr const& piece, int sizeIndex) {
        for (ColumnWriter const& column : columns)
            column(stream, document, piece, chosen, sizeIndex);
        stream << Qt::endl;
    };
    for (PiecePtr const& piece : document.stylePieces(kExportedPieces)) {
        // Piece columns without measures keep one line per piece even when a line per size is
        // asked for. isPerSizeLine is false in both cases, so size fields hold all sizes and the
        // index 0 is not used.
        if (!chosen.oneLinePerSize || (!chosen.hasMeasureColumns && chosen.hasPieceColumns)) {
            writeLine(piece, 0);
        } else if (chosen.hasMeasureColumns || chosen.hasSizeColumns) {
            // Two pieces with three sizes and a measure column give six lines. For a document
            // without sizes the single pass has index 0, which sizesOfLine drops, leaving the size
            // fields empty.
            for (int size = 0; size < sizeLines; ++size)
                writeLine(piece, size);
        } else {
            // Reached when the choice has document columns alone, which have nothing to repeat per
            // size.
            writeLine(piece, 0);
        }
        // Lines of document and size columns alone are the same for every piece: once.
        if (chosen.oneLinePerSize && !chosen.hasMeasureColumns && !chosen.hasPieceColumns)
            break;
    }
    stream.flush();
}

// The order is a contract: 8 document, 3 size, 22 piece and 5 measure functions take the indices 0
// to 37. Saved column choices, the names in TextExportImpl::columnGroups, the kind ranges and the
// positions picked by ManagerTextExporter all count on it, so a function put in the middle shifts
// everything after it.
TextExporter::ColumnTable TextExporter::getFunctorsList()
{
    using namespace boost::placeholders;
    // Four signatures, so that a column function takes only what it needs; the bindings below fit
    // them to the one call that exportDocument makes with stream, document, piece, options and
    // size index.
    typedef void (*DocumentWriter)(QTextStream&, DocumentPat const&, TextExportOptions const&);
    typedef void (*SizeWriter)(QTextStream&, DocumentPat const&, TextExportOptions const&, int);
    typedef void (*PieceWriter)(QTextStream&, PiecePtr const&, TextExportOptions const&);
    typedef void (*MeasureWriter)(QTextStream&, DocumentPat const&, PiecePtr const&, TextExportOptions const&, int);
    DocumentWriter const documentWriters[] = {
        exportFileName,     exportLocation,         exportComments,  exportKeywords,
        exportCreationDate, exportModificationDate, exportDateStamp, exportSizeCount,
    };
    SizeWriter const sizeWriters[] = {exportSizes, exportBreaks, exportSpecials};
    PieceWriter const pieceWriters[] = {
        exportPatternNo,    exportPieceName,      exportDescription,    exportPieceCode,     exportReferenceCode,
        exportQuantity,     exportSingle,         exportFabricId,       exportSimpleNotches, exportDoubleNotches,
        exportVNotches,     exportUserNotches,    exportPunchHoles,     exportUserPunchHoles, exportRotationOn,
        exportRotationDegree, exportSymmetryX,    exportSymmetryY,      exportFineRotation,  exportPieceFollowUp,
        exportPieceSymmetry, exportMarkerId,
    };
    MeasureWriter const measureWriters[] = {exportArea, exportStraightLen, exportCurveLen, exportPieceWidth,
                                            exportPieceHeight};
    ColumnTable table;
    // The placeholders name positions in that call, and boost::bind ignores arguments that no
    // placeholder takes, here the piece and the size index. exportSizeCount is last in this array,
    // which gives it index 7, the first of the size range.
    for (DocumentWriter writer : documentWriters)
        table.append(boost::bind(writer, _1, _2, _4));
    for (SizeWriter writer : sizeWriters)
        table.append(boost::bind(writer, _1, _2, _4, _5));
    for (PieceWriter writer : pieceWriters)
        table.append(boost::bind(writer, _1, _3, _4));
    // These take all five arguments in the order of the call and need no binding.
    for (MeasureWriter writer : measureWriters)
        table.append(ColumnWriter(writer));
    return table;
}

void TextExporter::exportFileName(QTextStream& stream, DocumentPat const& document, TextExportOptions const& options)
{
    writeFileField(stream, document, options, [](QFileInfo const& file) { return file.fileName(); });
}

void TextExporter::exportLocation(QTextStream& stream, DocumentPat const& document, TextExportOptions const& options)
{
    // The folder without the file name; a relative document path is made absolute first.
    writeFileField(stream, document, options, [](QFileInfo const& file) { return file.absolutePath(); });
}

void TextExporter::exportComments(QTextStream& stream, DocumentPat const& document, TextExportOptions const& options)
{
    // Comments of several lines end up on one, since writeText replaces or drops the line ends.
    writeText(stream, document.summaryInfo().comments, options);
}

void TextExporter::exportKeywords(QTextStream& stream, DocumentPat const& document, TextExportOptions const& options)
{
    writeText(stream, document.summaryInfo().keywords, options);
}

// Where the file system keeps no birth time, the last modification stands for it.
void TextExporter::exportCreationDate(QTextStream& stream, DocumentPat const& document,
                                      TextExportOptions const& options)
{
    writeFileField(stream, document, options, [](QFileInfo const& file) {
        return dateText(file.birthTime().isValid() ? file.birthTime() : file.lastModified());
    });
}

void TextExporter::exportModificationDate(QTextStream& stream, DocumentPat const& document,
                                          TextExportOptions const& options)
{
    writeFileField(stream, document, options, [](QFileInfo const& file) { return dateText(file.lastModified()); });
}

void TextExporter::exportDateStamp(QTextStream& stream, DocumentPat const& document, TextExportOptions const& options)
{
    // The stamp belongs to the document's summary, not to its file, so an unsaved document can
    // have one too.
    QDateTime const stamp = document.summaryInfo().date;
    writeField(stream, SummaryInfo::isValidStamped(stamp) ? dateText(stamp) : QString(), options);
}

void TextExporter::exportSizeCount(QTextStream& stream, DocumentPat const& document, TextExportOptions const& options)
{
    // Counts as a size column by its index, yet holds one number: when lines are split by size,
    // each repeats the full count.
    writeField(stream, QString::number(document.gradingNest().sizeCount()), options);
}

// The three size columns differ in the value they pick. Sizes numbered 36, 38 and 40 come out
// joined in a line for all sizes, and as 38 alone in the line for index 1.
void TextExporter::exportSizes(QTextStream& stream, DocumentPat const& document, TextExportOptions const& options,
                               int sizeIndex)
{
    writeSizeValues(stream, document, options, sizeIndex,
                    [](GradingSize const& size) { return QString::number(size.number, 10); });
}

void TextExporter::exportBreaks(QTextStream& stream, DocumentPat const& document, TextExportOptions const& options,
                                int sizeIndex)
{
    writeSizeValues(stream, document, options, sizeIndex,
                    [](GradingSize const& size) { return size.sizeBreak.toString(); });
}

void TextExporter::exportSpecials(QTextStream& stream, DocumentPat const& document, TextExportOptions const& options,
                                  int sizeIndex)
{
    writeSizeValues(stream, document, options, sizeIndex, [](GradingSize const& size) { return size.specials; });
}

void TextExporter::exportPatternNo(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options)
{
    // Columns read from the piece's info need a piece, which infoOf checks; there is no empty
    // field for a missing one.
    writeText(stream, infoOf(piece).patternNumber, options);
}

void TextExporter::exportPieceName(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options)
{
    writeText(stream, infoOf(piece).name, options);
}

void TextExporter::exportDescription(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options)
{
    writeText(stream, infoOf(piece).description, options);
}

void TextExporter::exportPieceCode(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options)
{
    writeText(stream, infoOf(piece).code, options);
}

void TextExporter::exportReferenceCode(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options)
{
    writeText(stream, infoOf(piece).referenceCode, options);
}

void TextExporter::exportQuantity(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options)
{
    writeField(stream, QString::number(infoOf(piece).quantity), options);
}

void TextExporter::exportSingle(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options)
{
    writeField(stream,
               infoOf(piece).paired ? word(QT_TRANSLATE_NOOP("TextExporter", "Paired"))
                                    : word(QT_TRANSLATE_NOOP("TextExporter", "Single")),
               options);
}

void TextExporter::exportFabricId(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options)
{
    writeText(stream, infoOf(piece).fabric, options);
}

void TextExporter::exportSimpleNotches(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options)
{
    writeNotches(stream, piece, options, SimpleNotches);
}

void TextExporter::exportDoubleNotches(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options)
{
    writeNotches(stream, piece, options, DoubleNotches);
}

void TextExporter::exportVNotches(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options)
{
    writeNotches(stream, piece, options, VNotches);
}

void TextExporter::exportUserNotches(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options)
{
    writeNotches(stream, piece, options, UserNotches);
}

void TextExporter::exportPunchHoles(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options)
{
    writeNotches(stream, piece, options, PunchHoles);
}

void TextExporter::exportUserPunchHoles(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options)
{
    writeNotches(stream, piece, options, UserPunchHoles);
}

void TextExporter::exportRotationOn(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options)
{
    writeField(stream, yesNo(infoOf(piece).rotationStep() != 0), options);
}

void TextExporter::exportRotationDegree(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options)
{
    // Indexed by the rotation step, which must lie from 0 to 3: step 1 is 45 degrees, 2 is 90 and
    // 3 is 180.
    static const double kStepDegrees[] = {0.0, 45.0, 90.0, 180.0};
    int const step = infoOf(piece).rotationStep();
    // Step 0 is written as a word, looked up in another translation context than the other words
    // here. The remaining steps go through the locale's number format, unlike the counts, which
    // use QString::number.
    writeField(stream,
               step == 0 ? QCoreApplication::translate("QCoreApplication", "None")
                         : QorLocale().formatNumber(kStepDegrees[step]),
               options);
}

void TextExporter::exportSymmetryX(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options)
{
    writeField(stream, yesNo(infoOf(piece).has(PieceInfo::SymmetryX)), options);
}

void TextExporter::exportSymmetryY(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options)
{
    writeField(stream, yesNo(infoOf(piece).has(PieceInfo::SymmetryY)), options);
}

void TextExporter::exportFineRotation(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options)
{
    writeField(stream, yesNo(infoOf(piece).has(PieceInfo::FineRotation)), options);
}

void TextExporter::exportPieceFollowUp(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options)
{
    writeField(stream, yesNo(infoOf(piece).has(PieceInfo::PairedFollowUp)), options);
}

void TextExporter::exportPieceSymmetry(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options)
{
    // There is no third outcome: without the flag the field says Y, for a piece that is not paired
    // as well.
    writeField(stream,
               infoOf(piece).has(PieceInfo::PairedSymmetryX) ? word(QT_TRANSLATE_NOOP("TextExporter", "X"))
                                                             : word(QT_TRANSLATE_NOOP("TextExporter", "Y")),
               options);
}

void TextExporter::exportMarkerId(QTextStream& stream, PiecePtr const& piece, TextExportOptions const& options)
{
    writeText(stream, infoOf(piece).markerId, options);
}

void TextExporter::exportArea(QTextStream& stream, DocumentPat const& document, PiecePtr const& piece,
                              TextExportOptions const& options, int sizeIndex)
{
    // The three contour columns each run the whole measurement again for their own value, so
    // choosing all three measures the contour three times per size.
    writeEntries(stream, getPieceInfoAndGrading(document, piece, options, sizeIndex, Area), options);
}

void TextExporter::exportStraightLen(QTextStream& stream, DocumentPat const& document, PiecePtr const& piece,
                                     TextExportOptions const& options, int sizeIndex)
{
    writeEntries(stream, getPieceInfoAndGrading(document, piece, options, sizeIndex, StraightPerimeter), options);
}

void TextExporter::exportCurveLen(QTextStream& stream, DocumentPat const& document, PiecePtr const& piece,
                                  TextExportOptions const& options, int sizeIndex)
{
    writeEntries(stream, getPieceInfoAndGrading(document, piece, options, sizeIndex, CurvedPerimeter), options);
}

// Width and height come from the bounds of the whole group, whereas area and perimeters come from
// its first contour.
void TextExporter::exportPieceWidth(QTextStream& stream, DocumentPat const& document, PiecePtr const& piece,
                                    TextExportOptions const& options, int sizeIndex)
{
    writeEntries(stream, pieceExtents(document, piece, options, sizeIndex, true), options);
}

void TextExporter::exportPieceHeight(QTextStream& stream, DocumentPat const& document, PiecePtr const& piece,
                                     TextExportOptions const& options, int sizeIndex)
{
    writeEntries(stream, pieceExtents(document, piece, options, sizeIndex, false), options);
}

} // namespace QorSystem
