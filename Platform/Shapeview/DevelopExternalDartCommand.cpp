/*
 * Turns an internal line that runs from the main contour into the piece into the place for a dart.
 * place checks the picked line and fills a Placement with the edge under its outer end, the
 * direction to its inner end and its length. isValidClick reports that length, and create repeats
 * the check before building the undo command. In the copy of the piece the command opens the dart,
 * marks it with the external row and stores its record, leaving the line itself where it is.
 */
#include <Shapeview/DevelopExternalDartCommand.h>

#include "DartGeometry.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/DartContour.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <QorGeo/GeoSegment2D.h>
#include <Shapebase/ExternalDartInfoEx.h>
#include <Shapebase/PatternSelection.h>
#include <Shapeview/CommandRecorder.h>

#include <QCoreApplication>

#include <boost/make_shared.hpp>

namespace QorSystem {

namespace {
const double kOnEdge = 1e-4;
const QString kValid = QStringLiteral("DevelopExternalDartCommand::isValidClick");
const QString kCreate = QStringLiteral("DevelopExternalDartCommand::create");

// Where an external dart goes: the edge of the main contour under the line's contour end,
// that end and the direction into the piece.
struct Placement
{
    // The edge and the line are kept as indices, not pointers, because the command applies them to
    // a copy of the piece.
    int edge = -1;
    GeoPoint2D middle;
    GeoPoint2D direction;
    double length = 0.0;
    int line = -1;   // the line's index in its group
    bool innerIsV2 = true;
};

// The straight edge, no leg of a dart, that holds the position strictly between its ends.
int edgeHolding(GabaritObject const& contour, GeoPoint2D const& at)
{
    for (int i = 0; i < contour.pointCount(); ++i) {
        CDbPointQOR const* a = DartGeometry::edgeStart(contour, i);
        CDbPointQOR const* b = DartGeometry::edgeEnd(contour, i);
        // Ends are excluded within the same tolerance, so a line that stops on a corner finds no
        // edge. Only distances are tested here; place passes the edge to onOpenableEdge for the
        // remaining conditions.
        if (GeoSegment2D(a->position(), b->position()).distance(at) > kOnEdge || a->position().distance(at) <= kOnEdge
            || b->position().distance(at) <= kOnEdge)
            continue;
        return i;
    }
    return -1;
}

bool place(boost::shared_ptr<Selection> const& selection, Placement* placement)
{
    PatternSelection::PickedObject const* object = DartGeometry::pickedInDocument(selection);
    if (!object || object->kind != PatternSelection::LinePicked || !object->line)
        return false;
    LineObject const* line = object->line;
    CDbGroupObject const& group = *object->piece->group();
    GabaritObject const* contour = group.getFirstGabarit();
    // Curved lines and lines that already belong to an internal dart are refused.
    if (!contour || !line->isInternal() || line->getCurve() || group.grInDartInternalLink(line))
        return false;
    GeoPoint2D const v1 = line->getV1()->position();
    GeoPoint2D const v2 = line->getV2()->position();
    int const edge1 = edgeHolding(*contour, v1);
    int const edge2 = edgeHolding(*contour, v2);
    // Exactly one end must lie on an edge. With both or neither there, inner and outer could not
    // be told apart.
    if ((edge1 < 0) == (edge2 < 0))
        return false;
    GeoPoint2D const outer = edge1 >= 0 ? v1 : v2;
    GeoPoint2D const inner = edge1 >= 0 ? v2 : v1;
    bool onEdge = false;
    // The inner end must be strictly inside; touching the boundary, for example at a corner, is
    // not enough.
    if (!contour->isInPolygon(&inner, &onEdge) || onEdge)
        return false;
    // The user picked a line, but onOpenableEdge expects a contour pick, so one is made up for the
    // edge under the outer end.
    PatternSelection::PickedObject onContour;
    onContour.kind = PatternSelection::ContourPicked;
    onContour.piece = object->piece;
    onContour.contour = const_cast<GabaritObject*>(contour);
    onContour.edge = edge1 >= 0 ? edge1 : edge2;
    if (!DartGeometry::onOpenableEdge(onContour, outer, nullptr))
        return false;
    placement->edge = onContour.edge;
    placement->middle = outer;
    // The direction is not a unit vector. A line from (5, 0) on the edge to (5, 4) inside gives
    // middle (5, 0), direction (0, 4) and length 4.
    placement->direction = inner - outer;
    placement->length = outer.distance(inner);
    placement->line = group.lines().indexOf(const_cast<LineObject*>(line));
    placement->innerIsV2 = edge1 >= 0;
    return true;
}
} // namespace

DevelopExternalDartCommand::DevelopExternalDartCommand(DocumentPatPtr const& document)
    : FeatureCommand(document, QCoreApplication::translate("DevelopExternalDartCommand", "Develop External Dart"))
{
}

bool DevelopExternalDartCommand::isValidClick(boost::shared_ptr<Selection> selection, double& length)
{
    CommandRecorder::instance()->record(kValid);
    Placement placement;
    if (!place(selection, &placement))
        return false;
    length = placement.length;
    return true;
}

QUndoCommand* DevelopExternalDartCommand::create(DocumentPatPtr document, boost::shared_ptr<Selection> selection,
                                                 ContourDartInfo const& info)
{
    CommandRecorder::instance()->record(kCreate);
    Placement placement;
    if (CommandRecorder::instance()->takeRefusal(kCreate) || !place(selection, &placement))
        return nullptr;
    // place succeeded on this selection, so the picked object exists.
    PiecePatPtr piece = DartGeometry::pickedInDocument(selection)->piece;
    return build<DevelopExternalDartCommand>(document, piece, [=](PiecePat& copy) {
        CDbGroupObject& group = *copy.group();
        // The length comes from the info, so the apex may stop short of the line's inner end or
        // pass it.
        DartContour* dart =
            DartGeometry::openDart(group, placement.edge, placement.middle, placement.direction, info.width, info.length);
        if (!dart)
            return false;
        // An apex on the line's inner end grades like it.
        LineObject const* line = group.lines().value(placement.line);
        CDbPointQOR const* inner = line ? (placement.innerIsV2 ? line->getV2() : line->getV1()) : nullptr;
        // For a line of length 4, an info length of 4 puts the apex on the inner end and copies
        // its grading; a length of 3 keeps the grading openDart gave.
        if (inner && inner->position().distance(dart->apex()->position()) <= 1e-6)
            dart->apex()->setGrading(inner->grading());
        DartGeometry::markContourDart(group, *dart, info, true);
        // The record is added last, since it needs the identifier of the opened dart.
        FeatureCommand::addRecord<ExternalDartInfoEx>(copy, info, dart->identifier());
        return true;
    });
}

} // namespace QorSystem
