#include "CreateRuffledCollarCommand.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <QorCore/QorApplication.h>
#include <Shapebase/AddPointCommand.h>
#include <Shapebase/ViewFilter.h>
#include <Shapemerge/CValidation.h>
#include <Shapemerge/RoadGrClosed.h>

#include <QCoreApplication>

#include <QorGeo/GeoSegment2D.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace QorSystem {

namespace {

const double kZeroGap = 1e-12;
const double kSmallestGap = 0.015;
const double kCurveEquality = 6e-05;
const double kOverlapDistance = 0.015;

// The positions of the curve's points, start to end (CurveObject::positions into `into`).
void positionsOf(CurveObject const& curve, std::vector<GeoPoint2D>& into)
{
    into.clear();
    for (short i = 1; i <= curve.pointNumber(); ++i) {
        if (CDbPointQOR* point = curve.getCurvePointByIndex(i))
            into.push_back(point->position());
    }
}

// What the command made that has not reached the working piece; released with the holder.
// Kept in the order made, which is nearly the order of release: a release looks from the one
// after the last released on, wrapping round once, so that releasing in order costs a step each
// and a release further back one pass over what was made (the command makes a handful of those).
template <class T>
class Unplaced
{
public:
    Unplaced() = default;
    Unplaced(Unplaced const&) = delete;
    Unplaced& operator=(Unplaced const&) = delete;
    ~Unplaced()
    {
        for (Entry const& entry : m_objects) {
            if (!entry.released)
                delete entry.object;
        }
    }

    void reserve(std::size_t count) { m_objects.reserve(count); }
    T* add(T* object)
    {
        m_objects.push_back(Entry{object, false});
        return object;
    }
    // Gives up ownership (to the piece or to a destroy call); objects not held pass through.
    // An address may come back for a new object once the one before was destroyed: released
    // entries are passed over.
    T* release(T* object)
    {
        if (!held(object, m_next, m_objects.size()))
            held(object, 0, m_next);
        return object;
    }

private:
    struct Entry
    {
        T* object;
        bool released;
    };

    // Releases the entry of `object` among entries [from, to); false when there is none.
    bool held(T* object, std::size_t from, std::size_t to)
    {
        for (std::size_t i = from; i < to; ++i) {
            Entry& entry = m_objects[i];
            if (entry.object == object && !entry.released) {
                entry.released = true;
                m_next = i + 1;
                return true;
            }
        }
        return false;
    }

    std::vector<Entry> m_objects;
    std::size_t m_next = 0;
};

struct Made
{
    Unplaced<CDbPointQOR> points;
    Unplaced<CurveObject> curves;
    Unplaced<LineObject> lines;
};

// The end points and the curves of one edge.
struct EdgeCurves
{
    std::vector<CDbPointQOR*> points;
    std::vector<CurveObject*> curves;
};

CDbPointQOR* createPointQOR(GeoPoint2D const& p)
{
    CDbPointQOR* point = new CDbPointPAT;
    point->setPosition(p);
    point->setType(CDbPointQOR::TurnPoint);
    return point;
}

// One point per end position and one curve per triple, its inner points computed.
EdgeCurves curvesOf(std::vector<GeoPoint2D> const& edge, GradationData const* grading, Made& made)
{
    EdgeCurves result;
    if (edge.empty())
        return result;
    result.points.reserve(edge.size() / 2 + 1);
    result.curves.reserve(edge.size() / 2);
    result.points.push_back(made.points.add(createPointQOR(edge[0])));
    std::vector<CDbPointQOR*> inner;
    inner.reserve(CurveObject::kGeneratedSteps);
    for (size_t i = 0; i + 1 < edge.size(); i += 2) {
        CDbPointQOR* start = result.points.back();
        CDbPointQOR* end = made.points.add(createPointQOR(edge[i + 2]));
        result.points.push_back(end);
        CurveObject* curve = made.curves.add(new CurveObjectPAT(
            start, CurveObject::getOldCurveCtrlFromNurbs(edge[i], edge[i + 1], edge[i + 2]), end));
        inner.clear();
        for (int s = 1; s < CurveObject::kGeneratedSteps; ++s)
            inner.push_back(made.points.add(new CDbPointPAT(0.0, 0.0, CDbPointQOR::CurveInnerPoint)));
        curve->setInnerPoints(inner);
        curve->setGenerated(true);
        curve->recalculatesCurve(true, grading);
        result.curves.push_back(curve);
    }
    return result;
}

// The steps of the second edge's curves, each with its box grown by the overlap distance, filed
// in square cells, each cell's steps side by side in one array: the curves a point lies on are
// those with a step within that distance, found in the point's cell without walking every curve.
// A step is filed in the cells its path passes within that distance of, not in every cell of its
// box: on a spiral band the long steps of the outer turns run slantwise across many turns, and
// their boxes would fill each cell there with steps that pass nowhere near.
class CurveSteps
{
public:
    explicit CurveSteps(std::vector<CurveObject*> const& curves) : m_curves(curves)
    {
        std::vector<GeoPoint2D> points;
        for (size_t i = 0; i < curves.size(); ++i) {
            positionsOf(*curves[i], points);
            for (size_t k = 1; k < points.size(); ++k)
                m_steps.push_back(Step{m_points.size() + k - 1, i});
            m_points.insert(m_points.end(), points.begin(), points.end());
        }
        if (!m_steps.empty())
            fileSteps();
    }

