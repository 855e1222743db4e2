// The conversion of one parsed piece into a converted piece record: points with their
// grading, curve runs, and the lines filed by their kind letter.
#include "GerberParser.h"

#include <QorGeo/GeoConstants.h>

#include <QorImpExp/BSpline.h>

#include <QtDebug>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <map>
#include <unordered_map>

namespace QorSystem {
namespace Gerber {

namespace {

// Distance within which two line ends count as one joint, in the record's units. mergeLines,
// joinCase and the grid cells of cellIndex all depend on this value, so they have to change
// together.
const double kEndsMeet = 0.001;
const double kJunctionOnLine = 0.1;
const double kSamePosition = 1e-12;
// Compared with a cross product, which is twice the area of the triangle of three neighbouring
// points, so this is not a distance.
const double kThinning = 1e-12;

// Sums of file values: wide enough for the steps of every size at their largest.
struct Delta
{
    std::int64_t dx = 0;
    std::int64_t dy = 0;
};

// Exact comparison of the whole file values, with no tolerance. placeBetween relies on it to keep
// the length it divides by from being zero.
bool samePlace(tag_ggtpiece_dot const& a, tag_ggtpiece_dot const& b)
{
    return a.x == b.x && a.y == b.y;
}

double length(double x, double y)
{
    return std::sqrt(x * x + y * y);
}

// The grading deltas of one piece's dots by their own rules, in whole file units, one per
// piece size: the per-step deltas summed from the base size outwards (negated below it),
// turned into the direction of the dot's reference line, the unit vector from the first to
// the second dot of the first line (after the piece's own point list) with that id.
class PieceGrading
{
public:
    // Keeps a reference to the piece, which must outlive this object. The piece needs at least one
    // line, since the walk starts at the second.
    explicit PieceGrading(ggtpiece_piece const& piece) : m_piece(piece)
    {
        for (GradeRule const& rule : piece.rules)
            m_rules.emplace(rule.number, &rule);
        for (auto line = std::next(piece.lines.begin()); line != piece.lines.end(); ++line) {
            // The first line with an id decides its direction, even when it is too short to give
            // one: it is filed as invalid, and a later line with the same id is not looked at.
            if (m_units.count(line->id))
                continue;
            Unit unit;
            if (line->dots.size() >= 2) {
                tag_ggtpiece_dot const& first = line->dots.front();
                tag_ggtpiece_dot const& second = *std::next(line->dots.begin());
                double const ux = static_cast<double>(second.x) - first.x;
                double const uy = static_cast<double>(second.y) - first.y;
                double const d = length(ux, uy);
                if (d > 0.0)
                    unit = Unit{true, ux / d, uy / d};
            }
            m_units.emplace(line->id, unit);
        }
    }

    // ggtpiece_get_grading_delta for every size, each turned by ggtpiece_rotate_grading_vector.
    std::vector<Delta> deltas(tag_ggtpiece_dot const& dot) const
    {
        int const count = m_piece.sizeCount;
        int const base = m_piece.baseSize;
        std::vector<Delta> result(static_cast<std::size_t>(std::max(count, 0)));
        auto found = m_rules.find(dot.rule);
        // Without a usable rule or base size the result still has one entry per size, all zero, so
        // callers can index it by size.
        if (found == m_rules.end() || base < 0 || base >= count || found->second->deltas.empty())
            return result;
        GradeRule const& rule = *found->second;
        Delta sum;
        // Step s leads from size s to size s + 1. With base 2 of 5 sizes, size 3 gets step 2 and
        // size 4 steps 2 + 3; below the base, size 1 gets minus step 1 and size 0 minus steps 1
        // and 0. The base itself stays zero.
        for (int s = base + 1; s < count; ++s) {
            std::pair<int, int> const step = m_piece.stepDelta(rule, s - 1);
            sum.dx += step.first;
            sum.dy += step.second;
            result[s] = sum;
        }
        sum = Delta();
        for (int s = base - 1; s >= 0; --s) {
            std::pair<int, int> const step = m_piece.stepDelta(rule, s);
            sum.dx -= step.first;
            sum.dy -= step.second;
            result[s] = sum;
        }
        // Turned after summing, so each size is cut to whole units once and the loss does not add
        // up from step to step.
        for (Delta& delta : result)
            rotate(delta, dot.referenceLine);
        return result;
    }

private:
    void rotate(Delta& delta, int id) const
    {
        if (id == 0)
            return;
        // A reference to an id that no line has, or to a line without a direction, leaves the
        // delta as it was summed.
        auto found = m_units.find(id);
        if (found == m_units.end() || !found->second.valid)
            return;
        Unit const& u = found->second;
        // Both parts are worked out from the old delta before either is written back. With the
        // unit vector (0, 1), a delta of (100, 0) becomes (0, 100). The casts below cut towards
        // zero.
        double const dx = static_cast<double>(delta.dx) * u.x - static_cast<double>(delta.dy) * u.y;
        double const dy = static_cast<double>(delta.dx) * u.y + static_cast<double>(delta.dy) * u.x;
        delta.dx = static_cast<std::int64_t>(dx);
        delta.dy = static_cast<std::int64_t>(dy);
    }

