/*
 * Turns clicks on a piece into an undoable command that folds a pleat into one contour edge. In
 * click mode validateClick collects two points on the edge and a depth in a PleatData, and create
 * accepts it once three clicks are counted. In express mode one pick supplies the edge and the
 * middle, and the widths in the PleatInfo supply the rest. Both ways end in buildPleat, which
 * works on the piece copy handed over by build: it makes its checks first, then inserts the edge
 * points, adds the Fold, marks it and stores its record.
 */
#include <Shapeview/DevelopPleatCommand.h>

#include "DartGeometry.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/Fold.h>
#include <QorConjoin/GabaritObject.h>
#include <Shapebase/PatternSelection.h>
#include <Shapebase/PleatInfoEx.h>
#include <Shapeview/CommandRecorder.h>
#include <Shapeview/PieceGeometry.h>

#include <QCoreApplication>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cmath>

namespace QorSystem {

namespace {
// Serves both as a smallest length and as a smallest fraction of an edge.
const double kTiny = 1e-6;
const QString kValidate = QStringLiteral("DevelopPleatCommand::validateClick");
const QString kExpress = QStringLiteral("DevelopPleatCommand::isValidForExpressMode");
const QString kCreate = QStringLiteral("DevelopPleatCommand::create");

// The object's address as text, so that recorded calls working on the same data can be matched;
// null data gives 0x0.
QString dataName(boost::shared_ptr<DevelopPleatCommand::PleatData> const& data)
{
    return QStringLiteral("0x%1").arg(quintptr(data.get()), 0, 16);
}

// The unit normal of the edge into the contour.
GeoPoint2D inwardOfEdge(GabaritObject const& contour, int edge)
{
    // Turning a direction (x, y) into (-y, x) gives its left side, where the inside of a
    // counter-clockwise contour lies. With y upwards, an edge from (0,0) to (10,0) has left (0,1);
    // on a clockwise contour the sign is flipped to (0,-1).
    GeoPoint2D const along = DartGeometry::unit(DartGeometry::edgeEnd(contour, edge)->position()
                                                - DartGeometry::edgeStart(contour, edge)->position());
    GeoPoint2D const left(-along.y(), along.x());
    return contour.isClockwiseRotation() ? -left : left;
}

// Returns the new click count, or 0 to reject the click. The first two clicks go to
// DartGeometry::edgeClick with the fields for piece, edge and end points; the third is handled
// here and relies on the piece set by then.
int nextClick(PatternSelection::PickedObject const* object, GeoPoint2D const& position,
              DevelopPleatCommand::PleatData& data)
{
    if (data.clicks < 2)
        return DartGeometry::edgeClick(object, position, data.clicks, data.piece, data.edge, data.first, data.second);
    GabaritObject const* contour = data.piece->group()->getFirstGabarit();
    bool onEdge = false;
    // The edge index was stored at an earlier click, so it is compared with the contour's present
    // point count. A click on the boundary counts as a miss, like one outside.
    if (!contour || data.edge >= contour->pointCount() || !contour->isInPolygon(&position, &onEdge) || onEdge)
        return 0;
    // Measures square to the edge, so a sideways offset of the click does not matter: with first
    // at (2,0) and inward (0,1), a click at (5,4) gives depth 4.
    double const depth = (position - data.first).dotProduct(inwardOfEdge(*contour, data.edge));
    // Written as a negation so that a depth that is not a number is rejected too.
    if (!(depth > kTiny))
        return 0;
    data.depth = depth;
    return 3;
}

// The express pleat's middle on the picked edge and the edge's length.
bool expressPlace(boost::shared_ptr<Selection> const& selection, GeoPoint2D* middle, double* edgeLength)
{
    // The object is tested before pick is read, so a selection without a picked object returns
    // false without touching pick.
    PatternSelection::PickedObject const* object = DartGeometry::pickedInDocument(selection);
    PatternSelectionPtr pick = boost::dynamic_pointer_cast<PatternSelection>(selection);
    if (!object || !DartGeometry::onOpenableEdge(*object, pick->position(), middle))
        return false;
    *edgeLength = DartGeometry::edgeStart(*object->contour, object->edge)
                      ->position()
                      .distance(DartGeometry::edgeEnd(*object->contour, object->edge)->position());
    return true;
}

// Pairs a new ring point with its place on the edge, because buildPleat creates the points in
// pleat order but must insert them in ring order.
struct Placed
{
    CDbPointQOR* point;
    double t;
};

// A ring point at fraction t of the edge a-b, graded from its ends.
Placed placeOnEdge(CDbGroupObject& group, CDbPointQOR const& a, CDbPointQOR const& b, GeoPoint2D const& at)
{
    GeoPoint2D const d = b.position() - a.position();
    // Projects the point on the edge: for a (0,0), b (10,0) and a point at (2.5,0) this is 25 /
    // 100 = 0.25. The edge must have a length; buildPleat's onEdge test fails for one without,
    // before it gets here.
    double const t = (at - a.position()).dotProduct(d) / d.dotProduct(d);
    CDbPointQOR* point = PieceGeometry::newPoint(group, at);
    point->setGrading(DartGeometry::interpolatedGrading(a, b, t));
    return Placed{point, t};
}

// Sets the notches and punch holes whose bits are set in the info. It reads its positions from the
// fold, so the fold has to exist first; index 1 of a side is the outer point and index 6 the fold
// point.
void markPleat(CDbGroupObject& group, Fold const& fold, GeoPoint2D const& inward, PleatInfo const& info)
{
    int const bits = info.notchesAndPunchHoles;
    auto notch = [&](CDbPointQOR* point, int mask) {
        if (bits & mask)
            DartGeometry::setNotch(point, inward);
    };
    // One of the three outer bits is enough, and several of them still give a single notch on the
    // same point.
    notch(fold.PLI_getVector(1, 1), PleatInfo::OuterNotchA1 | PleatInfo::OuterNotchA2 | PleatInfo::OuterNotchA3);
    notch(fold.PLI_getVector(1, 6), PleatInfo::FoldNotchA);
    notch(fold.PLI_getVector(2, 6), PleatInfo::FoldNotchB);
    notch(fold.PLI_getVector(2, 1), PleatInfo::OuterNotchB1 | PleatInfo::OuterNotchB2 | PleatInfo::OuterNotchB3);

    // Up to two holes per side, both shifted from the fold line towards the outer point. With the
    // fold point at (4,0), the outer point at (1,0), inward (0,1) and 0.5 from the side, a
    // distance of 2 gives (3.5,2) and a fold depth of 6 gives (3.5,6).
    auto holes = [&](short side, double distance, int top, int bottom) {
        CDbPointQOR const* foldPoint = fold.PLI_getVector(side, 6);
        GeoPoint2D const towardsOuter = DartGeometry::unit(fold.PLI_getVector(side, 1)->position() - foldPoint->position());
        GeoPoint2D const off = foldPoint->position() + towardsOuter * info.punchHoleDistanceFromSide;
        if (bits & top)
            DartGeometry::addPunchHole(group, off + inward * distance, foldPoint->grading());
        if (bits & bottom)
            DartGeometry::addPunchHole(group, off + inward * fold.depth(), foldPoint->grading());
    };
    holes(1, info.punchHoleDistanceA, PleatInfo::FoldPunchHoleA1, PleatInfo::FoldPunchHoleA3);
    holes(2, info.punchHoleDistanceB, PleatInfo::FoldPunchHoleB1, PleatInfo::FoldPunchHoleB3);
}

// Builds the pleat from outer end A to outer end B on the edge; false, with the copy as it
// was, when it does not fit.
bool buildPleat(PiecePat& copy, int edge, GeoPoint2D const& outerA, GeoPoint2D const& outerB, double depth,
                PleatInfo const& info)
{
    CDbGroupObject& group = *copy.group();
    GabaritObject* contour = group.getFirstGabarit();
    double const span = outerA.distance(outerB);
    // The widths must leave a gap between the two fold lines: on a span of 10, widths 3 and 2 fit,
    // while 6 and 4 do not. Width B may be 0, width A may not. The finite tests stand first
    // because infinite values would distort the later geometry.
    if (!contour || edge < 0 || edge >= contour->pointCount() || !std::isfinite(info.widthA)
        || !std::isfinite(info.widthB) || !std::isfinite(depth) || !(info.widthA > kTiny) || info.widthB < 0.0
        || !(depth > kTiny) || info.widthA + info.widthB >= span - kTiny)
        return false;
    CDbPointQOR const* a = DartGeometry::edgeStart(*contour, edge);
    CDbPointQOR const* b = DartGeometry::edgeEnd(*contour, edge);
    GeoPoint2D const edgeDirection = b->position() - a->position();
    // Accepts points strictly between the edge's ends, so no new point lands on an existing
    // corner. On an edge without length the fraction is not a number and the answer is false.
    auto onEdge = [&](GeoPoint2D const& p) {
        double const t = (p - a->position()).dotProduct(edgeDirection) / edgeDirection.dotProduct(edgeDirection);
        return t > kTiny && t < 1.0 - kTiny;
    };
    // Widths are measured inwards from the outer ends: from (1,0) to (11,0) with widths 3 and 2,
    // the folds start at (4,0) and (9,0).
    GeoPoint2D const along = DartGeometry::unit(outerB - outerA);
    GeoPoint2D const foldA = outerA + along * info.widthA;
    GeoPoint2D const foldB = outerB - along * info.widthB;
    GeoPoint2D const inward = inwardOfEdge(*contour, edge);
    // Both fold lines must end strictly inside the contour; a depth that reaches or crosses the
    // opposite boundary refuses the pleat.
    for (GeoPoint2D const& fold : {foldA, foldB}) {
        GeoPoint2D const end = fold + inward * depth;
        bool onBoundary = false;
        if (!contour->isInPolygon(&end, &onBoundary) || onBoundary)
            return false;
    }
    // The last check before points are created in the group, which is what leaves the copy
    // untouched on failure. The fold points need no check of their own, since they lie between the
    // outer ones.
    if (!onEdge(outerA) || !onEdge(outerB))
        return false;

    std::vector<Placed> placed = {placeOnEdge(group, *a, *b, outerA), placeOnEdge(group, *a, *b, foldA)};
    // With no width on side B its fold point would coincide with outer point B, so one ring point
    // serves as both instead of two on the same spot.
    bool const foldsAtOuterB = info.widthB <= kTiny;
    if (!foldsAtOuterB)
        placed.push_back(placeOnEdge(group, *a, *b, foldB));
    placed.push_back(placeOnEdge(group, *a, *b, outerB));
    // The roles are taken out before the sort below, which reorders the vector and would make
    // these indices point at other points.
    CDbPointQOR* outerPointA = placed[0].point;
    CDbPointQOR* foldPointA = placed[1].point;
    CDbPointQOR* outerPointB = placed.back().point;
    CDbPointQOR* foldPointB = foldsAtOuterB ? outerPointB : placed[2].point;
    // The outer ends may have been clicked against the edge's direction. Fractions 0.8, 0.6, 0.4,
    // 0.2 become 0.2, 0.4, 0.6, 0.8, so the ring does not double back; the fold still gets its
    // points in A to B order.
    std::sort(placed.begin(), placed.end(), [](Placed const& l, Placed const& r) { return l.t < r.t; });
    std::vector<CDbPointQOR*> ring = contour->points();
    std::vector<CDbPointQOR*> inserted;
    for (Placed const& p : placed)
        inserted.push_back(p.point);
    // The new points go right after the edge's start. For the closing edge, whose index is the
    // last one, edge + 1 is the end of the ring and the points are appended.
    ring.insert(ring.begin() + edge + 1, inserted.begin(), inserted.end());
    contour->setRing(ring);
    Fold* fold = contour->addFold(
        new Fold(group.newFeatureIdentifier(), outerPointA, foldPointA, foldPointB, outerPointB, depth));
    markPleat(group, *fold, inward, info);
    // The fold's identifier links the stored settings to the fold.
    FeatureCommand::addRecord<PleatInfoEx>(copy, info, fold->identifier());
    return true;
}
} // namespace

DevelopPleatCommand::DevelopPleatCommand(DocumentPatPtr const& document)
    : FeatureCommand(document, QCoreApplication::translate("DevelopPleatCommand", "Develop Pleat"))
{
}

// Returns the number of clicks accepted so far, 3 when the pleat is complete, or 0 for a rejected
// click.
int DevelopPleatCommand::validateClick(boost::shared_ptr<Selection> selection, boost::shared_ptr<PleatData>& data)
{
    PatternSelectionPtr pick = boost::dynamic_pointer_cast<PatternSelection>(selection);
    // A click after a finished pleat starts a new object instead of clearing the old one, so
    // whoever still holds the finished data keeps it unchanged.
    if (!data || data->clicks >= 3)
        data = boost::make_shared<PleatData>();
    int const state = pick ? nextClick(DartGeometry::pickedInDocument(selection), pick->position(), *data) : 0;
    CommandRecorder::instance()->record(kValidate, QStringLiteral("state %1 data %2").arg(state).arg(dataName(data)));
    // Clears the shared object in place, so one rejected click also drops the earlier clicks and
    // the next one counts as the first.
    if (state == 0)
        *data = PleatData();
    else
        data->clicks = state;
    return state;
}

bool DevelopPleatCommand::isValidForExpressMode(boost::shared_ptr<Selection> selection, double* widthA,
                                                double* widthB)
{
    CommandRecorder::instance()->record(kExpress);
    GeoPoint2D middle;
    double edgeLength = 0.0;
    if (!expressPlace(selection, &middle, &edgeLength))
        return false;
    // An edge of length 80 proposes 10 for each width. Either pointer may be null when the caller
    // does not want the value.
    if (widthA)
        *widthA = edgeLength / 8.0;
    if (widthB)
        *widthB = edgeLength / 8.0;
    return true;
}

QUndoCommand* DevelopPleatCommand::create(DocumentPatPtr document, boost::shared_ptr<PleatData> data,
                                          PleatInfo const& info)
{
    // Recorded ahead of the tests below, so refused calls show up in the record as well.
    CommandRecorder::instance()->record(kCreate, QStringLiteral("clicks %1 data %2")
                                                     .arg(data ? data->clicks : 0)
                                                     .arg(dataName(data)));
    if (CommandRecorder::instance()->takeRefusal(kCreate) || !data || data->clicks != 3)
        return nullptr;
    // A copy, because the shared data can still be cleared by a later validateClick; the builder
    // must work with the values as they were clicked.
    PleatData const clicked = *data;
    return build<DevelopPleatCommand>(document, data->piece, [=](PiecePat& copy) {
        return buildPleat(copy, clicked.edge, clicked.first, clicked.second, clicked.depth, info);
    });
}

QUndoCommand* DevelopPleatCommand::create(DocumentPatPtr document, boost::shared_ptr<Selection> selection,
                                          PleatInfo const& info)
{
    CommandRecorder::instance()->record(kCreate, QStringLiteral("express"));
    GeoPoint2D middle;
    double edgeLength = 0.0;
    if (CommandRecorder::instance()->takeRefusal(kCreate) || !expressPlace(selection, &middle, &edgeLength))
        return nullptr;
    // expressPlace has just succeeded with the same selection, so the object and its contour are
    // there.
    PatternSelection::PickedObject const* object = DartGeometry::pickedInDocument(selection);
    int const edge = object->edge;
    GabaritObject const& contour = *object->contour;
    GeoPoint2D const along = DartGeometry::unit(DartGeometry::edgeEnd(contour, edge)->position()
                                                - DartGeometry::edgeStart(contour, edge)->position());
    // Used as half the span and as the depth. Widths 10 and 10 put the outer ends 20 to each side
    // of the middle and the folds 10 to each side, with a depth of 20. The span is thus twice the
    // sum of the widths, which leaves room between the folds.
    double const half = info.widthA + info.widthB;
    GeoPoint2D const outerA = middle - along * half;
    GeoPoint2D const outerB = middle + along * half;
    return build<DevelopPleatCommand>(document, object->piece, [=](PiecePat& copy) {
        return buildPleat(copy, edge, outerA, outerB, half, info);
    });
}

} // namespace QorSystem