    // The first curve, in edge order, that `curve` equals or overlaps, with whether it is
    // equal; null when there is none. Either needs the curve's start on the other curve.
    std::pair<CurveObject*, bool> firstMeeting(CurveObject* curve) const
    {
        GeoPoint2D start = curve->getStartPoint()->position();
        std::vector<size_t> near;
        if (!m_steps.empty() && m_bounds.holds(start.x(), start.y())) {
            size_t const cell = cellOf(column(start.x()), row(start.y()));
            for (size_t at = m_first[cell]; at < m_first[cell + 1]; ++at) {
                size_t const filed = m_filed[at];
                if (!boxOf(filed).holds(start.x(), start.y()))
                    continue;
                Step const& step = m_steps[filed];
                if (GeoSegment2D(m_points[step.from], m_points[step.from + 1]).distance(start) <= kOverlapDistance)
                    near.push_back(step.curve);
            }
        }
        std::sort(near.begin(), near.end());
        near.erase(std::unique(near.begin(), near.end()), near.end());
        for (size_t i : near) {
            CurveObject* other = m_curves[i];
            if (*curve == *other)
                return std::make_pair(other, true);
            if (testCurveOverlap(curve, other))
                return std::make_pair(other, false);
        }
        return std::make_pair(nullptr, false);
    }

private:
    struct Box
    {
        double minX, minY, maxX, maxY;
        bool holds(double x, double y) const { return minX <= x && x <= maxX && minY <= y && y <= maxY; }
    };
    // The step from m_points[from] to the position after it, on curve `curve`.
    struct Step
    {
        size_t from;
        size_t curve;
    };

    // Step i's box grown by the overlap distance.
    Box boxOf(size_t i) const
    {
        GeoPoint2D const& a = m_points[m_steps[i].from];
        GeoPoint2D const& b = m_points[m_steps[i].from + 1];
        return Box{std::min(a.x(), b.x()) - kOverlapDistance, std::min(a.y(), b.y()) - kOverlapDistance,
                   std::max(a.x(), b.x()) + kOverlapDistance, std::max(a.y(), b.y()) + kOverlapDistance};
    }