    struct Unit
    {
        // Stays false for a line with fewer than two dots or whose first two dots coincide.
        bool valid = false;
        double x = 0.0;
        double y = 0.0;
    };
    ggtpiece_piece const& m_piece;
    std::unordered_map<int, GradeRule const*> m_rules; // the first rule of each number
    std::map<int, Unit> m_units;
};

// For each dot, the nearest dot before and after it (wrapping round the line) graded by its
// own rule; -1 when the line has none.
void gradedNeighbours(std::vector<tag_ggtpiece_dot const*> const& dots, std::vector<int>& before,
                      std::vector<int>& after)
{
    int const count = static_cast<int>(dots.size());
    before.assign(count, -1);
    after.assign(count, -1);
    int last = -1;
    // Finds the last graded dot of the whole line first, because that is what comes before dot 0
    // when the line wraps round.
    for (int i = 0; i < count; ++i)
        if (dots[i]->interpolated == 0)
            last = i;
    // The entry is set before the dot itself is considered, so a graded dot gets its neighbour and
    // not itself, unless it is the only one. With dots 1 and 3 of five graded, before is 3, 3, 1,
    // 1, 3 and after is 1, 3, 3, 1, 1.
    for (int i = 0; i < count; ++i) {
        before[i] = last;
        if (dots[i]->interpolated == 0)
            last = i;
    }
    int next = -1;
    for (int i = count - 1; i >= 0; --i)
        if (dots[i]->interpolated == 0) {
            next = i;
            break;
        }
    for (int i = count - 1; i >= 0; --i) {
        after[i] = next;
        if (dots[i]->interpolated == 0)
            next = i;
    }
}

// A turn by an angle, its cosine and sine worked out once.
struct Turn
{
    Turn() {}
    explicit Turn(double angle) : c(std::cos(angle)), s(std::sin(angle)) {}

    void apply(double& x, double& y) const
    {
        // Held in a temporary because the new y still needs the old x.
        double const turnedX = x * c - y * s;
        y = x * s + y * c;
        x = turnedX;
    }

