/*
 * Geometry shared by the dart tools: it checks where a contour can be opened, cuts a dart into the
 * ring, adds its holes and notches, and narrows it later. A typical path turns clicks into an edge
 * and positions with edgeClick(), cuts with openDart() and then marks the result with
 * markContourDart(). Holes are laid out in rows of three across the dart's axis, and bit masks
 * choose which of them are made. A dart's width exists both in the positions of its mouth and in
 * the piece's feature record, and narrowDart() changes the two together.
 */
#include "DartGeometry.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbInternalDart.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/DartContour.h>
#include <QorConjoin/Fold.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <QorGeo/GeoSegment2D.h>
#include <Shapebase/ContourDartInfoEx.h>
#include <Shapebase/ExternalDartInfoEx.h>
#include <Shapebase/InternalDartInfo.h>
#include <Shapeview/PieceGeometry.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <cmath>

namespace QorSystem {

namespace {
// Serves as a limit for lengths and also for fractions of an edge.
const double kTiny = 1e-6;

// Three holes across an axis: first on the side of `side`, middle on the axis, last opposite.
struct Row
{
    GeoPoint2D first, middle, last;
};

Row rowAcross(GeoPoint2D const& centre, GeoPoint2D const& side, double half)
{
    // The side must be a unit vector for half to be a true distance. A zero side puts all three
    // holes on the centre.
    return Row{centre + side * half, centre, centre - side * half};
}

// A punch hole of code 5 at a position, graded like `like`.
void addRow(CDbGroupObject& group, Row const& row, int bits, int first, int middle, int last,
            std::vector<GeoPoint2D> const& grading)
{
    // Each hole has its own bit, so a row can be made in part; a row with none of its bits set
    // adds nothing.
    if (bits & first)
        DartGeometry::addPunchHole(group, row.first, grading);
    if (bits & middle)
        DartGeometry::addPunchHole(group, row.middle, grading);
    if (bits & last)
        DartGeometry::addPunchHole(group, row.last, grading);
}

// The half spread of a row at distance t from a dart's mouth (or centre) towards a tip.
double halfSpread(double width, double t, double length, double fromSide)
{
    // The dart narrows evenly towards its tip, and fromSide is added to what is left: width 4,
    // length 10, t 5 and fromSide 0.5 give 2 * 0.5 + 0.5 = 1.5. Past the tip the narrowing stops
    // at 0, so the holes do not swap sides. Without a usable length the full half width is kept.
    double const narrowing = length > kTiny ? std::max(0.0, 1.0 - t / length) : 1.0;
    return width * 0.5 * narrowing + fromSide;
}
} // namespace

void DartGeometry::addPunchHole(CDbGroupObject& group, GeoPoint2D const& at, std::vector<GeoPoint2D> const& grading)
{
    CDbPointQOR* hole = PieceGeometry::newPoint(group, at, CDbPointQOR::NoType);
    hole->setFeatureCode(PointFeature::PunchHole);
    hole->setPunchFeature(PunchFeature::drillHole());
    hole->setGrading(grading);
}

void DartGeometry::setNotch(CDbPointQOR* point, GeoPoint2D const& direction)
{
    // The notch is a property of an existing point, so no point is added, unlike for a punch hole.
    point->setFeatureCode(PointFeature::SingleNotch);
    point->setNotchDirection(float(direction.x()), float(direction.y()));
}

// Here clicks is the number already accepted, and the result is the new number, or 0 for a refused
// click. The caller keeps the state in piece, edge, first and second, which stay untouched on a
// refusal.
int DartGeometry::edgeClick(PatternSelection::PickedObject const* object, GeoPoint2D const& position, int clicks,
                           PiecePatPtr& piece, int& edge, GeoPoint2D& first, GeoPoint2D& second)
{
    GeoPoint2D at;
    if (!object || !onOpenableEdge(*object, position, &at))
        return 0;
    if (clicks == 0) {
        piece = object->piece;
        edge = object->edge;
        first = at;
        return 1;
    }
    // The second click must fall on the same edge of the same piece, and apart from the first, as
    // the two positions are to span a width.
    if (clicks != 1 || object->piece != piece || object->edge != edge || at.distance(first) <= kTiny)
        return 0;
    second = at;
    return 2;
}

PatternSelection::PickedObject const* DartGeometry::pickedInDocument(boost::shared_ptr<Selection> const& pick)
{
    PatternSelectionPtr selection = boost::dynamic_pointer_cast<PatternSelection>(pick);
    if (!selection || selection->objects().isEmpty())
        return nullptr;
    PatternSelection::PickedObject const& object = selection->objects().first();
    DocumentPatPtr document = selection->document();
    // A selection can outlive a change of the document, so the piece has to be listed there still.
    // The returned pointer leads into the selection and is valid just as long as that is kept.
    if (!object.piece || !document || !document->pieces(255).contains(object.piece))
        return nullptr;
    return &object;
}

CDbPointQOR* DartGeometry::edgeStart(GabaritObject const& contour, int edge)
{
    return contour.points()[size_t(edge)];
}

CDbPointQOR* DartGeometry::edgeEnd(GabaritObject const& contour, int edge)
{
    // Wraps at the end of the ring, so the last edge ends at point 0. The edge must be a valid
    // index.
    return contour.points()[(size_t(edge) + 1) % contour.points().size()];
}

GeoPoint2D DartGeometry::unit(GeoPoint2D const& v)
{
    double const m = v.module();
    // Too short a vector gives an exact zero instead of a division by almost nothing, which is why
    // callers can compare the module with 0.0.
    return m > kTiny ? v * (1.0 / m) : GeoPoint2D(0.0, 0.0);
}

// An edge can be opened if it lies on the first contour and is a plain straight one: not part of a
// curve, not a side of a dart, and not inside a fold. When it is, the position is moved onto the
// edge and returned through at, which may be null.
bool DartGeometry::onOpenableEdge(PatternSelection::PickedObject const& object, GeoPoint2D const& position,
                                  GeoPoint2D* at)
{
    GabaritObject const* contour = object.contour;
    if (object.kind != PatternSelection::ContourPicked || !contour || object.edge < 0
        || contour != object.piece->group()->getFirstGabarit() || contour->pointCount() < 3)
        return false;
    CDbPointQOR const* a = edgeStart(*contour, object.edge);
    CDbPointQOR const* b = edgeEnd(*contour, object.edge);
    if (contour->isIntermediateInGabaritCurve(a) || contour->isIntermediateInGabaritCurve(b))
        return false;
    // Both sides of a dart end at its apex. An edge that merely touches a mouth point passes.
    for (DartContour const* dart : contour->darts()) {
        if (dart->apex() == a || dart->apex() == b)
            return false;
    }
    // The null test matters: two ends outside any fold would otherwise compare as equal and be
    // refused.
    Fold const* pleat = contour->foldOf(a);
    if (pleat && pleat == contour->foldOf(b))
        return false;
    GeoPoint2D const d = b->position() - a->position();
    double const length = d.module();
    if (length <= kTiny)
        return false;
    // The fraction along the edge, held within its ends. From (0, 0) to (10, 0), a position of (4,
    // 3) gives 40 / 100 = 0.4 and so (4, 0), while (12, 1) is held at 1 and gives the end point.
    double const t = std::min(1.0, std::max(0.0, (position - a->position()).dotProduct(d) / (length * length)));
    if (at)
        *at = a->position() + d * t;
    return true;
}

DartContour* DartGeometry::pickedDart(PatternSelection::PickedObject const& object)
{
    GabaritObject const* contour = object.piece->group()->getFirstGabarit();
    if (!contour)
        return nullptr;
    if (object.kind == PatternSelection::PointPicked)
        return contour->dartOf(object.point);
    if (object.kind == PatternSelection::ContourPicked && object.contour == contour && object.edge >= 0) {
        // An edge belongs to a dart when one of its ends is the apex. Testing for any dart point
        // would also accept the contour edges next to the mouth.
        for (CDbPointQOR const* end : {edgeStart(*contour, object.edge), edgeEnd(*contour, object.edge)}) {
            DartContour* dart = contour->dartOf(end);
            if (dart && dart->apex() == end)
                return dart;
        }
    }
    return nullptr;
}

std::vector<GeoPoint2D> DartGeometry::interpolatedGrading(CDbPointQOR const& a, CDbPointQOR const& b, double t)
{
    size_t const count = std::max(a.gradingCount(), b.gradingCount());
    std::vector<GeoPoint2D> grading;
    for (size_t i = 0; i < count; ++i) {
        GeoPoint2D const da = a.delta(t_0_Based(int(i)));
        GeoPoint2D const db = b.delta(t_0_Based(int(i)));
        // Linear between the ends for each grading step: deltas of (0, 0) and (2, 0) at t = 0.25
        // give (0.5, 0).
        grading.push_back(da + (db - da) * t);
    }
    return grading;
}

// Cuts a dart with its mouth centred at middle into the given edge. All checks come before the
// first new point, so a null result leaves the group unchanged.
DartContour* DartGeometry::openDart(CDbGroupObject& group, int edge, GeoPoint2D const& middle,
                                    GeoPoint2D const& direction, double width, double length, bool apexOnContour)
{
    GabaritObject* contour = group.getFirstGabarit();
    // The comparisons are written as negations so that NaN is refused too.
    if (!contour || edge < 0 || edge >= contour->pointCount() || !(width > kTiny) || !(length > kTiny)
        || !std::isfinite(width) || !std::isfinite(length))
        return nullptr;
    CDbPointQOR* a = edgeStart(*contour, edge);
    CDbPointQOR* b = edgeEnd(*contour, edge);
    GeoPoint2D const d = b->position() - a->position();
    double const edgeLength = d.module();
    GeoPoint2D const along = unit(d);
    // The mouth is worked out in fractions of the edge: on an edge of length 20, a middle at 5 and
    // width 4 give t = 0.25 and halfT = 0.1, so the mouth spans 0.15 to 0.35. With the middle at 1
    // it would start at -0.05 and is refused below.
    double const t = (middle - a->position()).dotProduct(along) / edgeLength;
    double const halfT = width * 0.5 / edgeLength;
    GeoPoint2D const apexAt = middle + unit(direction) * length;
    if (edgeLength <= kTiny || t - halfT <= kTiny || t + halfT >= 1.0 - kTiny || unit(direction).module() == 0.0)
        return nullptr;
    bool onEdge = false;
    // The apex has to lie within the contour, and on its boundary just when the caller allows
    // that.
    if (!contour->isInPolygon(&apexAt, &onEdge) || (onEdge && !apexOnContour))
        return nullptr;

    // The middle is projected onto the edge, so both mouth points lie on it and the contour keeps
    // its line outside the dart.
    GeoPoint2D const foot = a->position() + along * (t * edgeLength);
    CDbPointQOR* mouth1 = PieceGeometry::newPoint(group, foot - along * (width * 0.5));
    CDbPointQOR* mouth2 = PieceGeometry::newPoint(group, foot + along * (width * 0.5));
    CDbPointQOR* apex = PieceGeometry::newPoint(group, apexAt);
    // Each mouth point is graded for its own place on the edge, so the edge stays straight between
    // its ends in the graded sizes; the apex takes the value at the centre.
    mouth1->setGrading(interpolatedGrading(*a, *b, t - halfT));
    mouth2->setGrading(interpolatedGrading(*a, *b, t + halfT));
    apex->setGrading(interpolatedGrading(*a, *b, t));

    std::vector<CDbPointQOR*> ring = contour->points();
    // The three points go right after the edge's start, with mouth1 nearest to it: a ring of a, b,
    // c cut at edge 0 becomes a, mouth1, apex, mouth2, b, c. For the last edge they land at the
    // end of the ring.
    ring.insert(ring.begin() + edge + 1, {mouth1, apex, mouth2});
    // The ring is set first, so the points are part of the contour by the time the dart that
    // refers to them is added.
    contour->setRing(ring);
    return contour->addDart(new DartContour(group.newFeatureIdentifier(), mouth1, apex, mouth2));
}

void DartGeometry::setMouthWidth(DartContour& dart, double width)
{
    GeoPoint2D const middle = (dart.mouth1()->position() + dart.mouth2()->position()) * 0.5;
    GeoPoint2D const along = unit(dart.mouth2()->position() - dart.mouth1()->position());
    // With both mouth points on one spot there is no direction to spread them in, so a dart closed
    // to width 0 cannot be opened again through this method.
    if (along.module() == 0.0)
        return;
    dart.mouth1()->setPosition(middle - along * (width * 0.5));
    dart.mouth2()->setPosition(middle + along * (width * 0.5));
}

void DartGeometry::markContourDart(CDbGroupObject& group, DartContour& dart, ContourDartInfo const& info,
                                   bool external)
{
    int const bits = info.notchesAndPunchHoles;
    GeoPoint2D const middle = (dart.mouth1()->position() + dart.mouth2()->position()) * 0.5;
    GeoPoint2D const axis = unit(dart.apex()->position() - middle);
    // Pointing the side at mouth1 makes the first hole of each row fall on that side of the dart.
    GeoPoint2D const side = unit(dart.mouth1()->position() - middle);
    // Length and width are measured on the dart as it stands rather than read from info, so the
    // rows fit its actual shape. The distances t count from the mouth towards the apex.
    double const length = dart.apex()->position().distance(middle);
    double const width = dart.mouth1()->position().distance(dart.mouth2()->position());
    std::vector<GeoPoint2D> const grading = dart.apex()->grading();
    auto row = [&](double t) {
        return rowAcross(middle + axis * t, side, halfSpread(width, t, length, info.punchHoleDistanceFromSide));
    };

    // A positive distance puts the hole beyond the apex, away from the mouth.
    if (bits & ContourDartInfo::PivotPunchHole)
        DartGeometry::addPunchHole(group, dart.apex()->position() + axis * info.punchHoleDistance, grading);
    addRow(group, row(info.finishedLength), bits, ContourDartInfo::FinishedLength1, ContourDartInfo::FinishedLength2,
           ContourDartInfo::FinishedLength3, grading);
    if (external)
        addRow(group, row(info.finishedLengthB), bits, ContourDartInfo::FinishedLengthB1,
               ContourDartInfo::FinishedLengthB2, ContourDartInfo::FinishedLengthB3, grading);
    addRow(group, row(info.pleatLength), bits, ContourDartInfo::Pleat1, ContourDartInfo::Pleat2,
           ContourDartInfo::Pleat3, grading);

    GeoPoint2D const inward = axis;
    // The three notches share one direction, from the mouth towards the apex.
    if (bits & ContourDartInfo::Notch1)
        DartGeometry::setNotch(dart.mouth1(), inward);
    if (bits & ContourDartInfo::Notch2)
        DartGeometry::setNotch(dart.apex(), inward);
    if (bits & ContourDartInfo::Notch3)
        DartGeometry::setNotch(dart.mouth2(), inward);
}

void DartGeometry::markInternalDart(CDbGroupObject& group, CDbInternalDart const& dart, InternalDartInfo const& info)
{
    int const bits = int(info.punchHoles);
    GeoPoint2D const tipA = dart.dartGetVector(2, 6)->position();
    GeoPoint2D const tipB = dart.dartGetVector(3, 6)->position();
    // The centre divides the line between the tips: with A at (0, 0), B at (10, 0) and a fraction
    // of 0.4 it is (4, 0).
    GeoPoint2D const centre = tipA + (tipB - tipA) * dart.centreFraction();
    // If the centre coincides with tip A, the direction from A's side is zero, so it is taken from
    // tip B through the centre instead, which points the same way.
    GeoPoint2D const towardsA = unit(tipA - centre).module() > 0.0 ? unit(tipA - centre) : unit(centre - tipB);
    GeoPoint2D const towardsB = -towardsA;
    GeoPoint2D const side = unit(dart.dartGetVector(1, 1)->position() - centre);
    std::vector<GeoPoint2D> const grading = dart.dartGetVector(1, 1)->grading();
    double const fromSide = info.punchDistanceFromSide;
    // Distances count from the centre towards one tip, and the narrowing uses the length of that
    // half, since the two halves may differ.
    auto row = [&](GeoPoint2D const& towards, double t, double length) {
        return rowAcross(centre + towards * t, side, halfSpread(info.width, t, length, fromSide));
    };

    if (bits & InternalDartInfo::PivotA)
        DartGeometry::addPunchHole(group, tipA + towardsA * info.punchDistanceA, grading);
    if (bits & InternalDartInfo::PivotB)
        DartGeometry::addPunchHole(group, tipB + towardsB * info.punchDistanceB, grading);
    addRow(group, row(towardsA, info.finishedLengthA, info.lengthA), bits, InternalDartInfo::FinishedLengthA1,
           InternalDartInfo::FinishedLengthA2, InternalDartInfo::FinishedLengthA3, grading);
    addRow(group, row(towardsA, info.pleatLengthA, info.lengthA), bits, InternalDartInfo::PleatA1,
           InternalDartInfo::PleatA2, InternalDartInfo::PleatA3, grading);
    // At t = 0 there is no narrowing, so this row has the full half width, and the choice of half
    // makes no difference.
    addRow(group, row(towardsA, 0.0, info.lengthA), bits, InternalDartInfo::Center1, InternalDartInfo::Center2,
           InternalDartInfo::Center3, grading);
    addRow(group, row(towardsB, info.pleatLengthB, info.lengthB), bits, InternalDartInfo::PleatB1,
           InternalDartInfo::PleatB2, InternalDartInfo::PleatB3, grading);
    addRow(group, row(towardsB, info.finishedLengthB, info.lengthB), bits, InternalDartInfo::FinishedLengthB1,
           InternalDartInfo::FinishedLengthB2, InternalDartInfo::FinishedLengthB3, grading);
}

double DartGeometry::recordWidth(PiecePat const& piece, long dart)
{
    int const index = piece.featureIndex(dart);
    // A negative index stands for a dart without a record. The casts of a null pointer give null,
    // so that case also ends at -1.
    ShapeInfo const* info = index < 0 ? nullptr : piece.features()[index].info.get();
    if (auto const* contour = dynamic_cast<ContourDartInfoEx const*>(info))
        return contour->info.width;
    if (auto const* external = dynamic_cast<ExternalDartInfoEx const*>(info))
        return external->info.width;
    return -1.0;
}

boost::shared_ptr<ShapeInfo const> DartGeometry::recordWithWidth(PiecePat const& piece, long dart, double width)
{
    int const index = piece.featureIndex(dart);
    ShapeInfo const* info = index < 0 ? nullptr : piece.features()[index].info.get();
    if (auto const* contour = dynamic_cast<ContourDartInfoEx const*>(info)) {
        // The record is copied before the width is set, so others that share the old one keep
        // their value.
        boost::shared_ptr<ContourDartInfoEx> copy = boost::make_shared<ContourDartInfoEx>(*contour);
        copy->info.width = width;
        return copy;
    }
    if (auto const* external = dynamic_cast<ExternalDartInfoEx const*>(info)) {
        boost::shared_ptr<ExternalDartInfoEx> copy = boost::make_shared<ExternalDartInfoEx>(*external);
        copy->info.width = width;
        return copy;
    }
    return boost::shared_ptr<ShapeInfo const>();
}

// Takes the amount off the recorded width, not the measured one. The checks come first, so false
// means that the piece was not touched.
bool DartGeometry::narrowDart(PiecePat& piece, long dart, double amount)
{
    GabaritObject* contour = piece.group()->getFirstGabarit();
    DartContour* object = contour ? contour->dartById(dart) : nullptr;
    double const width = recordWidth(piece, dart);
    if (!object || width < 0.0)
        return false;
    // Taking off more than there is closes the dart: width 3 less 5 gives 0, not a mouth with its
    // sides crossed.
    double const left = std::max(0.0, width - amount);
    setMouthWidth(*object, left);
    PieceFeature feature = piece.features()[piece.featureIndex(dart)];
    // The record gets the same width as the mouth, because the next call starts from the recorded
    // value.
    feature.info = recordWithWidth(piece, dart, left);
    piece.setFeature(piece.featureIndex(dart), feature);
    return true;
}

double DartGeometry::amountOf(bool byPercent, double value, double width)
{
    // The percentage is given as a fraction: 0.25 of a width of 8 is 2. An absolute value is
    // limited to the width itself.
    return byPercent ? value * width : std::min(value, width);
}

} // namespace QorSystem
