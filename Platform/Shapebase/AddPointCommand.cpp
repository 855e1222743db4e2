/*
 * Adds points to a piece's group, either as an undoable command made from a pick or directly
 * through the static insert functions. The command edits a working copy of the piece and records
 * the original and the copy as one change. Insertions into contours and lines all pass through
 * insertPoints, which first makes the points and notes where they belong, then rebuilds rings,
 * curves and straight lines from those notes. A step is named by the index of its first point in
 * the run as it stood before the call.
 */
#include <Shapebase/AddPointCommand.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <QorGeo/GeoSegment2D.h>
#include <Shapebase/PatternSelection.h>

#include <QCoreApplication>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

namespace QorSystem {

namespace {

typedef PatternSelection::PickedObject Picked;

// Where on the segment from a to b the foot of the perpendicular from p lies, in [0, 1].
double footParameter(GeoPoint2D const& a, GeoPoint2D const& b, GeoPoint2D const& p)
{
    // Projects p onto ab by the dot product. With a (0, 0), b (10, 0) and p (4, 3) this is 40 /
    // 100 = 0.4; p (12, 3) gives 1.2, which is clamped to 1.
    GeoPoint2D ab = b - a;
    double squared = ab.x() * ab.x() + ab.y() * ab.y();
    // Ends that coincide have no direction, and the division below would be by zero, so the start
    // stands for the whole segment.
    if (squared <= 0.0)
        return 0.0;
    double t = ((p.x() - a.x()) * ab.x() + (p.y() - a.y()) * ab.y()) / squared;
    return std::min(1.0, std::max(0.0, t));
}

// A new point between two points at parameter t, its offsets in each size likewise between theirs.
CDbPointQOR* pointBetween(CDbGroupObject& group, CDbPointQOR const* a, CDbPointQOR const* b, double t, int type)
{
    GeoPoint2D at = a->position() + (b->position() - a->position()) * t;
    CDbPointQOR* point = AddPointCommand::newPoint(group, at, type);
    std::vector<GeoPoint2D> const& ga = a->grading();
    std::vector<GeoPoint2D> const& gb = b->grading();
    std::vector<GeoPoint2D> deltas = point->grading();
    // Runs to the shortest of the three lists; sizes beyond it keep the zero offset from newPoint.
    // Offsets (1, 0) and (3, 0) at t = 0.25 give (1.5, 0).
    for (size_t i = 0; i < deltas.size() && i < ga.size() && i < gb.size(); ++i)
        deltas[i] = ga[i] + (gb[i] - ga[i]) * t;
    point->setGrading(deltas);
    return point;
}

// Of consecutive points, the index i whose segment (i, i + 1) lies nearest to p.
size_t nearestSegment(std::vector<CDbPointQOR*> const& points, GeoPoint2D const& p, double* distance)
{
    // Fewer than two points leave the result at 0 and the distance at kInfinity, so a caller has
    // to check the index against the run.
    size_t best = 0;
    *distance = kInfinity;
    for (size_t i = 0; i + 1 < points.size(); ++i) {
        double d = GeoSegment2D(points[i]->position(), points[i + 1]->position()).distance(p);
        // The strict comparison keeps the first of several equally near segments.
        if (d < *distance) {
            *distance = d;
            best = i;
        }
    }
    return best;
}

typedef std::pair<CDbPointQOR const*, CDbPointQOR const*> Step;

// A step named by its two ends, either way round.
Step stepOf(CDbPointQOR const* a, CDbPointQOR const* b)
{
    // A curve may run against the direction of the ring that uses it. Ordering the two pointers
    // gives both directions the same map key.
    return a < b ? Step(a, b) : Step(b, a);
}

// Puts each new point of `between` into the curve's run of points, between the ends of its step.
void insertIntoCurve(CurveObject* curve, std::map<Step, CDbPointQOR*> const& between)
{
    // The run includes the curve's ends, because a new point may lie between an end and its
    // neighbour.
    std::vector<CDbPointQOR*> run;
    run.push_back(curve->getStartPoint());
    run.insert(run.end(), curve->innerPoints().begin(), curve->innerPoints().end());
    run.push_back(curve->getEndPoint());
    std::vector<CDbPointQOR*> inner;
    for (size_t j = 0; j + 1 < run.size(); ++j) {
        // The curve holds its start and end itself, so they stay out of the inner list. For a run
        // S, P, E with a new point N on the step P-E the list becomes P, N.
        if (j > 0)
            inner.push_back(run[j]);
        std::map<Step, CDbPointQOR*>::const_iterator found = between.find(stepOf(run[j], run[j + 1]));
        if (found != between.end())
            inner.push_back(found->second);
    }
    curve->setInnerPoints(inner);
    // The inner points now include inserted ones, so the curve no longer counts as generated.
    curve->setGenerated(false);
}

// The curve of each step of a contour that lies on one: its inner points' steps and, for a
// curve without inner points, the step between its ends.
std::map<Step, CurveObject*> curveSteps(GabaritObject const& contour)
{
    std::map<Step, CurveObject*> steps;
    for (CurveObject* curve : contour.curves()) {
        CDbPointQOR const* previous = curve->getStartPoint();
        for (CDbPointQOR const* point : curve->innerPoints()) {
            steps[stepOf(previous, point)] = curve;
            previous = point;
        }
        steps[stepOf(previous, curve->getEndPoint())] = curve;
    }
    return steps;
}

// Positions by square cells of the tolerance's size: whether one lies within the tolerance of
// a position takes the nine cells around it.
class PointGrid
{
public:
    // A tolerance of zero or less makes every position unusable: add stores nothing and near
    // answers false. The single-point inserts pass 0.0 to switch the check off in this way.
    explicit PointGrid(double tolerance) : m_tolerance(tolerance) {}

