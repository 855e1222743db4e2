/*
 * Draws a straight line or a curve and wraps the result in an undo command. Both create overloads
 * pass the same gate, accepted, and then let targetPiece choose between a copy of the piece under
 * the first point and a new piece. The line or curve is built in that copy, with PieceGeometry
 * finding or making its ends. The command is made only after the geometry has succeeded, so a
 * failed attempt leaves just an unused copy behind.
 */
#include <Shapeview/AddSegmentCommand.h>
#include <Shapeview/CommandRecorder.h>
#include <Shapeview/PieceGeometry.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/CurvePat.h>
#include <QorConjoin/LineObject.h>
#include <Shapebase/PatternSelection.h>

#include <QCoreApplication>

#include <vector>

namespace QorSystem {

namespace {
const QString kCreate = QStringLiteral("AddSegmentCommand::create");

QString describe(QListEx<GeoPoint2D> const& points, double tolerance, bool shiftHeld)
{
    QStringList parts;
    for (GeoPoint2D const& p : points)
        parts << QStringLiteral("(%1, %2)").arg(p.x()).arg(p.y());
    return parts.join(QLatin1Char(' ')) + QStringLiteral(" tol %1 shift %2").arg(tolerance).arg(shiftHeld);
}

// One step above the minimum length is enough. Points (0, 0), (0, 0), (50, 0) pass, while one
// point given several times fails.
bool hasLength(QListEx<GeoPoint2D> const& points)
{
    for (int i = 1; i < points.size(); ++i)
        if (points[i - 1].distance(points[i]) > PieceGeometry::kMinimumLineLength)
            return true;
    return false;
}

// Whether a create call goes on: recorded, not refused, with something to draw.
bool accepted(DocumentPatPtr const& doc, QListEx<GeoPoint2D> const& points, double tolerance, bool shiftHeld)
{
    CommandRecorder::instance()->record(kCreate, describe(points, tolerance, shiftHeld));
    // The refusal is taken first, so a pending one is used up even when the document or the points
    // would have failed anyway.
    return !CommandRecorder::instance()->takeRefusal(kCreate) && doc && points.size() >= 2 && hasLength(points);
}

// The piece under `start` (the original) and the copy to edit, or no original and a new piece.
std::pair<PiecePatPtr, PiecePatPtr> targetPiece(DocumentPatPtr const& doc, GeoPoint2D const& start, double tolerance)
{
    // The tolerance decides whether a start just beside a piece still counts as on it. A null
    // original later tells addChange that the piece is new.
    PiecePatPtr original = PatternSelection::pickAt(doc, start, tolerance)->piece();
    return std::make_pair(original, original ? original->workingCopy() : PieceGeometry::newPiece(*doc));
}
} // namespace

AddSegmentCommand::AddSegmentCommand(DocumentPatPtr const& doc, QString const& text) : QorUndoCommand(doc, text) {}

AddSegmentCommand* AddSegmentCommand::create(DocumentPatPtr doc, ViewFilter const&, GeoSegment2D const& segment,
                                             double tolerance, bool shiftHeld)
{
    QListEx<GeoPoint2D> points;
    points << segment.p1() << segment.p2();
    if (!accepted(doc, points, tolerance, shiftHeld))
        return nullptr;

    std::pair<PiecePatPtr, PiecePatPtr> target = targetPiece(doc, segment.p1(), tolerance);
    CDbGroupObject* group = target.second->group();
    // Both ends are filled in by lineEnds and are used only when it returns true.
    CDbPointQOR* start = nullptr;
    CDbPointQOR* end = nullptr;
    // A segment whose end joins its start is no line: nothing reaches the document.
    if (!PieceGeometry::lineEnds(*group, segment.p1(), segment.p2(), tolerance, start, end))
        return nullptr;
    group->addLine(new LineObject(start, end, LineObject::InternalLine));

    AddSegmentCommand* command =
        new AddSegmentCommand(doc, QCoreApplication::translate("AddSegmentCommand", "Add Segment"));
    command->addChange(target.first, target.second);
    return command;
}

AddSegmentCommand* AddSegmentCommand::create(DocumentPatPtr doc, ViewFilter const&, QListEx<GeoPoint2D> const& points,
                                             double tolerance, bool shiftHeld)
{
    if (!accepted(doc, points, tolerance, shiftHeld))
        return nullptr;

    std::vector<GeoPoint2D> through(points.begin(), points.end());
    // One control point is derived from all the points, whatever their number; the inner points
    // below add to it.
    GeoPoint2D control = CurveObject::getOldCurveCtrlFromNurbs(through);
    std::vector<GeoPoint2D> inner;
    // With two or three points inner stays empty and the curve is described by its ends and the
    // control point alone.
    if (through.size() > 3) {
        inner = CurvePat::catmullRom(through);
        // The first and last points are dropped because addCurvedLine receives both ends as
        // separate arguments; keeping them would pass the ends twice.
        inner.erase(inner.begin());
        inner.pop_back();
    }
    // The piece is chosen by the first point only, so a curve that starts outside a piece and ends
    // on one still goes into a new piece.
    std::pair<PiecePatPtr, PiecePatPtr> target = targetPiece(doc, through.front(), tolerance);
    if (!PieceGeometry::addCurvedLine(*target.second->group(), through.front(), control, through.back(), inner,
                                      tolerance))
        return nullptr;

    AddSegmentCommand* command = new AddSegmentCommand(doc, QCoreApplication::translate("AddSegmentCommand", "Add Curve"));
    command->addChange(target.first, target.second);
    return command;
}

} // namespace QorSystem
