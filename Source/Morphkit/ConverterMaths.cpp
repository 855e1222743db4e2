/*
 * Turns converter records into pieces of a document. Each record's outline, sew lines and internal
 * lines become contours that an editor adds to a piece of a scratch document, and the finished
 * pieces go to the real document together at the end. Conversion consumes the lines unless
 * template points are wanted, so the steps that adjust or check them come before it.
 */
#include "ConverterMaths.h"
#include "PieceLayout.h"

#include <QorCore/InfoBox.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/PieceEditor.h>
#include <Shapebase/PiecePat.h>

#include <cmath>
#include <utility>

namespace QorSystem {
namespace Converter {

namespace {

const unsigned kProgressField = 0x80000;

void setProgress(int percent)
{
    GetInfoBox()->setIntValue(kProgressField, percent);
}

// Position and grading offsets carry over; the point's own type does not, as the result is a
// PlainPoint.
QorPoint plainPoint(Point const& point)
{
    QorPoint made(point.x, point.y, QorPoint::PlainPoint);
    made.grading.assign(point.grading.begin(), point.grading.end());
    return made;
}

// The lines handed to a contour conversion: a copy when they are still needed for the
// template points, else the lines themselves, which nothing reads afterwards.
PolylineMap linesToConvert(PolylineMap& lines, bool keep)
{
    if (keep)
        return lines;
    return std::move(lines);
}

// Every vertex of the map, in key and list order, as a template point.
void addTemPoints(PieceEditor& editor, PolylineMap const& lines)
{
    for (auto const& line : lines)
        for (Point const& vertex : line.second.vertices)
            editor.addTemPoint(QorPointPtr(new QorPoint(plainPoint(vertex))), false);
}

} // namespace

QorContourPtr ConvertMath::outlineContour(PolylineMap& outline, bool keep, GradingNest& nest)
{
    if (keep)
        return convertToContour(outline, nest);
    return takeContour(std::move(outline), nest);
}

bool ConvertMath::addPieces(DocumentPat& doc, std::vector<ConverterPieces> const& pieces, QTextCodec const* codec,
                            bool useSewing, bool addTemPoints, bool adjustSewing)
{
    // Works on a copy, because the other overload empties the records it is given.
    return addPieces(doc, std::vector<ConverterPieces>(pieces), codec, useSewing, addTemPoints, adjustSewing);
}

bool ConvertMath::addPieces(DocumentPat& doc, std::vector<ConverterPieces>&& pieces, QTextCodec const*,
                            bool useSewing, bool addTemPoints, bool adjustSewing)
{
    GradingNest nest = doc.gradingNest();
    bool sewn = false;
    bool closedSewing = false;

    // Built apart: a failure on the way leaves the document as it was.
    DocumentPat scratch;
    scratch.setGradingNest(nest);
    std::vector<PiecePatPtr> built;
    for (ConverterPieces& taken : pieces) {
        // Each record is freed once its piece is built.
        ConverterPieces record = std::move(taken);
        if (record.outline.empty())
            continue;
        PiecePatPtr piece = PiecePat::create(scratch, QString::fromLatin1(record.pieceName.c_str()), true);
        setProgress(0);
        boost::shared_ptr<PieceEditor> editor = PiecePat::startEdition(piece);
        editor->setGradingNest(nest);
        setProgress(10);

        bool const mirror = record.mirrorLine.number > 0;
        // The outline is read once more before it becomes a contour, for the mirror line;
        // the sew lines not at all.
        Point const& start = record.mirrorLine.start;
        // References into the record, not copies: handleOverSewline gets the mirror line by
        // non-const reference, and a change it makes there reaches the check and addMinitor below.
        Point const& end = record.mirrorLine.end;
        bool mirrorKept = false;
        // Has to run before outlineContour, which empties the outline unless template points are
        // wanted. Only the polyline with the smallest key is tested.
        auto checkMirror = [&] {
            mirrorKept = mirror && !mirrorCrossesOutline(start, end, record.outline.begin()->second);
        };
        // Internal lines become contours one chain at a time, each let go once its lines are
        // in the piece.
        std::vector<std::vector<Polyline>> internals;
        if (useSewing && !record.sewingLines.empty()) {
            int attachedEnds = 0;
            if (adjustSewing) {
                // Comes first because it can swap the outline with a sew line and move sew lines
                // to the internal lines, which are chained below.
                handleOverSewline(record.outline, record.sewingLines, record.internalLines, record.mirrorLine);
                attachedEnds = sewPointToBorderPoint(record.outline, record.sewingLines, 0.00001, mirror);
            }
            setProgress(20);
            if (!record.internalLines.empty())
                internals = contourChains(linesToConvert(record.internalLines, addTemPoints), false);
            setProgress(30);
            checkMirror();
            QorContourPtr outline = outlineContour(record.outline, addTemPoints, nest);
            setProgress(40);
            // The outline may be empty by now; convertToContourList does not use that argument.
            std::list<QorContourPtr> sews = convertToContourList(
                record.outline, linesToConvert(record.sewingLines, addTemPoints), nest, true);
            setProgress(50);
            if (sews.empty()) {
                editor->addContour(outline);
            } else if (attachedEnds >= 2 || !mirror) {
                // Beside a mirror line, both ends must be joined to the outline: with attachedEnds
                // 1 the sew lines are added here if there is no mirror line, and as internal
                // segments if there is one. The count stays 0 without adjustSewing or when several
                // sew lines are left.
                editor->addContourAndSewing(outline, sews, sewn, closedSewing);
            } else {
                // Not joined to the outline on both sides beside a mirror line: internal lines.
                editor->addContour(outline);
                for (QorContourPtr const& sew : sews)
                    editor->addInternalSegment(sew, false);
            }
            setProgress(60);
            if (addTemPoints) {
                // The bool parameter addTemPoints hides the function of that name, hence the
                // qualifier. The lines are still whole, since the conversions above worked on
                // copies in this case.
                Converter::addTemPoints(*editor, record.outline);
                if (!sews.empty())
                    Converter::addTemPoints(*editor, record.sewingLines);
            }
            setProgress(70);
        } else {
            internals = contourChains(linesToConvert(record.internalLines, addTemPoints), false);
            setProgress(20);
            checkMirror();
            QorContourPtr outline = outlineContour(record.outline, addTemPoints, nest);
            setProgress(30);
            // Handed over: its points go as the piece's are made.
            editor->addContour(std::move(outline));
            setProgress(40);
            if (addTemPoints)
                Converter::addTemPoints(*editor, record.outline);
            setProgress(70);
        }
        PolylineMap().swap(record.outline);
        PolylineMap().swap(record.sewingLines);
        for (std::vector<Polyline>& chain : internals) {
            if (QorContourPtr contour = chainContour(chain, nest))
                editor->addInternalSegment(contour, false);
            // clear() would keep the chain's capacity; the swap gives it back before the next
            // contour is made.
            std::vector<Polyline>().swap(chain);
        }
        if (addTemPoints)
            Converter::addTemPoints(*editor, record.internalLines);
        setProgress(80);

        for (Point const& hole : record.punchHoles)
            editor->addPunchHole(plainPoint(hole));
        // A mirror line that cuts through the outline is left off, and the piece is made without
        // it.
        if (mirrorKept)
            editor->addMinitor(QorPoint(start.x, start.y, QorPoint::PlainPoint),
                               QorPoint(end.x, end.y, QorPoint::PlainPoint));
        setProgress(90);
        editor->addPieceInfo(record.pieceInfo);
        if (!record.pieceTexts.isEmpty())
            editor->addPieceText(record.pieceTexts);
        if (record.symmetryType > 0)
            editor->addSymmetry(PieceEditor::SymmetryType(record.symmetryType));
        if (std::fabs(record.rotation) > 1e-12)
            editor->rotationGroupe(record.rotation);
        setProgress(100);
        built.push_back(piece);
    }

    std::vector<AbstractPiecePtr> finished = Import::takeBuiltPieces(scratch, built);
    layoutPieces(doc, finished);
    GetInfoBox()->hideValues(kProgressField);
    return !built.empty();
}

void ConvertMath::layoutPieces(DocumentPat& doc, std::vector<AbstractPiecePtr> const& pieces)
{
    Import::layoutNewPieces(doc, pieces);
}

// Intersects the mirror line, taken as endless in both directions, with the outline segments from
// a to c and tests whether the crossing lies between a and c. For a mirror line from (0,0) to
// (0,10) and a segment from (-1,0) to (1,4), den is -20, kL is 0 and kS is 4, so the crossing is
// (0,2); the products are 1 and 4, both above 0, and the answer is true.
bool ConvertMath::mirrorCrossesOutline(Point const& start, Point const& end, Polyline const& outline)
{
    double const lx = end.x - start.x;
    double const ly = end.y - start.y;
    VertexList const& vertices = outline.vertices;
    // The first test guards std::next on an empty list. The step from the last vertex back to the
    // first is not tested unless the list repeats the first vertex at its end.
    for (auto a = vertices.begin(); a != vertices.end() && std::next(a) != vertices.end(); ++a) {
        Point const& c = *std::next(a);
        double const sx = c.x - a->x;
        double const sy = c.y - a->y;
        double const den = sy * lx - ly * sx;
        // Parallel lines, a segment of no length or a mirror line whose ends coincide have no
        // single crossing, and dividing by den would fail.
        if (den == 0.0)
            continue;
        double const kL = start.y * lx - start.x * ly;
        double const kS = a->y * sx - a->x * sy;
        double const x = (sx * kL - lx * kS) / den;
        double const y = (sy * kL - ly * kS) / den;
        bool const atC = std::fabs(c.x - x) <= 0.01 && std::fabs(c.y - y) <= 0.01;
        bool const atA = std::fabs(x - a->x) <= 0.01 && std::fabs(y - a->y) <= 0.01;
        // Passing through a vertex, within 0.01 in both coordinates, does not count as a crossing.
        if (atC || atA)
            continue;
        if ((c.x - x) * (x - a->x) > 0.0 && (c.y - y) * (y - a->y) > 0.0)
            return true;
    }
    return false;
}

} // namespace Converter
} // namespace QorSystem