    void add(GeoPoint2D const& p)
    {
        if (usable(p))
            m_cells[cellOf(p.x(), p.y())].push_back(p);
    }

    bool near(GeoPoint2D const& p) const
    {
        if (!usable(p))
            return false;
        std::pair<long long, long long> centre = cellOf(p.x(), p.y());
        // Two positions within the tolerance differ by at most one cell on each axis. With
        // tolerance 0.5, x = 0.9 falls in cell 1 and x = 1.2 in cell 2, so the neighbouring cells
        // must be searched too.
        for (long long dx = -1; dx <= 1; ++dx) {
            for (long long dy = -1; dy <= 1; ++dy) {
                Cells::const_iterator cell = m_cells.find(std::make_pair(centre.first + dx, centre.second + dy));
                if (cell == m_cells.end())
                    continue;
                for (GeoPoint2D const& q : cell->second)
                    if (q.distance(p) <= m_tolerance)
                        return true;
            }
        }
        return false;
    }

private:
    typedef std::map<std::pair<long long, long long>, std::vector<GeoPoint2D>> Cells;

    // Cells only for a tolerance and positions whose cell numbers fit.
    bool usable(GeoPoint2D const& p) const
    {
        // The limit keeps the casts in cellOf within the range of long long. A NaN coordinate
        // fails the comparison and is refused as well.
        return m_tolerance > 0.0 && std::fabs(p.x() / m_tolerance) < 1e15 && std::fabs(p.y() / m_tolerance) < 1e15;
    }

    std::pair<long long, long long> cellOf(double x, double y) const
    {
        // floor keeps the cells equally wide across zero: -0.1 / 0.5 goes to cell -1, while a bare
        // cast would put it in cell 0 together with 0.1.
        return std::make_pair((long long)std::floor(x / m_tolerance), (long long)std::floor(y / m_tolerance));
    }