    // Cells a quarter of the median step's box wide, widened until the steps are filed in at
    // most eight cells each on average and there are at most eight cells a step.
    void fileSteps()
    {
        m_bounds = boxOf(0);
        std::vector<double> spans;
        spans.reserve(m_steps.size());
        for (size_t i = 0; i < m_steps.size(); ++i) {
            Box const box = boxOf(i);
            m_bounds.minX = std::min(m_bounds.minX, box.minX);
            m_bounds.minY = std::min(m_bounds.minY, box.minY);
            m_bounds.maxX = std::max(m_bounds.maxX, box.maxX);
            m_bounds.maxY = std::max(m_bounds.maxY, box.maxY);
            spans.push_back(std::max(box.maxX - box.minX, box.maxY - box.minY));
        }
        std::nth_element(spans.begin(), spans.begin() + long(spans.size() / 2), spans.end());
        size_t const mostCells = 8 * m_steps.size() + 64;
        size_t const mostFiled = 8 * m_steps.size() + 64;
        double const width = m_bounds.maxX - m_bounds.minX, height = m_bounds.maxY - m_bounds.minY;
        m_side = std::max({0.25 * spans[spans.size() / 2], width / double(mostCells), height / double(mostCells)});
        if (!std::isfinite(m_side) || m_side <= 0.0)
            m_side = std::numeric_limits<double>::infinity();
        std::vector<size_t> filings, ends;
        filings.reserve(4 * m_steps.size());
        ends.reserve(m_steps.size());
        for (;;) {
            m_columns = size_t(width / m_side) + 1;
            size_t const rows = size_t(height / m_side) + 1;
            if (m_columns * rows <= mostCells && fileEach(filings, ends, mostFiled))
                break;
            m_side *= 2.0;
        }
        // Counted into place, each cell's steps in step order.
        size_t const cells = m_columns * (size_t(height / m_side) + 1);
        m_first.assign(cells + 1, 0);
        for (size_t cell : filings)
            ++m_first[cell + 1];
        for (size_t cell = 0; cell < cells; ++cell)
            m_first[cell + 1] += m_first[cell];
        m_filed.resize(filings.size());
        std::vector<size_t> filled(m_first.begin(), m_first.end() - 1);
        for (size_t i = 0, at = 0; i < m_steps.size(); ++i) {
            for (; at < ends[i]; ++at)
                m_filed[filled[filings[at]]++] = i;
        }
    }

    // Each step's cells in step order, and the count of them after each step; false once
    // they are more than `most`.
    bool fileEach(std::vector<size_t>& filings, std::vector<size_t>& ends, size_t most) const
    {
        filings.clear();
        ends.clear();
        for (size_t i = 0; i < m_steps.size(); ++i) {
            forCellsOf(i, [&filings](size_t cell) { filings.push_back(cell); });
            ends.push_back(filings.size());
            if (filings.size() > most)
                return false;
        }
        return true;
    }

    // Visits the cells of step i's box whose row the step's path, widened by the overlap
    // distance, crosses there: in each row, the columns its stretch within that row's height
    // (and the distance either side) covers, with room for rounding.
    template <typename Visit>
    void forCellsOf(size_t i, Visit const& visit) const
    {
        Box const box = boxOf(i);
        GeoPoint2D const& a = m_points[m_steps[i].from];
        GeoPoint2D const& b = m_points[m_steps[i].from + 1];
        double const room = kOverlapDistance + 1e-9 * (std::fabs(a.x()) + std::fabs(a.y()) + std::fabs(b.x()) + std::fabs(b.y()) + m_side);
        size_t const firstRow = row(box.minY), lastRow = row(box.maxY);
        size_t const firstColumn = column(box.minX), lastColumn = column(box.maxX);
        double const dy = b.y() - a.y(), dx = b.x() - a.x();
        double const perY = dy != 0.0 ? 1.0 / dy : 0.0;
        for (size_t r = firstRow; r <= lastRow; ++r) {
            size_t from = firstColumn, to = lastColumn;
            if (firstRow != lastRow && dy != 0.0) {
                double const low = m_bounds.minY + double(r) * m_side - room;
                double const high = m_bounds.minY + double(r + 1) * m_side + room;
                double const t0 = std::clamp((low - a.y()) * perY, 0.0, 1.0), t1 = std::clamp((high - a.y()) * perY, 0.0, 1.0);
                double const x0 = a.x() + dx * t0, x1 = a.x() + dx * t1;
                from = std::max(firstColumn, column(std::max(m_bounds.minX, std::min(x0, x1) - room)));
                to = std::min(lastColumn, column(std::min(m_bounds.maxX, std::max(x0, x1) + room)));
            }
            for (size_t c = from; c <= to; ++c)
                visit(cellOf(c, r));
        }
    }