    double c = 1.0;
    double s = 0.0;
};

// Where an interpolated dot D lies between its graded neighbours P and Q: on one of them, or
// between them, where it takes P's delta turned by the angle at Q and weighted by D's
// distance from Q, plus Q's turned by the angle at P and weighted by D's distance from P.
struct Placement
{
    enum Kind { Ungraded, AtP, AtQ, Blend } kind = Ungraded;
    Turn turnP;
    Turn turnQ;
    double weightP = 0.0;
    double weightQ = 0.0;
};

Placement placeBetween(tag_ggtpiece_dot const& d, tag_ggtpiece_dot const& p, tag_ggtpiece_dot const& q,
                       bool oneNeighbour)
{
    Placement place;
    // With a single graded dot on the line, P and Q are the same dot and D simply takes its delta.
    if (oneNeighbour || samePlace(d, p)) {
        place.kind = Placement::AtP;
    } else if (samePlace(d, q)) {
        // When P and Q are different dots at one place and D is elsewhere, neither this branch nor
        // the next applies: the placement stays Ungraded, the grading zero, and nothing is divided
        // by a zero distance.
        place.kind = Placement::AtQ;
    } else if (!samePlace(p, q)) {
        // Differences of file values are taken in double: they may pass the int range.
        auto dxOf = [](tag_ggtpiece_dot const& a, tag_ggtpiece_dot const& b) { return double(a.x) - b.x; };
        auto dyOf = [](tag_ggtpiece_dot const& a, tag_ggtpiece_dot const& b) { return double(a.y) - b.y; };
        double const dPQ = length(dxOf(q, p), dyOf(q, p));
        place.kind = Placement::Blend;
        place.weightP = length(dxOf(d, q), dyOf(d, q)) / dPQ;
        place.weightQ = length(dxOf(d, p), dyOf(d, p)) / dPQ;
        // The turn from the direction Q to P into the direction Q to D. For P (0, 0), Q (100, 0)
        // and D (50, 50) both weights are 0.707, P's delta turns by -45 degrees and Q's by 45. If
        // both deltas are (10, 0), the parts are (5, -5) and (5, 5), so D moves by (10, 0) as
        // well, before rounding.
        place.turnP = Turn(std::atan2(dyOf(d, q), dxOf(d, q)) - std::atan2(dyOf(p, q), dxOf(p, q)));
        place.turnQ = Turn(std::atan2(dyOf(d, p), dxOf(d, p)) - std::atan2(dyOf(q, p), dxOf(q, p)));
    }
    return place;
}

// Replaces a curve run by its spline points or by a thinned copy. The run must not be empty;
// rebuildRuns passes runs of two points or more, and thinning keeps both ends.
std::vector<Point> smoothedRun(std::vector<Point> const& run, bool bspline)
{
    if (bspline) {
        Import::BSpline spline(run);
        spline.getNodeVector();
        spline.getControlPnts();
        spline.getBSplinePnts();
        // A spline that yields no points falls back to the run as it was, so the curve is not
        // lost.
        if (!spline.curvePoints().empty())
            return spline.curvePoints();
        return run;
    }
    std::vector<Point> thinned(1, run.front());
    for (std::size_t i = 1; i + 1 < run.size(); ++i) {
        Point const& prev = run[i - 1];
        Point const& cur = run[i];
        Point const& next = run[i + 1];
        // Measured against the neighbours in the run itself, even if the one before was dropped.
        // For (0, 0), (1, 1), (2, 2) the value is 0 and the middle point goes; for (0, 0), (1, 1),
        // (2, 0) it is 2 and the point stays.
        double const cross = (cur.y - prev.y) * (next.x - prev.x) - (cur.x - prev.x) * (next.y - prev.y);
        if (std::fabs(cross) > kThinning)
            thinned.push_back(cur);
    }
    thinned.push_back(run.back());
    return thinned;
}

bool withinBound(double x, double y)
{
    return std::fabs(x) <= kMaxCoordinate && std::fabs(y) <= kMaxCoordinate;
}

// Returns false in all cases, so that convertPiece can log and give up the piece in one statement.
bool beyondBound(ggtpiece_piece const& piece)
{
    qWarning("GerberParser: piece %s skipped: a point lies more than %g cm from the origin", qPrintable(piece.name),
             kMaxCoordinate);
    return false;
}

} // namespace

void appendInfo(Converter::ConverterPieces& record, QString const& text)
{
    record.pieceInfo.append(QorText{0.0, 0.0, 0.0, 0.0, text, QString()});
}

// Splits the points into straight and curve runs, then puts them back with the curve runs
// smoothed. A curve run takes in the corner on either side: corners A, B, curve points c1, c2 and
// corners D, E give the runs A, then B c1 c2 D, then E.
void rebuildRuns(VertexList& points, bool bspline)
{
    enum class State { None, Straight, Curve };
    std::vector<std::vector<Point>> runs;
    std::vector<Point> straight;
    std::vector<Point> curve;
    State state = State::None;
    // Empty runs are not stored, which is what lets the code below take the last point of the last
    // run. The clear makes the moved-from vector ready for reuse.
    auto close = [&runs](std::vector<Point>& run) {
        if (!run.empty())
            runs.push_back(std::move(run));
        run.clear();
    };
    for (Point& point : points) {
        if (point.type == kCurveDot) {
            if (state == State::Straight) {
                // The corner before the first curve point moves over from the straight run, so
                // that the curve starts at it.
                if (!straight.empty()) {
                    curve.push_back(std::move(straight.back()));
                    straight.pop_back();
                    close(straight);
                } else if (!runs.empty()) {
                    // The corner that ended the previous curve also starts this one. It is copied,
                    // not moved, as the earlier run still needs it; the double is taken out when
                    // the runs are put together.
                    curve.push_back(runs.back().back());
                }
            }
            curve.push_back(std::move(point));
            state = State::Curve;
        } else if (state == State::Curve) {
            curve.push_back(std::move(point));
            close(curve);
            state = State::Straight;
        } else {
            straight.push_back(std::move(point));
            state = State::Straight;
        }
    }
    close(state == State::Curve ? curve : straight);

    points.clear();
    for (std::vector<Point>& run : runs) {
        // Straight runs hold no curve dots, and a curve run that opens with a corner has its first
        // curve dot in second place, hence the test of run[1].
        bool const isCurve = run.size() >= 2 && run[1].type == kCurveDot;
        if (!isCurve) {
            points.insert(points.end(), std::make_move_iterator(run.begin()), std::make_move_iterator(run.end()));
            continue;
        }
        std::vector<Point> replaced = smoothedRun(run, bspline);
        // Removes the shared corner where two curves meet; the copy from the newer run is the one
        // that stays.
        if (!points.empty() && Import::isSamePos(points.back(), replaced.front(), kSamePosition))
            points.pop_back();
        points.insert(points.end(), std::make_move_iterator(replaced.begin()),
                      std::make_move_iterator(replaced.end()));
    }
}

// Two lines without typed points may join whatever their numbers; once either has a typed point,
// the numbers must be equal.
bool canBeConnected(Polyline const& a, Polyline const& b)
{
    auto typed = [](Polyline const& line) {
        return std::any_of(line.vertices.begin(), line.vertices.end(), [](Point const& p) { return p.type != 0; });
    };
    return (!typed(a) && !typed(b)) || a.number == b.number;
}

// Moves b's points into a when an end of each meets, reversing b where the direction requires it.
// The joint is kept from a and dropped from b. On success b is left empty; on failure both are
// unchanged. The order of the four tests matters when several ends meet, and joinCase must follow
// it.
bool mergeLines(VertexList& a, VertexList& b)
{
    if (a.empty() || b.empty())
        return false;
    VertexList::iterator attached;
    if (Import::isSamePos(b.back(), a.front(), kEndsMeet)) {
        b.pop_back();
        // List iterators survive splicing, so this still points at the joint once b's points stand
        // before it.
        attached = a.begin();
        a.splice(a.begin(), b);
    } else if (Import::isSamePos(b.back(), a.back(), kEndsMeet)) {
        b.pop_back();
        b.reverse();
        attached = std::prev(a.end());
        a.splice(a.end(), b);
    } else if (Import::isSamePos(b.front(), a.front(), kEndsMeet)) {
        b.pop_front();
        b.reverse();
        attached = a.begin();
        a.splice(a.begin(), b);
    } else if (Import::isSamePos(b.front(), a.back(), kEndsMeet)) {
        b.pop_front();
        attached = std::prev(a.end());
        a.splice(a.end(), b);
    } else {
        return false;
    }
    b.clear();
    // The joint goes only if it now lies inside the line, it and both neighbours are untyped, and
    // the three are nearly in line. The ends of a are not touched by this, and the number of typed
    // points stays the same, which typedBrought counts on.
    if (attached != a.begin() && std::next(attached) != a.end()) {
        Point const& before = *std::prev(attached);
        Point const& after = *std::next(attached);
        if (before.type == 0 && attached->type == 0 && after.type == 0
            && Import::isSameLine(before, *attached, after, kJunctionOnLine))
            a.erase(attached);
    }
    return true;
}

// Returns false, with the line untouched, when no line of the map takes it. Otherwise the line is
// absorbed and at most one further pair in the map is merged, since the longer line may now reach
// another.
bool connectTo(Converter::PolylineMap& map, Polyline& line)
{
    bool merged = false;
    for (auto& entry : map)
        if (canBeConnected(line, entry.second) && mergeLines(entry.second.vertices, line.vertices)) {
            merged = true;
            break;
        }
    if (!merged)
        return false;
    for (auto first = map.begin(); first != map.end(); ++first)
        for (auto second = std::next(first); second != map.end(); ++second)
            if (canBeConnected(second->second, first->second)
                && mergeLines(first->second.vertices, second->second.vertices)) {
                // The erase ends the walk: the iterator is no longer valid, and further pairs wait
                // for a later call.
                map.erase(second);
                return true;
            }
    return true;
}

namespace {

int typedCount(Polyline const& line)
{
    return static_cast<int>(
        std::count_if(line.vertices.begin(), line.vertices.end(), [](Point const& p) { return p.type != 0; }));
}

// Which ends mergeLines(a, b) joins, in its order (0: none): 1 and 2 take b's last point off,
// 3 and 4 its first.
int joinCase(VertexList const& a, VertexList const& b)
{
    if (a.empty() || b.empty())
        return 0;
    // The tests have the same order and tolerance as in mergeLines. If the two differed, the typed
    // counts LineJoiner keeps would drift from the lines they describe.
    if (Import::isSamePos(b.back(), a.front(), kEndsMeet))
        return 1;
    if (Import::isSamePos(b.back(), a.back(), kEndsMeet))
        return 2;
    if (Import::isSamePos(b.front(), a.front(), kEndsMeet))
        return 3;
    if (Import::isSamePos(b.front(), a.back(), kEndsMeet))
        return 4;
    return 0;
}

// The typed vertices b brings into a when mergeLines(a, b) joins them: all but the end it drops.
int typedBrought(VertexList const& a, VertexList const& b, int typedB)
{
    // Must run before mergeLines, which empties b, and only for lines that do join.
    int const how = joinCase(a, b);
    Point const& dropped = how <= 2 ? b.back() : b.front();
    return typedB - (dropped.type != 0 ? 1 : 0);
}

// Grid cells twice the joining distance wide: ends within it lie in neighbouring cells.
long long cellIndex(double value)
{
    // Cells are 0.002 wide: 0.0051 falls in cell 2 and 0.0061, one joining distance on, in cell 3.
    // The limit keeps the cast within range for huge values and leaves room for the cell on either
    // side.
    double const cell = std::floor(value / (2.0 * kEndsMeet));
    double const limit = 4e18;
    return static_cast<long long>(std::max(-limit, std::min(limit, cell)));
}

} // namespace

// Keeps a reference to the map and an index of keys, typed counts and end cells beside it. While
// the joiner is in use the map must be changed only through it, or the index no longer fits.
LineJoiner::LineJoiner(Converter::PolylineMap& map) : m_map(map)
{
    // Lines already there count as changed: nothing is known of their pairs.
    for (auto const& entry : m_map) {
        m_keys.occupy(entry.first);
        m_typed[entry.first] = typedCount(entry.second);
        file(entry.first);
        m_changed.insert(entry.first);
    }
}

// Returns true when an existing line absorbed this one, whose points are then gone, and false when
// a copy was stored. The key can be lower than the number: with 5 and 4 taken, a line numbered 5
// is stored under 3.
bool LineJoiner::add(Polyline& line)
{
    if (join(line))
        return true;
    int const key = m_keys.freeAtOrBelow(line.number);
    // A stored line is not entered in m_changed, because join has just found it apart from the
    // lines already there.
    m_map[key] = line;
    m_keys.occupy(key);
    m_typed[key] = typedCount(line);
    file(key);
    return false;
}

// The rule of canBeConnected, using the kept counts instead of walking the vertices again.
bool LineJoiner::joinable(Polyline const& a, int typedA, Polyline const& b, int typedB) const
{
    return ((typedA == 0 && typedB == 0) || a.number == b.number) && joinCase(a.vertices, b.vertices) != 0;
}

// connectTo's first step: the first line of the map, in key order, that the line joins.
bool LineJoiner::join(Polyline& line)
{
    int const typedLine = typedCount(line);
    int best = 0;
    bool found = false;
    // near gives candidates by cell only, so each is still tested; the lowest key wins, as a walk
    // through the map in key order would have it.
    for (int key : near(line, typedLine == 0)) {
        auto const entry = m_map.find(key);
        if ((found && key >= best) || entry == m_map.end())
            continue;
        if (joinable(entry->second, m_typed[key], line, typedLine)) {
            best = key;
            found = true;
        }
    }
    if (!found)
        return false;
    Polyline& target = m_map[best];
    // Counted first, because the merge empties the line. Filing comes after, because the merge
    // moves the ends and file reads the new count.
    m_typed[best] += typedBrought(target.vertices, line.vertices, typedLine);
    mergeLines(target.vertices, line.vertices);
    file(best);
    m_changed.insert(best);
    joinOnePair();
    return true;
}

// connectTo's second step: the first pair of the map, in key order, whose lines join, merged.
// Only pairs with a changed line can join, and a changed line all of whose pairs were found
// apart is changed no more.
bool LineJoiner::joinOnePair()
{
    bool found = false;
    std::pair<int, int> best;
    for (auto d = m_changed.begin(); d != m_changed.end();) {
        auto const changed = m_map.find(*d);
        if (changed == m_map.end()) {
            d = m_changed.erase(d);
            continue;
        }
        for (int key : near(changed->second, m_typed[*d] == 0)) {
            auto const other = m_map.find(key);
            if (key == *d || other == m_map.end())
                continue;
            // The smaller key comes first, as in connectTo, and pairs compare by first key, then
            // second: (3, 9) goes before (5, 6). The line with the smaller key is the one that
            // remains.
            std::pair<int, int> const pair(std::min(key, *d), std::max(key, *d));
            if (found && !(pair < best))
                continue;
            if (joinable(other->second, m_typed[key], changed->second, m_typed[*d])) {
                best = pair;
                found = true;
            }
        }
        ++d;
    }
    if (!found) {
        // No changed line has a partner left, so the next search need only look at lines changed
        // after this.
        m_changed.clear();
        return false;
    }
    Polyline& first = m_map[best.first];
    Polyline& second = m_map[best.second];
    m_typed[best.first] += typedBrought(first.vertices, second.vertices, m_typed[best.second]);
    mergeLines(first.vertices, second.vertices);
    // The absorbed line leaves the grid, the map, the counts, the changed set and the key runs
    // together; a key left behind in one of them would stand for a line that no longer exists. Its
    // key may be given out again.
    unfile(best.second);
    m_map.erase(best.second);
    m_typed.erase(best.second);
    m_changed.erase(best.second);
    m_keys.release(best.second);
    file(best.first);
    m_changed.insert(best.first);
    return true;
}

// The class of all untyped lines in the grid (a line number is 16 bits from the file, or a key
// below it).
int const kUntyped = std::numeric_limits<int>::min();

void LineJoiner::fileIn(Cell const& cell, int key)
{
    // m_ends and m_filedAt mirror each other. A line whose two ends share a cell is entered there
    // once.
    std::vector<int>& keys = m_ends[cell];
    if (std::find(keys.begin(), keys.end(), key) != keys.end())
        return;
    keys.push_back(key);
    m_filedAt[key].push_back(cell);
}

// Takes the key out of the cells it is filed in.
void LineJoiner::unfile(int key)
{
    auto const filed = m_filedAt.find(key);
    if (filed == m_filedAt.end())
        return;
    // Uses the cells noted when the line was filed, as its ends may have moved or its points gone
    // since then.
    for (Cell const& cell : filed->second) {
        auto const bucket = m_ends.find(cell);
        if (bucket == m_ends.end())
            continue;
        std::vector<int>& keys = bucket->second;
        keys.erase(std::remove(keys.begin(), keys.end(), key), keys.end());
        if (keys.empty())
            m_ends.erase(bucket);
    }
    m_filedAt.erase(filed);
}

// Files the key's line by the cells of its two ends, afresh.
void LineJoiner::file(int key)
{
    unfile(key);
    Polyline const& line = m_map[key];
    if (line.vertices.empty())
        return;
    // An untyped line is filed twice, under its number and under kUntyped, because it may join a
    // typed line of its own number or an untyped line of any number. m_typed must be up to date
    // before this.
    bool const untyped = m_typed[key] == 0;
    for (Point const* end : {&line.vertices.front(), &line.vertices.back()}) {
        long long const x = cellIndex(end->x);
        long long const y = cellIndex(end->y);
        fileIn(Cell{x, y, line.number}, key);
        if (untyped)
            fileIn(Cell{x, y, kUntyped}, key);
    }
}

// Collects the keys filed in the three by three cells around each end, sorted and without doubles.
// The result may hold lines that do not join, and the key of the line itself, so callers have to
// check.
std::vector<int> LineJoiner::near(Polyline const& line, bool untyped) const
{
    std::vector<int> keys;
    if (line.vertices.empty())
        return keys;
    for (Point const* end : {&line.vertices.front(), &line.vertices.back()}) {
        long long const cx = cellIndex(end->x);
        long long const cy = cellIndex(end->y);
        for (long long i = cx - 1; i <= cx + 1; ++i)
            for (long long j = cy - 1; j <= cy + 1; ++j)
                for (int number : {line.number, kUntyped}) {
                    if (number == kUntyped && !untyped)
                        continue;
                    auto const found = m_ends.find(Cell{i, j, number});
                    if (found != m_ends.end())
                        keys.insert(keys.end(), found->second.begin(), found->second.end());
                }
    }
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

// As add2PolylineMap: the number itself, or the first key below it that is free.
int KeyRuns::freeAtOrBelow(int number) const
{
    // m_runs maps the first key of each run of taken keys to its last, and neighbouring runs are
    // joined, so the key just below a run is free. With runs 3 to 5 and 8 to 8, asking for 5 gives
    // 2, 8 gives 7 and 6 gives 6.
    auto run = m_runs.upper_bound(number);
    if (run == m_runs.begin())
        return number;
    --run;
    return run->second >= number ? run->first - 1 : number;
}

void KeyRuns::occupy(int key)
{
    // The key must be free, or a run could be cut short. Adding 6 between the runs 3 to 5 and 7 to
    // 9 leaves one run, 3 to 9.
    int low = key;
    int high = key;
    auto above = m_runs.find(key + 1);
    if (above != m_runs.end()) {
        high = above->second;
        m_runs.erase(above);
    }
    auto below = m_runs.upper_bound(key);
    if (below != m_runs.begin() && std::prev(below)->second == key - 1) {
        --below;
        low = below->first;
    }
    m_runs[low] = high;
}

void KeyRuns::release(int key)
{
    // The key must be taken, since the run holding it is looked up without a check. Releasing 6
    // from 3 to 9 leaves 3 to 5 and 7 to 9; releasing a run's only key removes the run.
    auto run = std::prev(m_runs.upper_bound(key));
    int const low = run->first;
    int const high = run->second;
    m_runs.erase(run);
    if (low < key)
        m_runs[low] = key - 1;
    if (key < high)
        m_runs[key + 1] = high;
}

// Adds one record to out, or returns false and leaves out as it was when a point lies out of
// bounds. The piece must have at least one line.
bool GerberParser::convertPiece(ggtpiece_piece& piece, std::vector<Converter::ConverterPieces>& out)
{
    Converter::ConverterPieces record;
    record.pieceName = piece.name.toLatin1().toStdString();
    record.rotation = piece.angle;
    appendInfo(record, QStringLiteral("PIECE NAME:") + piece.name);
    appendInfo(record, QStringLiteral("DESCRIPTION:") + piece.description);
    appendInfo(record, QStringLiteral("CATEGORY:") + piece.category);

    // The size window: piece size s is document size s + offset.
    int const pieceBase = piece.baseSize;
    // Lines up the two base sizes. With document base 2 of 4 chosen sizes and piece base 3 of 6,
    // the offset is -1 and s runs from 1 to 4, filling document sizes 0 to 3. The end is never
    // above the piece's size count, so the deltas can be indexed by s.
    int const offset = m_baseSize - pieceBase;
    int const first = std::max(0, pieceBase - m_baseSize);
    int const end = piece.sizeCount - pieceBase > m_chosenSizes - m_baseSize ? m_chosenSizes + pieceBase - m_baseSize
                                                                            : piece.sizeCount;
    PieceGrading const grading(piece);
    // The joiners refer to the maps inside record, so record must stay in place until the last
    // line is filed.
    Filing filing{KeyRuns(), LineJoiner(record.sewingLines), LineJoiner(record.internalLines)};

    for (tag_ggtpiece_line const& line : piece.lines) {
        // Lines with the letter G are not converted, yet PieceGrading has already read them, so
        // they can still give a reference direction.
        if (line.letter() == 'G' || line.dots.empty())
            continue;
        std::vector<tag_ggtpiece_dot const*> dots;
        for (tag_ggtpiece_dot const& dot : line.dots)
            dots.push_back(&dot);
        std::vector<int> before, after;
        gradedNeighbours(dots, before, after);

        Polyline polyline;
        polyline.number = line.id;
        polyline.flags = -1;
        for (std::size_t i = 0; i < dots.size(); ++i) {
            tag_ggtpiece_dot const& dot = *dots[i];
            Point point;
            point.type = dot.type;
            point.x = dot.x / kUnitDivisor;
            point.y = dot.y / kUnitDivisor;
            point.notchAngle = 720.0;
            // One zero entry per chosen size; the base size and sizes the piece does not have keep
            // it.
            point.grading.assign(static_cast<std::size_t>(std::max(m_chosenSizes, 0)), GeoPoint2D(0.0, 0.0));
            Placement const place = dot.interpolated == 0 || before[i] < 0
                                        ? Placement()
                                        : placeBetween(dot, *dots[before[i]], *dots[after[i]], before[i] == after[i]);
            // At most one of the two ways is filled: own for a delta taken over as it is, a and c
            // for a blend. With neither, the grading stays zero.
            std::vector<Delta> own, a, c;
            if (dot.interpolated == 0)
                own = grading.deltas(dot);
            else if (place.kind == Placement::AtP || place.kind == Placement::AtQ)
                own = grading.deltas(*dots[place.kind == Placement::AtP ? before[i] : after[i]]);
            else if (place.kind == Placement::Blend) {
                a = grading.deltas(*dots[before[i]]);
                c = grading.deltas(*dots[after[i]]);
            }
            for (int s = first; s < end; ++s) {
                int const target = s + offset;
                if (s == pieceBase || target < 0 || target >= static_cast<int>(point.grading.size()))
                    continue;
                double vx = 0.0, vy = 0.0;
                if (!own.empty()) {
                    vx = static_cast<double>(own[s].dx);
                    vy = static_cast<double>(own[s].dy);
                } else if (!a.empty()) {
                    // Fresh copies for each size, since the turns change their arguments in place.
                    double ax = double(a[s].dx), ay = double(a[s].dy), cx = double(c[s].dx), cy = double(c[s].dy);
                    place.turnP.apply(ax, ay);
                    place.turnQ.apply(cx, cy);
                    // Rounds down to whole file units, so -2.5 becomes -3, unlike the cut towards
                    // zero in PieceGrading.
                    vx = std::floor(ax * place.weightP + cx * place.weightQ);
                    vy = std::floor(ay * place.weightP + cy * place.weightQ);
                }
                point.grading[target] = GeoPoint2D(vx / kUnitDivisor, vy / kUnitDivisor);
                // The graded position is tested as well as the base one, so a piece is also
                // skipped when just one of its sizes goes too far.
                if (!withinBound(point.x + vx / kUnitDivisor, point.y + vy / kUnitDivisor))
                    return beyondBound(piece);
            }
            if (!withinBound(point.x, point.y))
                return beyondBound(piece);
            polyline.vertices.push_back(std::move(point));
        }
        // Done after grading, while each point carries its own deltas; a point dropped by thinning
        // takes its grading with it.
        rebuildRuns(polyline.vertices, piece.bspline);
        if (!polyline.vertices.empty())
            fileLine(piece, line, polyline, record, filing);
    }
    out.push_back(std::move(record));
    return true;
}

void GerberParser::fileLine(ggtpiece_piece const& piece, tag_ggtpiece_line const& line, Polyline& polyline,
                            Converter::ConverterPieces& record, Filing& filing)
{
    switch (line.letter()) {
    case 0: {
        // As add2PolylineMap files it.
        int const key = filing.outlineKeys.freeAtOrBelow(polyline.number);
        // Outline lines are not joined to each other; one whose number is taken goes to the next
        // free key below.
        record.outline[key] = polyline;
        filing.outlineKeys.occupy(key);
        break;
    }
    case 'S':
        if (line.id == kOwnPointsId)
            add2Interline(record, polyline, filing.internal);
        else
            filing.sewing.add(polyline);
        break;
    case 'M': {
        // A mirror line needs two ends, so a shorter one is ignored. If there are several, the
        // last one stands.
        if (polyline.vertices.size() < 2)
            break;
        record.mirrorLine.number = 1;
        record.mirrorLine.start = polyline.vertices.front();
        record.mirrorLine.end = polyline.vertices.back();
        std::list<tag_ggtpiece_dot> const& own = piece.lines.front().dots;
        // When the mirror line starts on the first of the piece's own points, its ends are
        // swapped, so that point becomes the end of the line.
        if (!own.empty() && samePlace(own.front(), line.dots.front()))
            std::swap(record.mirrorLine.start, record.mirrorLine.end);
        break;
    }
    case 'D':
        record.punchHoles.insert(record.punchHoles.end(), polyline.vertices.begin(), polyline.vertices.end());
        break;
    default:
        add2Interline(record, polyline, filing.internal);
        break;
    }
}

void GerberParser::add2Interline(Converter::ConverterPieces& record, Polyline& line, LineJoiner& internal)
{
    // A line of fewer than two points is reported and left out; sewing lines reach their joiner
    // without this test.
    if (line.vertices.size() > 1) {
        internal.add(line);
        return;
    }
    qDebug().noquote() << "********************* piece " << QString::fromLatin1(record.pieceName.c_str())
                       << " Invalid dot number " << static_cast<int>(line.vertices.size())
                       << " ********************";
}

} // namespace Gerber
} // namespace QorSystem