    double m_tolerance;
    Cells m_cells;
};

// Finds the counterpart of an object by its place in the list, so the copy must list its objects
// in the same order as the original. An object missing from the first list, or a second list too
// short, gives null.
template <typename T>
T* sameIndex(QList<T*> const& from, QList<T*> const& to, T const* object)
{
    int index = from.indexOf(const_cast<T*>(object));
    return index >= 0 && index < to.size() ? to[index] : nullptr;
}

// Puts the point into the copy where the pick hit the original: its edge or line, else inside.
CDbPointQOR* addAtPick(CDbGroupObject const& original, CDbGroupObject& copy, Picked const& hit,
                       GeoPoint2D const& position)
{
    if (hit.kind == PatternSelection::ContourPicked && hit.edge >= 0) {
        GabaritObject* contour = sameIndex(original.gabarits(), copy.gabarits(), hit.contour);
        if (contour)
            return AddPointCommand::insertPoint(copy, contour, hit.edge, position);
    }
    if (hit.kind == PatternSelection::LinePicked) {
        LineObject* line = sameIndex(original.lines(), copy.lines(), hit.line);
        if (line)
            return AddPointCommand::insertPoint(copy, line, position);
    }
    // Also reached by a contour pick without an edge and by a contour or line that has no
    // counterpart in the copy.
    return AddPointCommand::addInternalPoint(copy, position);
}

// Gives a piece only when the selection holds exactly one, it is a PiecePat and the document
// contains it. Several selected pieces count as no choice.
PiecePatPtr onePieceOf(DocumentPat const& d, SelectionPtr const& selection)
{
    if (!selection)
        return PiecePatPtr();
    QListEx<boost::shared_ptr<AbstractPiece>> pieces = selection->pieces();
    PiecePatPtr piece = pieces.size() == 1 ? boost::dynamic_pointer_cast<PiecePat>(pieces.first()) : PiecePatPtr();
    return piece && d.contains(piece.get()) ? piece : PiecePatPtr();
}

} // namespace

AddPointCommand::AddPointCommand(DocumentPatPtr const& d)
    : QorUndoCommand(d, QCoreApplication::translate("AddPointCommand", "Add Point"))
{
}

// The receiving piece is the one passed in, else the one hit, else the single selected one; with
// none of these a new piece is made. Null comes back without a document or a pattern pick, for a
// piece outside the document, and for a hit on an existing point of the receiving piece.
AddPointCommand* AddPointCommand::create(DocumentPatPtr d, SelectionPtr pick, SelectionPtr current, PiecePatPtr piece)
{
    PatternSelectionPtr at = boost::dynamic_pointer_cast<PatternSelection>(pick);
    if (!d || !at)
        return nullptr;
    Picked hit = at->objects().isEmpty() ? Picked() : at->objects().first();
    PiecePatPtr target = piece;
    if (!target)
        target = hit.piece ? hit.piece : onePieceOf(*d, current);
    if (target && !d->contains(target.get()))
        return nullptr;
    // What the pick hit counts only on the piece that receives the point.
    if (hit.piece != target)
        hit = Picked();
    // Tested after the reset above, so a point hit on another piece does not stop the command.
    if (hit.kind == PatternSelection::PointPicked)
        return nullptr;

    AddPointCommand* command = new AddPointCommand(d);
    if (target) {
        // The original stays untouched; the change pairs it with the edited copy. In the other
        // branch a null original marks the piece as new.
        PiecePatPtr copy = target->workingCopy();
        addAtPick(*target->group(), *copy->group(), hit, at->position());
        command->addChange(target, copy);
    } else {
        PiecePatPtr created = newPiece(*d);
        addInternalPoint(*created->group(), at->position());
        command->addChange(PiecePatPtr(), created);
    }
    return command;
}

// The first loop only makes points and notes their places, since the step numbers and neighbours
// refer to the runs as they were on entry. Refused insertions are skipped without a sign, so the
// result can be shorter than the input and need not line up with it.
std::vector<CDbPointQOR*> AddPointCommand::insertPoints(CDbGroupObject& group,
                                                        std::vector<Insertion> const& insertions, double tolerance)
{
    // Holds the positions of the group's points and, as the loop goes on, of the new ones.
    PointGrid grid(tolerance);
    for (CDbPointQOR const* point : group.vectors())
        grid.add(point->position());
    std::map<GabaritObject*, std::map<Step, CurveObject*>> contourCurves;
    std::map<LineObject*, std::vector<CDbPointQOR*>> linePoints;
    std::map<GabaritObject*, std::map<int, CDbPointQOR*>> intoRings;
    std::map<LineObject*, CDbPointQOR*> intoStraightLines;
    std::map<CurveObject*, std::map<Step, CDbPointQOR*>> intoCurves;
    // Contour or line together with the step number: one call puts at most one point on a step,
    // and a second insertion there is dropped.
    std::set<std::pair<void const*, int>> taken;
    std::vector<CDbPointQOR*> added;

    for (Insertion const& insertion : insertions) {
        std::vector<CDbPointQOR*> const* points = nullptr;
        if (insertion.contour) {
            points = &insertion.contour->points();
        } else if (insertion.line) {
            // One copy of a line's points serves all its insertions. A std::map does not move its
            // elements when it grows, so the pointer taken below stays valid.
            if (!linePoints.count(insertion.line))
                linePoints[insertion.line] = insertion.line->points();
            points = &linePoints[insertion.line];
        }
        size_t count = points ? points->size() : 0;
        // A ring closes on itself and has as many steps as points, an open line one fewer: four
        // points make four steps or three.
        size_t steps = insertion.contour ? count : (count > 0 ? count - 1 : 0);
        void const* owner = insertion.contour ? static_cast<void const*>(insertion.contour) : insertion.line;
        // An insertion that names neither contour nor line has a count of zero and ends here too.
        // The range check comes first because the indexing below depends on it.
        if (count < 2 || insertion.step < 0 || size_t(insertion.step) >= steps
            || !taken.insert(std::make_pair(owner, insertion.step)).second || grid.near(insertion.position))
            continue;
        CDbPointQOR* a = (*points)[size_t(insertion.step)];
        // The remainder matters for a ring, where step 3 of four points runs from point 3 back to
        // point 0. On a line the next index stays below the count.
        CDbPointQOR* b = (*points)[(size_t(insertion.step) + 1) % count];
        // The given position only chooses the place along the step; the point itself is put on the
        // straight segment between its neighbours.
        double t = footParameter(a->position(), b->position(), insertion.position);
        CurveObject* curve = nullptr;
        if (insertion.contour) {
            if (!contourCurves.count(insertion.contour))
                contourCurves[insertion.contour] = curveSteps(*insertion.contour);
            std::map<Step, CurveObject*> const& curves = contourCurves[insertion.contour];
            std::map<Step, CurveObject*>::const_iterator found = curves.find(stepOf(a, b));
            curve = found == curves.end() ? nullptr : found->second;
        } else {
            // A contour without an entry and a null line have both been skipped above, so the line
            // is set here.
            curve = insertion.line->getCurve();
        }
        CDbPointQOR* point =
            pointBetween(group, a, b, t, curve ? CDbPointQOR::CurveInnerPoint : CDbPointQOR::TurnPoint);
        // Later insertions of the same call are measured against this point as well.
        grid.add(point->position());
        added.push_back(point);
        // A step of a contour that lies on a curve is noted twice, for the curve and for the ring,
        // because both list the point. A curved line needs only the curve entry, and a straight
        // line is split at the end.
        if (curve)
            intoCurves[curve][stepOf(a, b)] = point;
        if (insertion.contour)
            intoRings[insertion.contour][insertion.step] = point;
        else if (!curve)
            intoStraightLines[insertion.line] = point;
    }

    // Each ring is rebuilt in a list of its own, with the new point behind the start of its step.
    // Ring A, B, C with N on step 2 becomes A, B, C, N, so N lies between C and A.
    for (auto const& ring : intoRings) {
        std::vector<CDbPointQOR*> const& old = ring.first->points();
        std::vector<CDbPointQOR*> points;
        points.reserve(old.size() + ring.second.size());
        for (size_t i = 0; i < old.size(); ++i) {
            points.push_back(old[i]);
            std::map<int, CDbPointQOR*>::const_iterator found = ring.second.find(int(i));
            if (found != ring.second.end())
                points.push_back(found->second);
        }
        ring.first->setRing(points);
    }
    for (auto const& curve : intoCurves)
        insertIntoCurve(curve.first, curve.second);
    // A straight line becomes two, meeting at the new point.
    for (auto const& line : intoStraightLines) {
        // The old end must be read before setEnds replaces it, as the second line runs from the
        // new point to it.
        CDbPointQOR* end = line.first->getV2();
        line.first->setEnds(line.first->getV1(), line.second);
        group.addLine(new LineObject(line.second, end, line.first->kind()));
    }
    return added;
}

// Null means that nothing was inserted: the edge number is out of range or the contour has fewer
// than two points.
CDbPointQOR* AddPointCommand::insertPoint(CDbGroupObject& group, GabaritObject* contour, int edge,
                                          GeoPoint2D const& position)
{
    std::vector<CDbPointQOR*> added =
        insertPoints(group, std::vector<Insertion>(1, Insertion{ contour, nullptr, edge, position }), 0.0);
    return added.empty() ? nullptr : added.front();
}

CDbPointQOR* AddPointCommand::insertPoint(CDbGroupObject& group, LineObject* line, GeoPoint2D const& position)
{
    std::vector<CDbPointQOR*> points = line->points();
    double d = 0.0;
    // The line is given without a step, so the segment nearest to the position is used.
    int step = int(nearestSegment(points, position, &d));
    std::vector<CDbPointQOR*> added =
        insertPoints(group, std::vector<Insertion>(1, Insertion{ nullptr, line, step, position }), 0.0);
    return added.empty() ? nullptr : added.front();
}

// Returns the point at the position and whether it was newly made. An existing point within the
// tolerance is preferred to any contour or line; with nothing in reach, or no group, the result is
// null and false.
std::pair<CDbPointQOR*, bool> AddPointCommand::insertPoint(DocumentPatPtr, PiecePatPtr piece, GeoPoint2D const& position,
                                                          double tolerance, bool, bool, PiecePatPtr, QStringList*)
{
    CDbGroupObject* group = piece ? piece->group() : nullptr;
    if (!group)
        return std::make_pair(nullptr, false);
    CDbPointQOR* nearest = nullptr;
    double best = tolerance;
    for (CDbPointQOR* point : group->vectors()) {
        double d = point->position().distance(position);
        // The comparison takes in the tolerance itself, so a tolerance of 0 still finds a point at
        // exactly this position. Of equally near points the later one wins.
        if (d <= best) {
            best = d;
            nearest = point;
        }
    }
    if (nearest)
        return std::make_pair(nearest, false);

    Insertion target{ nullptr, nullptr, -1, position };
    best = tolerance;
    // All contours and lines compete for the same best distance. Lines come second and ties go to
    // the later candidate, so a line lying on a contour edge is taken before the edge.
    auto consider = [&](std::vector<CDbPointQOR*> const& points, bool ring, GabaritObject* contour, LineObject* line) {
        size_t steps = ring ? points.size() : (points.empty() ? 0 : points.size() - 1);
        for (size_t i = 0; i < steps; ++i) {
            GeoPoint2D a = points[i]->position(), b = points[(i + 1) % points.size()]->position();
            double d = CDbPointQOR::vectorToSegmentDistance(&position, &a, &b);
            if (d <= best) {
                best = d;
                target = Insertion{ contour, line, int(i), position };
            }
        }
    };
    for (GabaritObject* contour : group->gabarits())
        consider(contour->points(), true, contour, nullptr);
    std::vector<CDbPointQOR*> linePoints;
    for (LineObject* line : group->lines()) {
        linePoints.clear();
        line->appendPoints(linePoints);
        consider(linePoints, false, nullptr, line);
    }
    // The step is still -1 when no segment came within the tolerance.
    if (target.step < 0)
        return std::make_pair(nullptr, false);
    // Existing points were already searched with the caller's tolerance, so the check in
    // insertPoints is switched off.
    std::vector<CDbPointQOR*> added = insertPoints(*group, std::vector<Insertion>(1, target), 0.0);
    return std::make_pair(added.empty() ? nullptr : added.front(), !added.empty());
}

// The point joins the group without being entered in a ring, curve or line.
CDbPointQOR* AddPointCommand::addInternalPoint(CDbGroupObject& group, GeoPoint2D const& position)
{
    return newPoint(group, position, CDbPointQOR::TurnPoint);
}

CDbPointQOR* AddPointCommand::newPoint(CDbGroupObject& group, GeoPoint2D const& position, int type)
{
    CDbPointQOR* point = group.groupAddVector(new CDbPointPAT(position.x(), position.y(), type));
    // One zero offset for each size of the group, which pointBetween then fills. The maximum stops
    // a negative count from turning into a huge size_t.
    point->setGrading(std::vector<GeoPoint2D>(size_t(std::max<short>(group.sizeCount(), 0)), GeoPoint2D()));
    return point;
}

// Makes the piece with as many sizes as the document's nest but does not enter it in the
// document's list; create does that through its change. An empty name is replaced by a numbered
// one, so three listed pieces lead to "Piece 4".
PiecePatPtr AddPointCommand::newPiece(DocumentPat const& document, QString const& name)
{
    std::unique_ptr<CDbGroupObjectPAT> group(new CDbGroupObjectPAT);
    group->setSizeCount(short(document.gradingNest().sizeCount()));
    PiecePatPtr piece = PiecePat::convert(group.release(), document.database());
    QString pieceName = name;
    if (pieceName.isEmpty())
        pieceName = QCoreApplication::translate("PieceGeometry", "Piece %1").arg(document.pieces().size() + 1);
    piece->setName(pieceName);
    piece->setStyleKind(PiecePat::kPatternStyle);
    return piece;
}

} // namespace QorSystem