    size_t column(double x) const { return size_t((x - m_bounds.minX) / m_side); }
    size_t row(double y) const { return size_t((y - m_bounds.minY) / m_side); }
    size_t cellOf(size_t column, size_t row) const { return row * m_columns + column; }

    std::vector<CurveObject*> const& m_curves;
    std::vector<GeoPoint2D> m_points;
    std::vector<Step> m_steps;
    Box m_bounds{0.0, 0.0, 0.0, 0.0};
    double m_side = 1.0;
    size_t m_columns = 1;
    // Cell k's steps are m_filed[m_first[k]] to m_filed[m_first[k + 1] - 1].
    std::vector<size_t> m_first;
    std::vector<size_t> m_filed;
};

// The first selected piece with a polygon that passes the conditions, or null; when none
// passes, what the conditions found is shown.
PiecePatPtr selectedTarget(DocumentPat const& doc)
{
    CValidation validation;
    validation.addCondition(CConditionValidation(CMasterState(), CNonLocksState(2)));
    validation.addCondition(CConditionValidation(CAnyState(), CNonLocksState(0)));
    CReportValidation report;
    for (CDbGroupObject* group : getDataPlan(doc.database())->groups()) {
        if (!group->isSelected())
            continue;
        for (GabaritObject const* contour : group->gabarits()) {
            if (contour->isPolygon() && validation.conditionsAreValid(group, 0, report))
                return doc.pieceOfGroup(group);
        }
    }
    if (!report.isEmpty())
        report.display(1);
    return PiecePatPtr();
}

// Puts a point into the group (once), graded with zero offsets.
CDbPointQOR* addPoint(CDbGroupObject& group, CDbPointQOR* point, Made& made)
{
    if (group.isGroupVector(point))
        return point;
    made.points.release(point);
    if (point->gradingCount() == 0)
        point->setGrading(std::vector<GeoPoint2D>(size_t(std::max<short>(group.sizeCount(), 0)), GeoPoint2D()));
    return group.groupAddVector(point);
}

// Puts a line into the group: its first point, its second, its curve with its inner points,
// then the line.
void addLine(CDbGroupObject& group, LineObject* line, Made& made)
{
    addPoint(group, line->getV1(), made);
    addPoint(group, line->getV2(), made);
    if (CurveObject* curve = line->getCurve()) {
        for (CDbPointQOR* inner : curve->innerPoints())
            addPoint(group, inner, made);
        group.addCurve(made.curves.release(curve));
    }
    group.addLine(made.lines.release(line));
}

void destroyPoint(CDbPointQOR* point, Made& made)
{
    CDbPointQOR* released = made.points.release(point);
    CDbPointQOR::destroyVectorObject(&released);
}

// Whether every point of the step from a to b lies further than `reach` from `position`: the
// position lies outside the step's box grown by that, with room for the rounding of a foot.
bool outOfReach(GeoPoint2D const& position, GeoPoint2D const& a, GeoPoint2D const& b, double reach)
{
    double const room = reach + 1e-9 * (std::fabs(position.x()) + std::fabs(position.y()) + std::fabs(a.x()) + std::fabs(a.y()) + 1.0);
    return position.x() < std::min(a.x(), b.x()) - room || position.x() > std::max(a.x(), b.x()) + room
        || position.y() < std::min(a.y(), b.y()) - room || position.y() > std::max(a.y(), b.y()) + room;
}

// The point of the working piece at `position` that a closing line may end on, or null: its
// nearest point within the tolerance, else a point put in at the foot on the nearest contour
// edge or line step within it, the last of equally near ones, as AddPointCommand::insertPoint
// finds them. What lies further on either axis than the nearest so far is passed over unmeasured.
CDbPointQOR* joinedPoint(CDbGroupObject& group, GeoPoint2D const& position, double tolerance)
{
    CDbPointQOR* nearest = nullptr;
    double best = tolerance;
    for (CDbPointQOR* point : group.chain()) {
        GeoPoint2D const at = point->position();
        if (std::fabs(at.x() - position.x()) > best || std::fabs(at.y() - position.y()) > best)
            continue;
        double const d = at.distance(position);
        if (d <= best) {
            best = d;
            nearest = point;
        }
    }
    if (nearest)
        return nearest;

    AddPointCommand::Insertion target{nullptr, nullptr, -1, position};
    best = tolerance;
    auto consider = [&](std::vector<CDbPointQOR*> const& points, bool ring, GabaritObject* contour, LineObject* line) {
        size_t const steps = ring ? points.size() : (points.empty() ? 0 : points.size() - 1);
        for (size_t i = 0; i < steps; ++i) {
            GeoPoint2D const a = points[i]->position(), b = points[(i + 1) % points.size()]->position();
            if (outOfReach(position, a, b, best))
                continue;
            double const d = CDbPointQOR::vectorToSegmentDistance(&position, &a, &b);
            if (d <= best) {
                best = d;
                target = AddPointCommand::Insertion{contour, line, int(i), position};
            }
        }
    };
    for (GabaritObject* contour : group.gabarits())
        consider(contour->points(), true, contour, nullptr);
    std::vector<CDbPointQOR*> linePoints;
    for (LineObject* line : group.lines()) {
        linePoints.clear();
        line->appendPoints(linePoints);
        consider(linePoints, false, nullptr, line);
    }
    if (target.step < 0)
        return nullptr;
    std::vector<CDbPointQOR*> added = AddPointCommand::insertPoints(group, std::vector<AddPointCommand::Insertion>(1, target), 0.0);
    return added.empty() ? nullptr : added.front();
}

double cross(GeoPoint2D const& u, GeoPoint2D const& v)
{
    return u.x() * v.y() - u.y() * v.x();
}

// Where the ray from `from` through `through` first crosses a line of the group; lines ending
// at `from` are passed over. False when there is no such crossing.
bool crossingBeyond(CDbGroupObject const& group, CDbPointQOR const* from, GeoPoint2D const& through, GeoPoint2D& at)
{
    GeoPoint2D origin = from->position();
    double span = origin.distance(through);
    if (span <= 0.0)
        return false;
    GeoPoint2D direction = (through - origin) * (1.0 / span);
    // However far: the chords of the turn before stray from its circle by a share of the
    // radius, so on a long band they pass further inside than the band's height.
    double nearest = kInfinity;
    bool found = false;
    std::vector<CDbPointQOR*> points;
    for (LineObject const* line : group.lines()) {
        if (line->getV1() == from || line->getV2() == from)
            continue;
        points.clear();
        line->appendPoints(points);
        for (size_t i = 1; i < points.size(); ++i) {
            GeoPoint2D p = points[i - 1]->position();
            GeoPoint2D step = points[i]->position() - p;
            double denominator = cross(direction, step);
            if (std::fabs(denominator) <= 1e-12 * step.distance(GeoPoint2D()))
                continue;
            double along = cross(p - origin, step) / denominator;
            double on = cross(p - origin, direction) / denominator;
            if (on < 0.0 || on > 1.0 || along <= 0.0 || along > nearest)
                continue;
            nearest = along;
            at = origin + direction * along;
            found = true;
        }
    }
    return found;
}

// The lines from A[0] to B[0] and from the last of B to the last of A. Joined, each end takes
// the piece's point there instead (a point of A it replaces is destroyed); at the end, a
// joined point that is where the last curve of A starts, or the band's first point, gives way
// to the last point of A that is in the piece. With no piece point there (the turn before is a
// chain of curves that strays from the band's circle further than the tolerance on a wide band),
// the end joins that turn where the closing line, carried on, meets it.
void addClosingLines(CDbGroupObject& group, double tolerance, bool joined, std::vector<CDbPointQOR*> pointsA,
                     std::vector<CDbPointQOR*> const& pointsB, Made& made)
{
    CDbPointQOR* firstB = pointsB.front();
    CDbPointQOR* lastB = pointsB.back();
    CDbPointQOR* start = joined ? joinedPoint(group, pointsA.front()->position(), tolerance) : nullptr;
    if (!start) {
        start = addPoint(group, pointsA.front(), made);
    } else if (!group.isGroupVector(pointsA.front())) {
        destroyPoint(pointsA.front(), made);
        pointsA.front() = nullptr;
    }
    addLine(group, made.lines.add(new LineObject(start, firstB)), made);

    CDbPointQOR* lastA = pointsA.back();
    CDbPointQOR* end = joined ? joinedPoint(group, lastA->position(), tolerance) : nullptr;
    if (end && (end == pointsA[pointsA.size() - 2] || end == pointsA.front() || end == firstB)) {
        for (auto p = pointsA.rbegin(); p != pointsA.rend(); ++p) {
            if (*p && group.isGroupVector(*p)) {
                end = *p;
                break;
            }
        }
    }
    GeoPoint2D onTurnBefore;
    if (!end && joined && crossingBeyond(group, lastB, lastA->position(), onTurnBefore)) {
        // Never so far that the band's own end would be taken.
        double reach = std::min(tolerance, 0.5 * lastB->position().distance(onTurnBefore));
        end = joinedPoint(group, onTurnBefore, reach);
    }
    if (!end)
        end = addPoint(group, lastA, made);
    else if (end != lastA && !group.isGroupVector(lastA))
        destroyPoint(lastA, made);
    addLine(group, made.lines.add(new LineObject(lastB, end)), made);
}

bool usableEdge(std::vector<GeoPoint2D> const& edge)
{
    return edge.size() >= 3 && edge.size() % 2 == 1;
}
} // namespace

