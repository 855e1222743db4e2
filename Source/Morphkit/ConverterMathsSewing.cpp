// Sew lines against the outline: sorting, joining and attaching their ends.
#include "ConverterMaths.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace QorSystem {
namespace Converter {

namespace {

typedef Import::ImpExpMaths::SewP2BordP Place;

// Also the x difference up to which G_ReverseBorderSew treats the mirror line as vertical.
const double kSamePosition = 1e-12;
// Squared distance of a sew line's ends below which it is closed and not attached.
const double kClosedEnds = 0.001;
// A vertex this near takes a sew end's finding without its segment being tested.
const double kNearVertex = 0.1;

struct Bounds
{
    double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;

    // Whether `inner` lies within these bounds.
    bool holds(Bounds const& inner) const
    {
        // The limits are inclusive, so equal rectangles hold each other; in handleOverSewline this
        // lets a later line with the same rectangle take over as the best.
        return minX <= inner.minX && minY <= inner.minY && inner.maxX <= maxX && inner.maxY <= maxY;
    }
    bool operator==(Bounds const& other) const
    {
        return minX == other.minX && minY == other.minY && maxX == other.maxX && maxY == other.maxY;
    }
    // Whether these bounds reach beyond `other` on at least one side.
    bool reachesBeyond(Bounds const& other) const
    {
        return minX < other.minX || minY < other.minY || maxX > other.maxX || maxY > other.maxY;
    }
};

bool boundsOf(VertexList const& points, Bounds& bounds)
{
    return G_GetEnclosingRectangle(points, bounds.minX, bounds.minY, bounds.maxX, bounds.maxY);
}

// Walks the list to the index. An index out of range gives end(), so the result must be tested
// before it is dereferenced.
VertexList::iterator vertexAt(VertexList& vertices, int index)
{
    if (index < 0 || std::size_t(index) >= vertices.size())
        return vertices.end();
    return std::next(vertices.begin(), index);
}

// Whether the sew line's vertices repeat the outline's from its first vertex on, the
// outline continuing with its first vertex after its last.
bool repeatsOutline(VertexList const& sew, VertexList const& outline)
{
    if (outline.empty())
        return false;
    auto along = outline.begin();
    // The comparison runs in one direction and starts at the outline's first vertex. For the
    // outline A, B, C the sew lines A, B and A, B, C, A both repeat it, while B, C does not.
    for (Point const& vertex : sew) {
        if (!Import::isSamePos(vertex, *along, kSamePosition))
            return false;
        if (++along == outline.end())
            along = outline.begin();
    }
    return true;
}

// The foot of `end` on the line a-b replaces it unless it is the end itself.
bool moveToFoot(Point const& a, Point const& b, Point& end)
{
    Point foot = Import::ImpExpMaths::droopPointInLine(a, b, end);
    if (Import::isSamePos(foot, end, kSamePosition))
        return false;
    end = foot;
    return true;
}

void movePosition(Point& target, Point const& source)
{
    // The other fields of the target, such as its type, stay as they are.
    target.x = source.x;
    target.y = source.y;
}

} // namespace

int ConvertMath::sewPointToBorderPoint(PolylineMap& outline, PolylineMap& sewing, double tolerance, bool withMirror)
{
    if (outline.empty())
        return 0;
    // The walk in linePoints does not wrap from the last vertex to the first, so the closing
    // segment is found only when the first vertex is repeated at the end.
    Polyline& first = outline.begin()->second;
    if (!first.vertices.empty() && !isPolylineClosed(first))
        first.vertices.push_back(first.vertices.front());
    G_ConnectLine(sewing);
    // This has to come before the sizes are looked at, because the lines dropped here decide
    // whether one line or several are left to attach.
    G_DeleteOverLineInSewAndOutline(outline, sewing);
    // With a mirror, a single closed sew line loses its repeated last vertex. Its two ends then
    // differ, and oneSewPointToBorderPoint does not turn it away as closed.
    if (withMirror && sewing.size() == 1) {
        VertexList& vertices = sewing.begin()->second.vertices;
        if (vertices.size() >= 2 && Import::isSamePos(vertices.front(), vertices.back(), kSamePosition)) {
            vertices.pop_back();
            vertices.back().type = Point::PlainPoint;
        }
    }
    if (sewing.size() == 1)
        return oneSewPointToBorderPoint(outline, sewing, tolerance);
    // With several lines the result is 0 whatever was attached; a count of attached ends comes
    // back for a single line alone.
    if (sewing.size() >= 2)
        multiSewPointToBorderPoint(outline, sewing, tolerance);
    return 0;
}

int ConvertMath::oneSewPointToBorderPoint(PolylineMap& outline, PolylineMap& sewing, double tolerance)
{
    if (sewing.empty() || sewing.begin()->second.vertices.empty())
        return 0;
    VertexList& sew = sewing.begin()->second.vertices;
    Point p = sew.front();
    Point q = sew.back();
    // The limit is a squared distance, so ends nearer than about 0.032 to each other count as
    // closed.
    if (squareDistancePoint(p, q) < kClosedEnds)
        return 0;

    double d1 = std::numeric_limits<double>::max();
    double d2 = std::numeric_limits<double>::max();
    Place r1, r2;
    linePoints(outline, p, q, d1, d2, r1, r2);
    // Below `small` an end is inserted into the outline as it is; from there up to `reach` it is
    // first projected onto its segment. A tolerance of 5 gives 0.05 and 5, a tolerance of 0.5
    // gives 0.01 and 0.5, and a tolerance of 0 gives 0.01 and 0.1.
    double const small = std::max(tolerance * 0.01, 0.01);
    double const reach = std::max(tolerance, 0.1);
    // An end that coincides with an outline vertex needs no insertion. A place found by
    // checkPoint2Bordline has `second` at 1 or more, since it is the index after the segment's
    // first vertex.
    auto joinable = [reach](Place const& place, double distance) {
        return !place.onVertex && place.second >= 1 && distance < reach;
    };

    bool pInserted = false;
    bool qProjected = false;
    bool qMoved = false;
    if (joinable(r1, d1) && outline.count(r1.key)) {
        VertexList& b1 = outline[r1.key].vertices;
        if (d1 < small) {
            auto before = vertexAt(b1, r1.second);
            if (before != b1.end()) {
                b1.insert(before, p);
                pInserted = true;
            }
        } else {
            auto a = vertexAt(b1, r1.first);
            auto b = a == b1.end() ? b1.end() : std::next(a);
            if (b != b1.end()) {
                // Q is projected before P is inserted, because isPolygone below is asked about
                // both final ends and the indices in r2 still match the unchanged outline.
                if (joinable(r2, d2) && small < d2 && outline.count(r2.key)) {
                    VertexList copy = outline[r2.key].vertices;
                    auto a2 = vertexAt(copy, r2.first);
                    if (a2 != copy.end() && std::next(a2) != copy.end()) {
                        qMoved = moveToFoot(*a2, *std::next(a2), q);
                        qProjected = true;
                    }
                }
                bool const pMoved = moveToFoot(*a, *b, p);
                // No vertex has been inserted so far, neither in the outline nor in the sew line,
                // so giving up here leaves both lists as long as they were.
                if (!isPolygone(sewing, p, q))
                    return 0;
                b1.insert(b, p);
                pInserted = true;
                // The foot becomes a new first vertex and the former end stays behind it, so the
                // sew line gains a short segment that reaches the outline.
                if (pMoved)
                    sew.push_front(p);
            }
        }
    }

    bool qInserted = false;
    if (joinable(r2, d2) && outline.count(r2.key)) {
        VertexList& b2 = outline[r2.key].vertices;
        // Q's segment as found, and whether P now lies on it.
        int first = r2.first;
        int second = r2.second;
        bool const besideP = pInserted && r2.key == r1.key && r2.second == r1.second;
        // P now occupies index r1.second, so what stood there or later has moved up by one. With P
        // between 2 and 3, a Q between 3 and 4 is now between 4 and 5; a Q between 2 and 3 keeps 2
        // as its first vertex but has 4 as its second, with P at 3.
        if (pInserted && r2.key == r1.key && r2.second >= r1.second) {
            if (first >= r1.second)
                ++first;
            ++second;
        }
        // Before the segment's second vertex, or before P when Q lies farther from that
        // vertex than P does on P's own segment.
        auto placeFor = [&](VertexList::iterator vertex) {
            // On a shared segment the vertices must stay in order along it. From 0 to 10 with P at
            // 7 and Q at 3, Q is 7 away from the second vertex and P is 3 away, so Q goes before
            // P: 0, 3, 7, 10.
            if (besideP && vertex != b2.begin() && vertex != b2.end() && q.Distance(&*vertex) > p.Distance(&*vertex))
                return std::prev(vertex);
            return vertex;
        };
        auto secondVertex = vertexAt(b2, second);
        // Q is already the foot and has passed isPolygone together with P, so it is neither
        // projected nor tested again.
        if (qProjected) {
            if (secondVertex != b2.end()) {
                b2.insert(placeFor(secondVertex), q);
                if (qMoved)
                    sew.push_back(q);
                qInserted = true;
            }
        } else if (d2 < small) {
            if (secondVertex != b2.end()) {
                b2.insert(placeFor(secondVertex), q);
                qInserted = true;
            }
        } else {
            auto a2 = vertexAt(b2, first);
            bool moved = true;
            if (a2 != b2.end() && secondVertex != b2.end())
                moved = moveToFoot(*a2, *secondVertex, q);
            // A refusal here leaves Q unattached but keeps what was done for P, and the result
            // then counts P alone.
            if (isPolygone(sewing, p, q)) {
                b2.insert(placeFor(secondVertex), q);
                if (moved)
                    sew.push_back(q);
                qInserted = true;
            }
        }
    }
    // The result is 0, 1 or 2. An end lying on an outline vertex counts as attached although
    // nothing was inserted for it.
    return int(r1.onVertex || pInserted) + int(r2.onVertex || qInserted);
}

// The distances and places carry over from one outline line to the next, so the best over the
// whole map remains. The index starts again for each line, and the key kept in the place says
// which line it belongs to.
void ConvertMath::linePoints(PolylineMap& outline, Point p1, Point p2, double& d1, double& d2, Place& r1, Place& r2)
{
    for (auto& line : outline) {
        VertexList& vertices = line.second.vertices;
        int index = 0;
        for (auto vertex = vertices.begin(); vertex != vertices.end(); ++vertex, ++index) {
            checkPoint2Bordline(vertex, vertices.end(), index, p1, d1, r1, line.first);
            checkPoint2Bordline(vertex, vertices.end(), index, p2, d2, r2, line.first);
        }
    }
}

void ConvertMath::checkPoint2Bordline(VertexList::iterator vertex, VertexList::iterator end, int index,
                                      Point& point, double& best, Place& place, int key)
{
    // A coincidence with a vertex is final: later vertices and segments no longer change the
    // place.
    if (place.onVertex)
        return;
    if (Import::isSamePos(point, *vertex, kSamePosition)) {
        place.onVertex = true;
        vertex->type = Point::TurnPoint;
        return;
    }
    Place const here{false, index, index + 1, key};
    double const distance = point.Distance(&*vertex);
    if (distance < kNearVertex) {
        best = distance;
        place = here;
        return;
    }
    auto next = std::next(vertex);
    if (next == end)
        return;
    // An equal distance does not return here, so of two equally near segments the later one is
    // kept.
    double const toLine = distancePoint2Line(&point, &*vertex, &*next);
    if (toLine > best)
        return;
    // The segment must be longer than the point's distance to either of its ends, which keeps out
    // points lying past an end or far to the side. For the segment (0,0)-(10,0) the point (5,3) is
    // 5.83 from both ends and passes; (12,1) is 12.04 from the first end and fails.
    double const length = vertex->Distance(&*next);
    if (length > distance && length > point.Distance(&*next)) {
        best = toLine;
        place = here;
    }
}

void ConvertMath::handleOverSewline(PolylineMap& outline, PolylineMap& sewing, PolylineMap& internal, Line& mirror)
{
    Bounds outer;
    if (outline.empty() || !boundsOf(outline.begin()->second.vertices, outer))
        return;
    bool const withMirror = mirror.number > 0;
    bool found = false;
    int bestKey = -1;
    Bounds best;
    for (auto line = sewing.begin(); line != sewing.end();) {
        Bounds bounds;
        if (!boundsOf(line->second.vertices, bounds)) {
            ++line;
            continue;
        }
        if (!withMirror && !isPolylineClosed(line->second)) {
            // Moving it leaves the others as they were, so the walk goes on after it. A walk
            // begun again from the first would end with the same best: a candidate seen
            // again can only replace the best when their rectangles are equal.
            if (outer.holds(bounds)) {
                ++line;
            } else {
                add2PolylineMap(internal, line->second);
                line = sewing.erase(line);
            }
            continue;
        }
        // A candidate replaces the best when its rectangle encloses the best one, so among nested
        // lines the outermost wins; lines that merely overlap leave the earlier best in place.
        if (!found || bounds.holds(best)) {
            found = true;
            bestKey = line->first;
            best = bounds;
        }
        ++line;
    }
    if (!found)
        return;
    // A sew line around the outline swaps roles with it. One that crosses the outline's rectangle
    // becomes an internal line, and one inside it or with an equal rectangle stays a sew line.
    if (best.holds(outer) && !(best == outer)) {
        G_ReverseBorderSew(outline, sewing, bestKey, mirror);
    } else if (best.reachesBeyond(outer)) {
        add2PolylineMap(internal, sewing[bestKey]);
        sewing.erase(bestKey);
    }
    // After a swap bestKey holds the former outline, which must stay. If the best line was moved
    // out, the key matches nothing and all closed lines left go to the internal ones.
    if (sewing.size() >= 2)
        moveSew2Internal(sewing, internal, bestKey);
}

void ConvertMath::moveSew2Internal(PolylineMap& sewing, PolylineMap& internal, int keepKey)
{
    // Closedness does not depend on the map, so one walk in key order finds what repeated
    // scans from the start would.
    for (auto line = sewing.begin(); line != sewing.end();) {
        if (line->first != keepKey && isPolylineClosed(line->second)) {
            add2PolylineMap(internal, line->second);
            line = sewing.erase(line);
        } else {
            ++line;
        }
    }
}

void ConvertMath::add2PolylineMap(PolylineMap& map, Polyline& polyline)
{
    // Counts down to a free key, so nothing in the map is overwritten: with 3 and 2 taken, a line
    // numbered 3 is stored under 1. Its own `number` is not changed and may then differ from the
    // key.
    int key = polyline.number;
    while (map.count(key))
        --key;
    map[key] = polyline;
}

void G_ReverseBorderSew(PolylineMap& outline, PolylineMap& sewing, int key, Line& mirror)
{
    auto target = sewing.find(key);
    if (target == sewing.end() || outline.empty())
        return;
    if (mirror.number > 0) {
        Point& s = mirror.start;
        Point& e = mirror.end;
        bool const vertical = std::fabs(s.x - e.x) <= kSamePosition;
        double const slope = vertical ? 0.0 : (s.y - e.y) / (s.x - e.x);
        Point best, second;
        double bestMeasure = 100000.0;
        double secondMeasure = 1000000.0;
        // Looks for the two vertices nearest to the mirror line, measured by x distance for a
        // vertical line and otherwise by how far the slope from the start to the vertex differs
        // from the line's slope.
        for (Point const& vertex : target->second.vertices) {
            double const measure = vertical ? std::fabs(s.x - vertex.x)
                                            : std::fabs((s.y - vertex.y) / (s.x - vertex.x) - slope);
            if (measure < bestMeasure) {
                // The old best moves down to second. Measures 5, 2, 3 make 5 the best, then 2 the
                // best with 5 second, then 3 second.
                if (secondMeasure > bestMeasure) {
                    second = best;
                    secondMeasure = bestMeasure;
                }
                best = vertex;
                bestMeasure = measure;
            } else if (measure < secondMeasure) {
                second = vertex;
                secondMeasure = measure;
            }
        }
        // The positions are compared along y for a vertical line and along x otherwise. From start
        // 0 to end 10, a best at 12 gives (-10)*(-2) = 20 and becomes the new end; a best at -2
        // gives -120 and becomes the new start.
        double const sc = vertical ? s.y : s.x;
        double const ec = vertical ? e.y : e.x;
        double const pc = vertical ? best.y : best.x;
        Point const newStart = (sc - ec) * (ec - pc) >= 0.0 ? second : best;
        Point const newEnd = (sc - ec) * (ec - pc) >= 0.0 ? best : second;
        movePosition(s, newStart);
        movePosition(e, newEnd);
    }
    // The former line is copied first because the next assignment overwrites it. Afterwards the
    // outline map holds this one line under key 0, and the old first outline sits under the sew
    // line's key.
    Polyline const former = target->second;
    target->second = outline.begin()->second;
    outline.clear();
    outline[0] = former;
}

void G_DeleteOverLineInSewAndOutline(PolylineMap const& outline, PolylineMap& sewing)
{
    VertexList const noOutline;
    VertexList const& first = outline.empty() ? noOutline : outline.begin()->second.vertices;
    for (auto line = sewing.begin(); line != sewing.end();) {
        VertexList const& vertices = line->second.vertices;
        // A line of fewer than two vertices is dropped here as well, whether or not there is an
        // outline.
        if (vertices.size() < 2 || repeatsOutline(vertices, first))
            line = sewing.erase(line);
        else
            ++line;
    }
}

} // namespace Converter
} // namespace QorSystem
