/*
 * Identifies a straight contour edge or inner line within a piece and gives access to its ends,
 * its lengths per size and the insertion of points into it. A segment holds point numbers and list
 * indices rather than pointers to points, so its lookups work on whichever group is passed, such
 * as that of a working copy. Picks are resolved by fromObject, on which fromSelection and
 * segmentsOf rely; withLength adds a check of the length.
 */
#include <Shapeview/PickedSegment.h>
#include <Shapeview/PieceGeometry.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <Shapebase/PatternSelection.h>

#include <algorithm>

namespace QorSystem {

namespace {
// Whether a curve of the contour runs along the edge from a to b.
bool curvedEdge(GabaritObject const& contour, CDbPointQOR const* a, CDbPointQOR const* b)
{
    // An intermediate point belongs to the inside of a curve, so either end being one rules out a
    // straight edge.
    if (contour.isIntermediateInGabaritCurve(a) || contour.isIntermediateInGabaritCurve(b))
        return true;
    for (CurveObject const* curve : contour.curves()) {
        // The curve may run against the ring's direction, so both orders of its ends are compared.
        bool sameEnds = (curve->getStartPoint() == a && curve->getEndPoint() == b)
            || (curve->getStartPoint() == b && curve->getEndPoint() == a);
        if (sameEnds)
            return true;
    }
    return false;
}

QListEx<GeoPoint2D> positionsPerSize(DocumentPat const& document, CDbPointQOR const* point)
{
    QListEx<GeoPoint2D> positions;
    if (!point)
        return positions;
    int count = document.gradingNest().sizeCount();
    // A document without sizes still yields one entry, the base position; a missing point yields
    // none.
    if (count == 0)
        positions.append(point->basePosition());
    for (int i = 0; i < count; ++i)
        positions.append(positionInSize(*point, i));
    return positions;
}
} // namespace

GeoPoint2D positionInSize(CDbPointQOR const& point, int sizeIndex)
{
    GeoPoint2D base = point.basePosition();
    GeoPoint2D delta = point.delta(t_0_Based(sizeIndex));
    return GeoPoint2D(base.x() + delta.x(), base.y() + delta.y());
}

// Inverse of positionInSize: splits positions into a base and deltas. (0, 0), (1, 0), (3, 0) with
// baseIndex 1 give base (1, 0) and deltas (-1, 0), (0, 0), (2, 0).
void setPositionsPerSize(CDbPointQOR& point, QListEx<GeoPoint2D> const& positions, int baseIndex)
{
    // Without a valid base index the first position is taken and no grading is set; an empty list
    // changes nothing.
    if (baseIndex < 0 || baseIndex >= positions.size()) {
        if (!positions.isEmpty())
            point.setPosition(positions.first());
        return;
    }
    GeoPoint2D base = positions[baseIndex];
    point.setPosition(base);
    // Sized to the larger count, so that sizes beyond the given positions get a zero delta.
    std::vector<GeoPoint2D> deltas(std::max<size_t>(point.gradingCount(), size_t(positions.size())), GeoPoint2D());
    for (int i = 0; i < positions.size(); ++i)
        deltas[size_t(i)] = i == baseIndex ? GeoPoint2D() : GeoPoint2D(positions[i].x() - base.x(), positions[i].y() - base.y());
    point.setGrading(deltas);
}

int baseSizeIndex(DocumentPat const& document)
{
    GradingNest nest = document.gradingNest();
    // The -1 leads setPositionsPerSize into its branch without a base.
    return nest.isEmpty() ? -1 : nest.indexOf(nest.mediumSize());
}

bool PickedSegment::fromSelection(SelectionPtr const& selection, PickedSegment& segment)
{
    PatternSelectionPtr pick = boost::dynamic_pointer_cast<PatternSelection>(selection);
    if (!pick || pick->isEmpty() || !pick->piece())
        return false;
    return fromObject(pick->objects().first(), segment);
}

bool PickedSegment::fromObject(PatternSelection::PickedObject const& object, PickedSegment& segment)
{
    if (!object.piece)
        return false;
    CDbGroupObject const* group = object.piece->group();
    // Clears what an earlier pick left; a later failure can leave segment partly filled, so
    // callers must go by the return value.
    segment = PickedSegment();
    segment.piece = object.piece;
    segment.locked = group->isLocked();
    if (object.kind == PatternSelection::ContourPicked && object.contour && object.edge >= 0) {
        std::vector<CDbPointQOR*> const& ring = object.contour->points();
        if (ring.size() < 2 || size_t(object.edge) >= ring.size())
            return false;
        CDbPointQOR* a = ring[size_t(object.edge)];
        // The last edge closes the ring: with 4 points, edge 3 runs from index 3 to index 0.
        CDbPointQOR* b = ring[(size_t(object.edge) + 1) % ring.size()];
        if (curvedEdge(*object.contour, a, b))
            return false;
        segment.contourIndex = group->gabarits().indexOf(object.contour);
        segment.edge = object.edge;
        segment.startNumber = a->number();
        segment.endNumber = b->number();
        return segment.contourIndex >= 0;
    }
    if (object.kind == PatternSelection::LinePicked && object.line && !object.line->getCurve()) {
        segment.lineIndex = group->lines().indexOf(object.line);
        segment.startNumber = object.line->getV1()->number();
        segment.endNumber = object.line->getV2()->number();
        return segment.lineIndex >= 0;
    }
    return false;
}

QList<PickedSegment> PickedSegment::segmentsOf(PatternSelection::PickedObject const& object)
{
    QList<PickedSegment> segments;
    PickedSegment segment;
    if (object.kind == PatternSelection::ContourPicked && object.contour && object.edge < 0) {
        PatternSelection::PickedObject edge = object;
        // A negative edge stands for the whole contour; curved edges fail in fromObject and are
        // skipped.
        for (edge.edge = 0; size_t(edge.edge) < object.contour->points().size(); ++edge.edge)
            if (fromObject(edge, segment))
                segments << segment;
    } else if (fromObject(object, segment)) {
        segments << segment;
    }
    return segments;
}

bool PickedSegment::withLength(SelectionPtr const& selection, PickedSegment& segment, GeoPoint2D* start,
                               GeoPoint2D* end)
{
    // baseLength is 0 if an end is missing, so passing this test also means that both ends exist
    // below.
    if (!fromSelection(selection, segment) || !(segment.baseLength() > PieceGeometry::kMinimumLineLength))
        return false;
    CDbGroupObject const& group = *segment.piece->group();
    if (start)
        *start = segment.start(group)->basePosition();
    if (end)
        *end = segment.end(group)->basePosition();
    return true;
}

CDbPointQOR* PickedSegment::start(CDbGroupObject const& group) const
{
    return group.vectorByNumber(startNumber);
}

CDbPointQOR* PickedSegment::end(CDbGroupObject const& group) const
{
    return group.vectorByNumber(endNumber);
}

GabaritObject* PickedSegment::contour(CDbGroupObject const& group) const
{
    QList<GabaritObject*> contours = group.gabarits();
    // The group may not be the one the index came from, hence the range check.
    return contourIndex >= 0 && contourIndex < contours.size() ? contours[contourIndex] : nullptr;
}

LineObject* PickedSegment::line(CDbGroupObject const& group) const
{
    QList<LineObject*> lines = group.lines();
    return lineIndex >= 0 && lineIndex < lines.size() ? lines[lineIndex] : nullptr;
}

// Expects the points ordered from the segment's start to its end.
void PickedSegment::insertBetweenEnds(CDbGroupObject& group, QListEx<CDbPointQOR*> const& points) const
{
    if (GabaritObject* ring = contour(group)) {
        std::vector<CDbPointQOR*> chain = ring->points();
        // In a ring of 4, edge 3 inserts at the very end, between the last point and the first.
        chain.insert(chain.begin() + edge + 1, points.begin(), points.end());
        ring->setRing(chain);
        return;
    }
    LineObject* piece = line(group);
    if (!piece)
        return;
    // Read before setEnds overwrites it. Line A-B with points P and Q becomes A-P by changing the
    // existing line, then P-Q and Q-B as new lines of the same kind; with no points the line is
    // left alone.
    CDbPointQOR* end = piece->getV2();
    CDbPointQOR* from = piece->getV1();
    for (CDbPointQOR* point : points) {
        if (from == piece->getV1())
            piece->setEnds(from, point);
        else
            group.addLine(new LineObject(from, point, piece->kind()));
        from = point;
    }
    if (from != piece->getV1())
        group.addLine(new LineObject(from, end, piece->kind()));
}

QListEx<GeoPoint2D> PickedSegment::startsPerSize(DocumentPat const& document) const
{
    return positionsPerSize(document, piece ? start(*piece->group()) : nullptr);
}

QListEx<GeoPoint2D> PickedSegment::endsPerSize(DocumentPat const& document) const
{
    return positionsPerSize(document, piece ? end(*piece->group()) : nullptr);
}

QListEx<double> PickedSegment::lengthsPerSize(DocumentPat const& document) const
{
    QListEx<GeoPoint2D> starts = startsPerSize(document);
    QListEx<GeoPoint2D> ends = endsPerSize(document);
    QListEx<double> lengths;
    // The lists differ in length if one end is missing: that one is empty and so is the result.
    for (int i = 0; i < starts.size() && i < ends.size(); ++i)
        lengths.append(starts[i].distance(ends[i]));
    return lengths;
}

double PickedSegment::baseLength() const
{
    CDbPointQOR const* a = piece ? start(*piece->group()) : nullptr;
    CDbPointQOR const* b = piece ? end(*piece->group()) : nullptr;
    return a && b ? a->basePosition().distance(b->basePosition()) : 0.0;
}

} // namespace QorSystem