bool operator==(CurveObject const& a, CurveObject const& b)
{
    auto same = [](GeoPoint2D const& p, GeoPoint2D const& q) {
        return GeoPoint2D(p.x(), p.y()).isEqual(GeoPoint2D(q.x(), q.y()), kCurveEquality);
    };
    return a.getStartPoint() && b.getStartPoint() && a.getEndPoint() && b.getEndPoint()
        && same(*a.getStartPoint(), *b.getStartPoint()) && same(*a.getEndPoint(), *b.getEndPoint())
        && same(a.control(), b.control());
}

bool testCurveOverlap(CurveObject* a, CurveObject* b)
{
    if (!a || !b)
        return false;
    // The distance to b as CurveObject::distance measures it, b's positions taken once.
    std::vector<GeoPoint2D> onB;
    positionsOf(*b, onB);
    for (short i = 1; i <= a->pointNumber(); ++i) {
        GeoPoint2D const point = a->getCurvePointByIndex(i)->position();
        double best = kInfinity;
        if (!onB.empty()) {
            best = onB.front().distance(point);
            for (size_t k = 1; k < onB.size(); ++k)
                best = std::min(best, GeoSegment2D(onB[k - 1], onB[k]).distance(point));
        }
        if (std::fabs(best) > kOverlapDistance)
            return false;
    }
    return true;
}

