/*
 * Turns the polylines read from a plot or cut file into document pieces. addPieces has the content
 * analysed into one record per piece, spreads the loose texts and punch holes over the records and
 * lets addRecordPieces build them in a scratch document. G_HandOverPieces then moves them to the
 * real one, so an import that returns false leaves that one untouched. Within a record the order
 * is fixed: unpack the vertices, mark curve points, split a ring that has a single anchor, then
 * convert to contours. convertToContourList joins internal lines to chains and lays runs of curve
 * points as curves between anchors.
 */
#include "PattFileMaths.h"

#include "PattDXFMaths.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorCore/AssertionError.h>
#include <QorCore/InfoBox.h>
#include <QorImpExp/ImportWarning.h>
#include <QorImpExp/PlotAnalyse.h>
#include <QorImpExp/PlotFileContent.h>
#include <QorImpExp/RuleTable.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/GradingNest.h>
#include <Shapebase/PieceEditor.h>

#include <QCoreApplication>

#include <cmath>
#include <iterator>
#include <utility>

namespace QorSystem {
namespace Import {

namespace {

const unsigned kProgressField = 0x80000;
const double kPi = 3.141592653589793;

// The fraction is cut off, not rounded: 73.3 and 73.9 both report 73.
void setProgress(double percent)
{
    GetInfoBox()->setIntValue(kProgressField, int(percent));
}

// The point of an anchor or a control point: its position, the category, and its grading
// when it has more than one vector.
QorPointPtr contourPoint(Point const& vertex, int category)
{
    QorPointPtr point(new QorPoint(vertex.x, vertex.y, category));
    if (vertex.grading.size() > 1)
        point->grading.assign(vertex.grading.begin(), vertex.grading.end());
    return point;
}

// The first two arguments of setNotch depend on attr3. When it is zero they are the unit direction
// of notchAngle, taken in degrees, so 90 gives about (0, 1). Otherwise they are the sign of attr1
// and attr1 itself, so -0.5 gives (-1, -0.5); a zero attr1 gets the negative sign.
QorPointPtr anchorPoint(Point const& vertex)
{
    QorPointPtr anchor = contourPoint(vertex, QorPoint::PlainPoint);
    if (vertex.type == Point::Notch) {
        if (std::fabs(vertex.attr3) <= 1e-12) {
            double const a = vertex.notchAngle * kPi / 180.0;
            anchor->setNotch(std::cos(a), std::sin(a), 2);
        } else {
            double const v = vertex.attr1;
            anchor->setNotch(v > 0.0 ? 1.0 : -1.0, v, 4);
        }
    }
    return anchor;
}

// Each axis is compared on its own within 1e-12, so points that merely lie close together do not
// pass.
bool coincide(QorPoint const& a, QorPoint const& b)
{
    return std::fabs(a.x() - b.x()) <= 1e-12 && std::fabs(a.y() - b.y()) <= 1e-12;
}

void addCurvePoints(QorContour& contour, std::vector<QorPointPtr> const& points)
{
    for (QorPointPtr const& point : points) {
        point->setCategory(QorPoint::CurvePoint);
        contour.addPoint(point);
    }
}

// The curve points of a polyline before its last vertex, in order, while at most one
// other vertex lies there; none when more do.
std::vector<Point*> curvePointsBeforeLast(Polyline& polyline)
{
    VertexList& vertices = polyline.vertices;
    // The pointers lead into the polyline's own vertices, so a caller can change a type through
    // them, but only until the list is resized or emptied.
    std::vector<Point*> curvePoints;
    if (vertices.size() < 4)
        return curvePoints;
    // In a closed polyline the last vertex repeats the first. Leaving it out keeps the single
    // anchor of A, c, c, A from being counted twice.
    auto const last = std::prev(vertices.end());
    curvePoints.reserve(vertices.size());
    int anchors = 0;
    for (auto vertex = vertices.begin(); vertex != last; ++vertex) {
        if (vertex->type == Point::CurvePoint)
            curvePoints.push_back(&*vertex);
        else if (++anchors > 1)
            return std::vector<Point*>();
    }
    return curvePoints;
}

// A closed polyline whose curve points leave one anchor would become one curve from that
// anchor back to itself, which no contour can hold: its middle curve point turns, so that
// two curves meet there. `curvePoints` are the polyline's as curvePointsBeforeLast gives them.
void keepRingCurved(Polyline& polyline, std::vector<Point*> const& curvePoints)
{
    VertexList& vertices = polyline.vertices;
    if (vertices.size() < 4 || curvePoints.empty() || !isSamePos(vertices.front(), vertices.back(), 1e-12))
        return;
    // Of four curve points the third turns, of five also the third. The list is empty when two or
    // more anchors already split the ring, so such rings never get here.
    curvePoints[curvePoints.size() / 2]->type = Point::TurnPoint;
}

} // namespace

void PattFileMaths::setPointsGrading(RuleTable&, std::vector<Polyline>&) {}

// Works in three passes: chains are drawn from `lines` until it is empty, the point types are
// settled over all chains, and only then are points and curves built, because a vertex's type
// decides whether it becomes an anchor or part of a run.
std::list<QorContourPtr> PattFileMaths::convertToContourList(std::map<int, Polyline>, std::map<int, Polyline> lines,
                                                             GradingNest& nest, bool keepLineEnds)
{
    std::vector<std::vector<Polyline>> chains;
    while (!lines.empty()) {
        std::size_t const before = lines.size();
        chains.push_back(sortPolyline(lines));
        // When sortPolyline took nothing, the first polyline is dropped so that the loop still
        // ends.
        if (lines.size() >= before)
            lines.erase(lines.begin());
    }
    // The point types are set over every polyline of every chain, moved out and back.
    std::size_t polylines = 0;
    for (std::vector<Polyline> const& chain : chains)
        polylines += chain.size();
    std::vector<Polyline> all;
    all.reserve(polylines);
    for (std::vector<Polyline>& chain : chains)
        all.insert(all.end(), std::make_move_iterator(chain.begin()), std::make_move_iterator(chain.end()));
    if (!keepLineEnds)
        changeLineEndPointType(all);
    changeTypePointOfIntersection(all);
    std::size_t next = 0;
    // Moving out left each chain's length as it was, so a running index finds the old places: with
    // chains of 2 and 3, all[0] and all[1] return to the first, all[2] to all[4] to the second.
    // This needs the type changes to keep the number and order of polylines.
    for (std::vector<Polyline>& chain : chains)
        for (Polyline& polyline : chain)
            polyline = std::move(all[next++]);

    std::list<QorContourPtr> contours;
    for (std::vector<Polyline> const& chain : chains) {
        QorContourPtr contour(new QorContour);
        for (Polyline const& polyline : chain) {
            // The run, its ends and the curves start afresh for each polyline, while the contour
            // goes on collecting points over the whole chain.
            std::vector<Point> run;
            QorPointPtr current;
            QorPointPtr runStart;
            std::vector<QorCurvePtr> curves;
            bool pending = false;
            for (Point const& vertex : polyline.vertices) {
                // As unsigned, a negative type becomes a huge number and is skipped below together
                // with the types above Notch.
                unsigned const type = unsigned(vertex.type);
                if (type == unsigned(Point::CurvePoint)) {
                    // Stays null while the polyline has shown no anchor, which later tells that
                    // the run opens the polyline.
                    runStart = current;
                    run.push_back(vertex);
                    pending = true;
                    continue;
                }
                if (type > unsigned(Point::Notch))
                    continue;
                current = anchorPoint(vertex);
                if (pending) {
                    // The run's first point becomes the start of the curve and leaves the run, so
                    // that it is not used twice. The run cannot be empty here, as `pending` is set
                    // only when a point was added.
                    if (!runStart) {
                        runStart = contourPoint(run.front(), QorPoint::CurvePoint);
                        run.erase(run.begin());
                        contour->addPoint(runStart);
                    }
                    if (coincide(*runStart, *current)) {
                        dealCloseCurve(contour, curves, nest, runStart, current, run);
                    } else {
                        std::vector<QorPointPtr> points;
                        curveRun(runStart, current, run, nest, points, curves);
                        addCurvePoints(*contour, points);
                    }
                    run.clear();
                }
                // The anchor goes in after the points of the curve that leads to it, which keeps
                // the contour in drawing order.
                contour->addPoint(current);
                pending = false;
            }
            if (pending) {
                QorPointPtr runEnd;
                // Counted before the run adds its own start. With no point held, the run supplies
                // both ends: of c1, c2, c3 the first starts the curve, c3 ends it and c2 lies
                // between. A lone curve point in an empty contour leaves nothing for an end and
                // stays a single point.
                std::size_t const held = contour->points().size();
                if (held == 0) {
                    runStart = contourPoint(run.front(), QorPoint::CurvePoint);
                    run.erase(run.begin());
                    contour->addPoint(runStart);
                }
                if (held < 2 && !run.empty()) {
                    runEnd = contourPoint(run.back(), QorPoint::CurvePoint);
                    run.pop_back();
                } else if (held >= 2) {
                    QorPoint const& first = *contour->points().front();
                    // A new point with the position and grading of the first, so that the contour
                    // does not list the same object twice.
                    runEnd.reset(new QorPoint(first.x(), first.y(), QorPoint::PlainPoint));
                    runEnd->grading = first.grading;
                }
                if (runEnd) {
                    std::vector<QorPointPtr> points;
                    curveRun(runStart, runEnd, run, nest, points, curves);
                    addCurvePoints(*contour, points);
                    contour->addPoint(runEnd);
                }
            }
            // The curves wait until the polyline's points are in the contour.
            for (QorCurvePtr const& curve : curves)
                contour->addCurve(curve);
        }
        contours.push_back(contour);
    }
    return contours;
}

bool PattFileMaths::addPieces(DocumentPat& document, PlotFileContent* content, QTextCodec* codec)
{
    QOR_CHECK(content);
    RuleTable rules;
    setProgress(5);
    if (content->frames.isEmpty()) {
        showImportWarning(QCoreApplication::translate("QorSystem::FileImporter",
                                                      "Could not import, because the file contains no valid piece."));
        return false;
    }
    PlotAnalyse analyse(content, PlotAnalyse::PlotFileSource);
    std::vector<PackedRecordLines> packed;
    std::vector<DxfPieces> records = analyse.PlaceContent(&packed);
    setProgress(40);
    // Having frames does not guarantee a piece, as the analysis may still give no record. Like the
    // check above, this returns before the document is touched.
    if (records.empty()) {
        showImportWarning(QCoreApplication::translate("QorSystem::FileImporter",
                                                      "Could not import, because the file contains no valid piece."));
        return false;
    }
    // Has to run before the build, which takes the records away.
    m_leftOutItems = addStringToPiece(records, analyse.strings(), codec) + addpunchHoleToPiece(records, analyse.punchHoles());
    setProgress(60);

    DocumentPat built;
    addRecordPieces(built, std::move(records), rules, true, std::move(packed));
    G_HandOverPieces(built, document);
    return true;
}

void PattFileMaths::addRecordPieces(DocumentPat& built, std::vector<DxfPieces> records, RuleTable& rules, bool retype,
                                    std::vector<PackedRecordLines> packed)
{
    GradingNest nest = rules.gradingNest();
    // The build covers 60 to 100, with half a step reported after the outline and the rest at the
    // record's end: with 4 records a step is 10, and the first reports 65, then 70.
    double const step = records.empty() ? 0.0 : 40.0 / double(records.size());
    for (std::size_t i = 1; i <= records.size(); ++i) {
        DxfPieces& record = records[i - 1];
        // `packed` may be shorter than the records or empty; records past its end are used as they
        // are.
        if (i <= packed.size())
            packed[i - 1].unpackInto(record);
        PiecePatPtr piece = PiecePat::create(built, QString(), false);
        boost::shared_ptr<PieceEditor> editor = PiecePat::startEdition(piece);
        // The outline's curve points are gathered in the walk that marks them.
        std::vector<Point*> ringCurvePoints;
        // Points into the boundary map, so it and the gathered curve points may be used only until
        // that map is moved into convertToContour.
        Polyline* const ring = record.boundary.empty() ? nullptr : &record.boundary.begin()->second;
        for (std::map<int, Polyline>* lines : {&record.boundary, &record.sewLines, &record.internalLines})
            for (auto& line : *lines)
                if (retype)
                    G_ChangePointType(line.second, 10.0, &line.second == ring ? &ringCurvePoints : nullptr);
        if (ring) {
            // Without retyping no walk has gathered the curve points, so they are collected from
            // the types the vertices already have.
            if (!retype)
                ringCurvePoints = curvePointsBeforeLast(*ring);
            keepRingCurved(*ring, ringCurvePoints);
            VertexList const& first = record.boundary.begin()->second.vertices;
            // Has to be settled before the move below, since `first` refers into the map that is
            // given away. An outline without vertices counts as open.
            bool const closed = !first.empty() && isSamePos(first.front(), first.back(), 1e-12);
            // The record's lines are not needed after their contours are built: moved, not copied.
            QorContourPtr contour = convertToContour(std::move(record.boundary), rules);
            // The contour's points get their final types as it is added.
            if (closed) {
                editor->addContour(std::move(contour));
            } else {
                editor->addInternalSegment(contour, false);
            }
        }
        setProgress(60.0 + double(i) * step - step / 2.0);
        if (!record.internalLines.empty()) {
            deleteTwoPointMap(record.internalLines);
            for (QorContourPtr const& contour :
                 convertToContourList(std::map<int, Polyline>(), std::move(record.internalLines), nest, false))
                editor->addInternalSegment(contour, false);
        }
        for (Point const& hole : record.internalPoints)
            editor->addPunchHole(QorPoint(hole.x, hole.y, QorPoint::PlainPoint));
        if (!record.texts.isEmpty())
            editor->addPieceText(record.texts);
        setProgress(60.0 + double(i) * step);
        // Built: its record is no longer needed.
        record = DxfPieces();
    }
}

// The pieces leave `built` from its end, each in constant time.
void G_HandOverPieces(DocumentPat& built, DocumentPat& document)
{
    // A copy of the list, so removing pieces from `built` does not disturb the loops and the
    // pieces stay held while they are in neither document.
    QListEx<PiecePatPtr> const pieces = built.pieces();
    for (int i = pieces.size() - 1; i >= 0; --i)
        built.removePiece(pieces[i]);
    // Runs forward, although the removal ran backward, to keep the pieces' order. It starts only
    // once all have left `built`, so no piece is in both documents.
    for (PiecePatPtr const& piece : pieces) {
        // The document numbers the piece anew.
        piece->group()->setIdentifier(0);
        document.updatePiece(piece, true);
    }
}

} // namespace Import
} // namespace QorSystem
