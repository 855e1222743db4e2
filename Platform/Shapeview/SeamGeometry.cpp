/*
 * Works out where the seams of a contour lie and writes them back as sewing lines. A seam belongs
 * to a run of contour points; layOut moves each run outwards for the base size and every graded
 * size, joins neighbouring runs at their corners, then creates or updates the seam lines. The
 * lookups find runs and sewings by their end points, and cornerAt uses them to resolve a picked
 * point. Runs follow the order of the contour's ring and may wrap past its end.
 */
#include "SeamGeometry.h"

#include "DartGeometry.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <QorConjoin/Sewing.h>
#include <Shapeview/PieceGeometry.h>

#include <algorithm>
#include <cmath>

namespace QorSystem {

namespace SeamGeometry {

namespace {
const double kParallel = 1e-12;
// One below the first size index, so a loop starting here visits the base and then sizes 0, 1 and
// so on.
const int kBase = -1;

typedef std::vector<GeoPoint2D> Polyline;

int ringIndex(GabaritObject const& contour, CDbPointQOR const* point)
{
    std::vector<CDbPointQOR*> const& ring = contour.points();
    auto found = std::find(ring.begin(), ring.end(), point);
    return found == ring.end() ? -1 : int(found - ring.begin());
}

bool isTurn(CDbPointQOR const* point)
{
    return point->type() != CDbPointQOR::CurveInnerPoint;
}

// Grading is stored as an offset from the base position, so a size's place is the sum of both.
GeoPoint2D at(CDbPointQOR const* point, int size)
{
    return size == kBase ? point->basePosition() : point->basePosition() + point->delta(t_0_Based(size));
}

// The run's outward unit normals, one per point: an end takes its edge's, an inner point
// the mean of its two edges'.
Polyline normals(Polyline const& run, bool clockwise)
{
    // Turns the edge's direction by 90 degrees to the side away from the contour's inside. On a
    // counter-clockwise contour the edge from (0, 0) to (1, 0) has the normal (0, -1). The run
    // needs at least two points.
    auto edgeNormal = [&](size_t i) {
        GeoPoint2D const d = DartGeometry::unit(run[i + 1] - run[i]);
        return clockwise ? GeoPoint2D(-d.y(), d.x()) : GeoPoint2D(d.y(), -d.x());
    };
    Polyline result(run.size());
    for (size_t i = 0; i < run.size(); ++i) {
        GeoPoint2D n = i == 0 ? edgeNormal(0) : edgeNormal(i - 1);
        if (i > 0 && i + 1 < run.size())
            n = DartGeometry::unit(n + edgeNormal(i));
        result[i] = n;
    }
    return result;
}

// The seam of a run in one size: the run moved outwards by an allowance running linearly
// from side 1 to side 2 along it, and the offsets of its first and last edges, along which it
// meets its neighbours.
struct Offset
{
    Polyline line;
    GeoPoint2D firstEdge[2];
    GeoPoint2D lastEdge[2];
};

// The allowance follows the distance along the run, not the point index. With edges of length 3
// and 1 and allowances 1 and 2, the middle point gets 1 + 1 * 3 / 4 = 1.75. A run of no length
// uses side 1 throughout.
Offset offset(Polyline const& run, bool clockwise, double side1, double side2)
{
    std::vector<double> along(run.size(), 0.0);
    for (size_t i = 1; i < run.size(); ++i)
        along[i] = along[i - 1] + run[i].distance(run[i - 1]);
    double const total = along.back();
    auto allowance = [&](size_t i) { return side1 + (side2 - side1) * (total > 0.0 ? along[i] / total : 0.0); };
    Polyline const n = normals(run, clockwise);
    Offset result;
    for (size_t i = 0; i < run.size(); ++i)
        result.line.push_back(run[i] + n[i] * allowance(i));
    size_t const last = run.size() - 1;
    // The end edges are offset along their own normals at both points. An inner point of the line
    // uses an averaged normal, so taking the edge from the line itself would tilt it and shift the
    // place where it meets the neighbour.
    Polyline const first = normals({run[0], run[1]}, clockwise);
    Polyline const end = normals({run[last - 1], run[last]}, clockwise);
    result.firstEdge[0] = run[0] + first[0] * allowance(0);
    result.firstEdge[1] = run[1] + first[0] * allowance(1);
    result.lastEdge[0] = run[last - 1] + end[0] * allowance(last - 1);
    result.lastEdge[1] = run[last] + end[0] * allowance(last);
    return result;
}

// Where the line through a0, a1 meets the line through b0, b1; false when they are parallel.
bool intersection(GeoPoint2D const& a0, GeoPoint2D const& a1, GeoPoint2D const& b0, GeoPoint2D const& b1,
                  GeoPoint2D* where)
{
    GeoPoint2D const da = a1 - a0, db = b1 - b0;
    // Solves a0 + da * t for the point on the other line. For (0, 0)-(1, 0) and (2, -1)-(2, 1) the
    // cross product is 2 and t = 4 / 2, giving (2, 0). The lines are unbounded, so they may meet
    // beyond their given points.
    double const cross = da.crossProduct(db);
    if (std::fabs(cross) < kParallel)
        return false;
    *where = a0 + da * ((b0 - a0).crossProduct(db) / cross);
    return true;
}

// Joins the end of `in` to the start of `out` where their end edges' offsets meet, as the
// corner asks.
void join(Offset& in, Offset& out, SeamEndCorner const& corner)
{
    // Type 0, like parallel edges below, leaves both seams at their own offset ends.
    if (corner.type == 0)
        return;
    GeoPoint2D meet;
    if (!intersection(in.lastEdge[0], in.lastEdge[1], out.firstEdge[0], out.firstEdge[1], &meet))
        return;
    in.line.back() = meet;
    out.line.front() = meet;
    // Here each seam stops short of the meeting point by the cut. With the meeting point (5, 5),
    // one seam arriving along +x, the other leaving along +y and a cut of 1, the ends become (4,
    // 5) and (5, 6).
    if (corner.type == 8 && corner.cut > 0.0) {
        in.line.back() = meet - DartGeometry::unit(in.lastEdge[1] - in.lastEdge[0]) * corner.cut;
        out.line.front() = meet + DartGeometry::unit(out.firstEdge[1] - out.firstEdge[0]) * corner.cut;
    }
}

// Working state of one seam during layOut; the sewing and the points still belong to the contour.
struct Laid
{
    Sewing* sewing;
    std::vector<CDbPointQOR*> run;
    std::vector<Offset> lines; // the base size first, then one per size
};

// A new kind-11 line over points at the base positions; curved when it has inner points.
LineObject* newSeamLine(CDbGroupObject& group, Polyline const& base)
{
    CDbPointQOR* first = PieceGeometry::newPoint(group, base.front());
    CDbPointQOR* last = PieceGeometry::newPoint(group, base.back());
    if (base.size() == 2)
        return group.addLine(new LineObject(first, last, LineObject::SewingLine));
    std::vector<CDbPointQOR*> inner;
    for (size_t i = 1; i + 1 < base.size(); ++i)
        inner.push_back(PieceGeometry::newPoint(group, base[i], CDbPointQOR::CurveInnerPoint));
    CurveObject* curve = group.addCurve(new CurveObject(first, CurveObject::getOldCurveCtrlFromNurbs(base), last));
    curve->setInnerPoints(inner);
    return group.addLine(new LineObject(first, last, LineObject::SewingLine, curve));
}

// Puts the line's points (and its curve's control) where the laid polylines say.
void place(LineObject& line, std::vector<Polyline> const& lines)
{
    std::vector<CDbPointQOR*> points = line.points();
    // Points and laid positions are paired by index, so a line with another number of points is
    // left as it is.
    if (points.size() != lines.front().size())
        return;
    for (size_t i = 0; i < points.size(); ++i) {
        std::vector<GeoPoint2D> grading;
        // Grading is written as offsets from the base, the form in which at() reads it: base (1,
        // 1) and a size at (1.5, 1) give (0.5, 0). Entry s of the lines lands at index s - 1,
        // since entry 0 is the base.
        for (size_t s = 1; s < lines.size(); ++s)
            grading.push_back(lines[s][i] - lines[0][i]);
        points[i]->setPosition(lines[0][i]);
        points[i]->setGrading(grading);
    }
    // The control point is derived anew for each size from that size's own polyline, so it has a
    // grading like the points.
    if (CurveObject* curve = line.getCurve()) {
        GeoPoint2D const control = CurveObject::getOldCurveCtrlFromNurbs(lines[0]);
        std::vector<GeoPoint2D> grading;
        for (size_t s = 1; s < lines.size(); ++s)
            grading.push_back(CurveObject::getOldCurveCtrlFromNurbs(lines[s]) - control);
        curve->setControl(control);
        curve->setControlGrading(grading);
    }
}

// The point with the most grading entries decides; an ungraded run gives 0 and is laid out for the
// base only.
int sizesOf(std::vector<CDbPointQOR*> const& run)
{
    size_t sizes = 0;
    for (CDbPointQOR const* p : run)
        sizes = std::max(sizes, p->gradingCount());
    return int(sizes);
}
} // namespace

// Walks the ring forward from start to end, both included. In a ring of five, from index 3 to 1
// gives 3, 4, 0, 1. The result is empty when either point is not on the contour or both are the
// same.
std::vector<CDbPointQOR*> runBetween(GabaritObject const& contour, CDbPointQOR const* start, CDbPointQOR const* end)
{
    std::vector<CDbPointQOR*> const& ring = contour.points();
    int const first = ringIndex(contour, start);
    int const last = ringIndex(contour, end);
    std::vector<CDbPointQOR*> run;
    if (first < 0 || last < 0 || first == last)
        return run;
    int const n = int(ring.size());
    for (int i = first;; i = (i + 1) % n) {
        run.push_back(ring[size_t(i)]);
        if (i == last)
            break;
    }
    return run;
}

// Widens one edge to the whole run between turn points, where edge i joins points i and i + 1. In
// a ring of six with turns at 0 and 3, edge 4 gives 3, 4, 5, 0.
std::vector<CDbPointQOR*> runAround(GabaritObject const& contour, int edge)
{
    std::vector<CDbPointQOR*> const& ring = contour.points();
    int const n = int(ring.size());
    // Without a turn point the two walks below would never end, so such a ring is refused here.
    if (n < 2 || edge < 0 || edge >= n || std::none_of(ring.begin(), ring.end(), isTurn))
        return {};
    int first = edge;
    while (!isTurn(ring[size_t(first)]))
        first = (first + n - 1) % n;
    int last = (edge + 1) % n;
    while (!isTurn(ring[size_t(last)]))
        last = (last + 1) % n;
    // Both walks reach the same point when the ring has a single turn, which leaves no run with
    // two distinct ends.
    if (first == last)
        return {};
    return runBetween(contour, ring[size_t(first)], ring[size_t(last)]);
}

// Uses the points' current positions and gives a zero vector for a run of fewer than two points or
// an index outside it.
GeoPoint2D outwardNormal(GabaritObject const& contour, std::vector<CDbPointQOR*> const& run, int index)
{
    Polyline positions;
    for (CDbPointQOR const* p : run)
        positions.push_back(p->position());
    if (positions.size() < 2 || index < 0 || index >= int(positions.size()))
        return GeoPoint2D(0.0, 0.0);
    return normals(positions, contour.isClockwiseRotation())[size_t(index)];
}

// Both ends must match in ring order; a sewing from end to start is not found.
Sewing* sewingOn(GabaritObject const& contour, CDbPointQOR const* start, CDbPointQOR const* end)
{
    for (Sewing* sewing : contour.sewings())
        if (sewing->runStart() == start && sewing->runEnd() == end)
            return sewing;
    return nullptr;
}

// A sewing without a start point is passed over, since its run could not be walked.
Sewing* sewingEndingAt(GabaritObject const& contour, CDbPointQOR const* point)
{
    for (Sewing* sewing : contour.sewings())
        if (sewing->runStart() && sewing->runEnd() == point)
            return sewing;
    return nullptr;
}

Sewing* sewingStartingAt(GabaritObject const& contour, CDbPointQOR const* point)
{
    for (Sewing* sewing : contour.sewings())
        if (sewing->runEnd() && sewing->runStart() == point)
            return sewing;
    return nullptr;
}

// Accepts a picked contour point where one sewing ends and a different one starts. The corner is
// filled only on success, and its pointers refer to the picked piece itself, not to a copy.
bool cornerAt(boost::shared_ptr<Selection> const& selection, Corner* corner)
{
    PatternSelection::PickedObject const* object = DartGeometry::pickedInDocument(selection);
    if (!object || object->kind != PatternSelection::PointPicked || !object->point || !object->point->contour())
        return false;
    GabaritObject* contour = object->point->contour();
    Sewing* side1 = sewingEndingAt(*contour, object->point);
    Sewing* side2 = sewingStartingAt(*contour, object->point);
    if (!side1 || !side2 || side1 == side2)
        return false;
    corner->piece = object->piece;
    corner->contour = contour;
    corner->point = object->point;
    corner->side1 = side1;
    corner->side2 = side2;
    return true;
}

// Both vectors lead away from the corner, to the point before it and the point after it, and keep
// the length of those edges. A corner at (4, 0) after a point at (0, 0) gives (-4, 0) first.
std::pair<GeoPoint2D, GeoPoint2D> tangents(Corner const& corner)
{
    std::vector<CDbPointQOR*> in = runBetween(*corner.contour, corner.side1->runStart(), corner.point);
    std::vector<CDbPointQOR*> out = runBetween(*corner.contour, corner.point, corner.side2->runEnd());
    GeoPoint2D const at = corner.point->position();
    GeoPoint2D const t1 = in.size() >= 2 ? in[in.size() - 2]->position() - at : GeoPoint2D(0.0, 0.0);
    GeoPoint2D const t2 = out.size() >= 2 ? out[1]->position() - at : GeoPoint2D(0.0, 0.0);
    return std::make_pair(t1, t2);
}

// Runs in three passes: offset every run, join the corners, then write the lines. A join changes
// both neighbours, so nothing may be written before all joins are done. Sewings whose run has
// fewer than two points are skipped.
void layOut(CDbGroupObject& group, GabaritObject& contour)
{
    bool const clockwise = contour.isClockwiseRotation();
    std::vector<Laid> laid;
    for (Sewing* sewing : contour.sewings()) {
        std::vector<CDbPointQOR*> run = runBetween(contour, sewing->runStart(), sewing->runEnd());
        if (run.size() < 2)
            continue;
        Laid entry{sewing, run, {}};
        for (int size = kBase; size < sizesOf(run); ++size) {
            Polyline positions;
            for (CDbPointQOR const* p : run)
                positions.push_back(at(p, size));
            entry.lines.push_back(offset(positions, clockwise, sewing->allowanceSide1(), sewing->allowanceSide2()));
        }
        laid.push_back(entry);
    }
    // Tries every ordered pair, so the seam closing the ring also meets the first one. A join
    // moves only the last point of one seam and the first of the other, and works from the stored
    // edges, so the order of pairs does not matter. Sizes are joined one to one, hence the equal
    // counts.
    for (Laid& in : laid)
        for (Laid& out : laid)
            if (&in != &out && in.sewing->runEnd() == out.sewing->runStart() && in.lines.size() == out.lines.size())
                for (size_t s = 0; s < in.lines.size(); ++s)
                    join(in.lines[s], out.lines[s], in.sewing->corner(1));
    for (Laid& entry : laid) {
        std::vector<Polyline> lines;
        for (Offset const& o : entry.lines)
            lines.push_back(o.line);
        // A new line starts with base positions only, so place must follow for it as well as for
        // an existing line.
        if (!entry.sewing->line())
            entry.sewing->setLine(newSeamLine(group, lines.front()));
        place(*entry.sewing->line(), lines);
    }
}

} // namespace SeamGeometry

} // namespace QorSystem