CreateRuffledCollarCommand::CreateRuffledCollarCommand(DocumentPatPtr doc)
    : QorUndoCommand(doc, QCoreApplication::translate("CreateRuffledCollarCommand", "Add Ruffle"))
{
}

double CreateRuffledCollarCommand::testLength(double height)
{
    return 3.0 * height * 3.1415926 * 0.5;
}

bool CreateRuffledCollarCommand::gapCountsAsZero(double gap)
{
    return std::fabs(gap) <= kZeroGap;
}

bool CreateRuffledCollarCommand::gapRefused(double gap)
{
    return !gapCountsAsZero(gap) && gap < kSmallestGap;
}

CreateRuffledCollarCommand* CreateRuffledCollarCommand::create(DocumentPatPtr doc, ViewFilter const& filter,
                                                               std::vector<GeoPoint2D> const& first,
                                                               std::vector<GeoPoint2D> const& second,
                                                               double tolerance, bool drawInPiecesView,
                                                               bool internalSegments, CollarObjectPat* band)
{
    if (!doc || !band || !usableEdge(first) || (!second.empty() && !usableEdge(second)))
        return nullptr;
    // Refused before anything is looked for or made.
    if (gapRefused(band->gap)) {
        QorApplication::instance()->displayWarning(
            QCoreApplication::translate("CreateRuffledCollarCommand", "Gap must be 0 or more than 0.015."), QString(),
            nullptr);
        return nullptr;
    }

    PiecePatPtr target = internalSegments ? selectedTarget(*doc) : PiecePatPtr();
    GradationData const* grading = doc->wrappedGradingNest();
    Made made;
    std::size_t const curveCount = first.size() / 2 + second.size() / 2;
    made.points.reserve(curveCount * CurveObject::kGeneratedSteps + 2);
    made.curves.reserve(curveCount);
    made.lines.reserve(curveCount + 2);
    EdgeCurves a = curvesOf(first, grading, made);
    EdgeCurves b = curvesOf(second, grading, made);

    std::unique_ptr<CreateRuffledCollarCommand> command(new CreateRuffledCollarCommand(doc));
    PiecePatPtr working;
    if (target) {
        working = target->workingCopy();
        command->addChange(target, working);
    } else {
        working = AddPointCommand::newPiece(*doc);
        working->setStyleKind(drawInPiecesView ? PiecePat::kPatternStyle : PiecePat::kPlanStyle);
        command->addChange(PiecePatPtr(), working);
    }
    CDbGroupObject& group = *working->group();
    group.setSelected(true);

    std::vector<LineObject*> lines;
    for (CurveObject* curve : b.curves)
        lines.push_back(made.lines.add(new LineObject(curve->getStartPoint(), curve->getEndPoint(),
                                                      LineObject::InternalLine, curve)));
    // First-edge curves that lie on the second edge are left out: equal ones always, others
    // that overlap only on a band longer than its first turn, and with no gap the last one.
    bool joined = gapCountsAsZero(band->gap);
    bool longBand = band->length > testLength(band->height);
    CurveSteps secondEdge(b.curves);
    for (CurveObject* curve : a.curves) {
        LineObject* line =
            made.lines.add(new LineObject(curve->getStartPoint(), curve->getEndPoint(), LineObject::InternalLine, curve));
        std::pair<CurveObject*, bool> meeting = secondEdge.firstMeeting(curve);
        bool dropped = meeting.first && (meeting.second || longBand);
        if (joined && curve == a.curves.back() && longBand)
            dropped = true;
        if (dropped) {
            LineObject* gone = made.lines.release(line);
            LineObject::destoryLine(&gone);
            continue;
        }
        lines.push_back(line);
    }
    for (LineObject* line : lines)
        addLine(group, line, made);

    if (!b.points.empty())
        addClosingLines(group, tolerance, joined, a.points, b.points, made);

    group.againObjects(true, grading, false);
    group.selectionAllGroup(true);
    std::vector<CDbPointQOR*> path;
    bool closed = RoadGrClosed::findClosePathMaximal(group, path);
    if (!internalSegments && closed)
        group.createContourFromThePath(path, nullptr);
    if (target && !command->propagateChangesToSubordinates(true, true, 1, false, QListEx<PiecePatPtr>()))
        return nullptr;
    group.setPiece(drawInPiecesView, nullptr);
    if (drawInPiecesView && closed) {
        group.setPieceInformation(grading, true, QList<int>(), 0, doc->name(), QString(), 0);
        group.centerGrainLineAndTextPieceInfo();
    }
    return command.release();
}

} // namespace QorSystem
