/*
 * Joins polylines read from a drawing into chains, grades the base size of a piece against its
 * other sizes, and builds pieces in a document from the finished records. For grading,
 * setPointOffset shifts each size over the base by its grade reference line, matchLines finds
 * points that correspond across the sizes, and setPtOffset writes one offset per size into the
 * base vertices. The SizeLine entries passed between these steps are borrowed pointers, so the
 * polylines behind them must outlive the step that reads them. addPieces moves the lines out of
 * its records, which makes it the last step for a record.
 */
#include "PattDXFMaths.h"
#include "PieceLayout.h"

#include "GradedDXFImport.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorCore/InfoBox.h>
#include <QorCore/Logger.h>
#include <QorImpExp/RuleTable.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/PieceEditor.h>
#include <Shapebase/PiecePat.h>

#include <QTextCodec>

#include <algorithm>
#include <cmath>
#include <limits>
#include <set>
#include <tuple>
#include <unordered_map>

namespace QorSystem {
namespace Import {

namespace {

const unsigned kProgressField = 0x80000;

void setProgress(double percent)
{
    // The cast drops the fraction, so 12.75 is shown as 12.
    GetInfoBox()->setIntValue(kProgressField, int(percent));
}

// A point that keeps only its new position, and whether it was a vertex of the drawn
// polyline, by which the sizes of a validated line are matched.
void movePlain(Point& point, double dx, double dy)
{
    // Starting from a fresh Point drops the original's type, rule number and grading. The shift is
    // subtracted because a Move holds the piece's place minus the base's: a piece starting at x =
    // 12 against a base at 10 has dx = 2, and its vertex at 15 lands on 13.
    Point moved;
    moved.notchAngle = 0.0;
    moved.x = point.x - dx;
    moved.y = point.y - dy;
    moved.drawnVertex = point.drawnVertex;
    point = moved;
}

// A size's line with its vertices, unpacked when packed.
Polyline wholeLine(SizeLine const& line)
{
    // Copying the whole Polyline keeps its number, layer and flags; the packed form supplies
    // nothing but vertices.
    Polyline whole = *line.line;
    if (line.packed)
        whole.vertices = line.packed->unpacked();
    return whole;
}

// The per-size lines of one line: the lines themselves when their counts agree, else the
// marked points, else the drawn vertices, else the key points (those kept in `matched`).
bool matchLines(std::vector<SizeLine> const& lines, Polyline const& reference, std::vector<Polyline>& matched,
                std::vector<SizeLine>& perSize)
{
    bool const samePointSize = std::all_of(lines.begin(), lines.end(), [&](SizeLine const& line) {
        return line.size() == reference.vertices.size();
    });
    if (samePointSize) {
        // The entries still point at the caller's lines, so those must live until setPtOffset has
        // read perSize.
        perSize = lines;
        return true;
    }
    std::vector<Polyline> copies;
    copies.reserve(lines.size());
    for (SizeLine const& line : lines)
        copies.push_back(wholeLine(line));
    matched.clear();
    // The strictest match is tried first. G_GetMarkPoint appends to `matched` and may leave part
    // of a result behind when it fails, which the other two clear before they start.
    bool const found = G_GetMarkPoint(copies, matched) || G_GetDrawnVertices(copies, matched)
                       || G_GetKeyPoint(copies, matched);
    // From here on perSize points into `matched`, which must not change until perSize has been
    // read.
    perSize.clear();
    for (Polyline const& line : matched)
        perSize.push_back(SizeLine{&line, nullptr});
    return found;
}

// How far a size piece is moved back over the base size.
struct Move
{
    double dx = 0.0;
    double dy = 0.0;
    // Shifts of up to 1e-12 count as none, which lets SizeLines::add use the piece's own line
    // instead of a copy with its types stripped.
    bool moved() const { return std::fabs(dx) > 1e-12 || std::fabs(dy) > 1e-12; }
};

// The lines of one key of every size piece as grading sees them: each piece's own line,
// or a copy when the piece is moved over the base size (its points made plain) or when the
// line is to be closed on its first point.
class SizeLines
{
public:
    // The moves are kept by reference and indexed by piece: the vector must outlive this object
    // and hold an entry for each piece added.
    explicit SizeLines(std::vector<Move> const& moves) : m_moves(moves) {}

    // Calls must come in piece order, because setPtOffset pairs the n-th line with the n-th piece.
    // A missing line is filed as an empty one to keep that pairing intact.
    void add(std::size_t piece, Polyline const* line, PackedLine const* packed, bool closeCurve)
    {
        static Polyline const none;
        if (!line) {
            line = &none;
            packed = nullptr;
        }
        SizeLine const sizeLine{line, packed};
        Move const& move = m_moves[piece];
        bool const moved = move.moved();
        // A packed line answers from its packed form. An empty line counts as ending in a plain
        // point, so it is not closed.
        int const lastType = packed ? packed->lastType()
                                    : line->vertices.empty() ? int(Point::PlainPoint) : line->vertices.back().type;
        // A line ending on a curve point lacks its closing vertex, so the first one is repeated:
        // A, B, C becomes A, B, C, A. setPointOffset does the same to the base line, which keeps
        // the vertex counts comparable.
        bool const closed = closeCurve && !moved && sizeLine.size() > 0 && lastType == Point::CurvePoint;
        if (!moved && !closed) {
            m_lines.push_back(sizeLine);
            return;
        }
        m_copies.push_back(wholeLine(sizeLine));
        Polyline& copy = m_copies.back();
        for (Point& point : copy.vertices)
            if (moved)
                movePlain(point, move.dx, move.dy);
        if (closed)
            copy.vertices.push_back(copy.vertices.front());
        m_lines.push_back(SizeLine{&copy, nullptr});
    }

    std::vector<SizeLine> const& lines() const { return m_lines; }

private:
    std::vector<Move> const& m_moves;
    std::vector<SizeLine> m_lines;
    // A list, because m_lines holds the addresses of these copies; a vector would move them as it
    // grew and leave those pointers dangling.
    std::list<Polyline> m_copies;
};

// The angle at p between the directions to its neighbours, 0 to 180 degrees; 0 when p
// coincides with a neighbour.
double openingAngle(Point const& previous, Point const& p, Point const& next)
{
    double ax = previous.x - p.x, ay = previous.y - p.y;
    double bx = next.x - p.x, by = next.y - p.y;
    double la = std::sqrt(ax * ax + ay * ay), lb = std::sqrt(bx * bx + by * by);
    if (la == 0.0 || lb == 0.0)
        return 0.0;
    // Rounding can push the quotient just past 1 or -1 for points in a straight line, and acos
    // would then return NaN.
    double cosine = std::max(-1.0, std::min(1.0, (ax * bx + ay * by) / (la * lb)));
    return std::acos(cosine) * 180.0 / M_PI;
}

// A run of vertices without a sharp corner inside it. It begins with the corner that opened it, or
// with the first vertex of the line.
typedef std::vector<Point> Stretch;

// Splits a line at its corners, each vertex landing in exactly one stretch: A, corner B, C gives
// {A} and {B, C}. The first and last vertices are not tested, even on a closed line, so they open
// no stretch of their own as corners.
std::vector<Stretch> stretches(Polyline const& line)
{
    std::vector<Point> points(line.vertices.begin(), line.vertices.end());
    std::vector<Stretch> result;
    if (points.empty())
        return result;
    Stretch current(1, points.front());
    for (std::size_t i = 1; i + 1 < points.size(); ++i) {
        // An opening below 150 degrees is a corner: at 90 the difference is 90, above 30, and a
        // new stretch starts, while at 160 it is 20 and the vertex stays in the current one. A
        // vertex lying on a neighbour has an opening of 0 and therefore splits the line too.
        if (std::fabs(180.0 - openingAngle(points[i - 1], points[i], points[i + 1])) > 30.0) {
            result.push_back(current);
            current.assign(1, points[i]);
        } else {
            current.push_back(points[i]);
        }
    }
    // A line of one vertex already has it in `current`; adding back() would double it.
    if (points.size() > 1)
        current.push_back(points.back());
    result.push_back(current);
    return result;
}

// Distance along the stretch from its first vertex to each vertex, so the list starts at 0 and
// does not decrease. The edge leading from the previous stretch to this one is not counted.
std::vector<double> arcLengths(Stretch const& stretch)
{
    std::vector<double> lengths;
    double length = 0.0;
    for (std::size_t i = 0; i < stretch.size(); ++i) {
        if (i > 0)
            length += std::sqrt(ImpExpMaths::squareDistancePoint(stretch[i - 1], stretch[i]));
        lengths.push_back(length);
    }
    return lengths;
}

// The key points of one stretch index across the sizes; false when they cannot be matched.
bool keyPointsOfStretch(std::vector<Stretch> const& sizes, std::vector<Stretch>& keys)
{
    keys.assign(sizes.size(), Stretch());
    // With equal counts the vertices are taken to correspond by index, whatever their spacing.
    bool sameCount = std::all_of(sizes.begin(), sizes.end(),
                                 [&sizes](Stretch const& s) { return s.size() == sizes.front().size(); });
    if (sameCount) {
        keys = sizes;
        return true;
    }
    std::vector<std::vector<double>> arcs, relative;
    for (Stretch const& stretch : sizes) {
        arcs.push_back(arcLengths(stretch));
        std::vector<double> positions;
        double total = arcs.back().empty() ? 0.0 : arcs.back().back();
        // Dividing by the total makes sizes comparable: a vertex at 5 of 10 and one at 6 of 12
        // both get position 0.5.
        for (double arc : arcs.back())
            positions.push_back(arc / total);
        relative.push_back(positions);
    }

    // Each row is one key point, given as its arc length in each size. The first size supplies the
    // candidates, and the other sizes answer with their nearest vertex.
    std::vector<std::vector<double>> rows;
    double previous = 0.0;
    std::size_t last = arcs[0].size() - 1;
    for (std::size_t k = 0; k < arcs[0].size(); ++k) {
        double v = arcs[0][k];
        // Candidates closer than 3.0 to the last one tried are passed over, except the two ends.
        // Arc lengths 0, 1, 4, 5, 9 leave 0, 4 and 9: 1 is too near 0, 5 is too near 4, and 9 is
        // the last.
        if (k != 0 && k != last && v - previous < 3.0)
            continue;
        std::vector<double> row(1, v);
        double r = relative[0][k];
        for (std::size_t j = 1; j < sizes.size(); ++j) {
            double best = 100.0;
            int found = -1;
            for (std::size_t m = 0; m < relative[j].size(); ++m) {
                double difference = std::fabs(relative[j][m] - r);
                // The starting value of 100 exceeds the difference of two positions between 0 and
                // 1. The second test lets the last of several vertices that match r within 1e-12
                // win.
                if (difference < best || difference <= 1e-12) {
                    best = difference;
                    found = int(m);
                }
            }
            // A stretch of a single vertex has length 0, so its position is 0/0, a NaN that fails
            // both comparisons. Nothing is found then, and the incomplete row is dropped below.
            if (found < 0)
                break;
            row.push_back(arcs[j][std::size_t(found)]);
            // The next size is compared with the vertex just found, not with the first size. If
            // 0.50 found 0.48 here, the size after it is searched around 0.48, which follows a
            // shift that grows from size to size.
            r = relative[j][std::size_t(found)];
        }
        if (row.size() == sizes.size())
            rows.push_back(row);
        previous = v;
    }
    if (rows.empty())
        return false;

    for (std::size_t j = 0; j < sizes.size(); ++j) {
        std::set<double> column;
        for (std::vector<double> const& row : rows)
            column.insert(row[j]);
        for (std::size_t m = 0; m < sizes[j].size(); ++m) {
            // Exact lookup of a double works here because the row values were copied from these
            // same arc lengths, not computed again.
            if (column.count(arcs[j][m]))
                keys[j].push_back(sizes[j][m]);
            else
                LogLine(LogLevel3) << "Key point left out at arc length" << arcs[j][m];
        }
        // Two rows that chose the same vertex collapse into one entry of the set, so this size
        // ends up with fewer keys than the first. The stretch is then given up, since the points
        // would no longer pair by index.
        if (keys[j].size() != keys[0].size())
            return false;
    }
    return true;
}

// An empty contour counts as open here, whereas isClosedLine treats an empty polyline as closed. A
// single point counts as closed, being both first and last.
bool isClosedContour(QorContourPtr const& contour)
{
    std::vector<QorPointPtr> const& points = contour->points();
    if (points.empty())
        return false;
    Point first, last;
    first.x = points.front()->x();
    first.y = points.front()->y();
    last.x = points.back()->x();
    last.y = points.back()->y();
    return isSamePos(first, last, 1e-6);
}

// Takes over the position and the per-size offsets in their order; the type becomes plain, and the
// rule number is left behind.
QorPointPtr gradedPoint(Point const& point)
{
    QorPointPtr created(new QorPoint(point.x, point.y, QorPoint::PlainPoint));
    created->grading.assign(point.grading.begin(), point.grading.end());
    return created;
}

// A vertex whose turn and edges are small enough for it to lie on a curve.
bool isGentleTurn(Point const& vertex, Point const& previous, Point const& next, double maxLength)
{
    InfoPoint const info(&vertex, &previous, &next);
    double const longer = std::max(info.l1, info.l2);
    double const shorter = std::min(info.l1, info.l2);
    // With maxLength 3.0, edges of 2.0 and 0.5 pass at a ratio of 4, while edges of 2.0 and 0.25
    // fail at a ratio of 8, however small the turn. An edge of length 0 fails as well, since the
    // quotient is infinite or NaN.
    return maxLength > longer && 20.0 > std::fabs(info.angle) && 5.0 > longer / shorter;
}

} // namespace

// Marks plain vertices as curve points where the line bends gently; the first and last vertices
// are left as they are. If asked, it also collects pointers to curve points among the vertices
// before the last, and leaves that list empty when two or more of those vertices are of another
// type. The pointers lead into `polyline` and are valid as long as its vertices are.
void G_ChangePointType(Polyline& polyline, double maxLength, std::vector<Point*>* curvePoints)
{
    VertexList& vertices = polyline.vertices;
    if (curvePoints)
        curvePoints->clear();
    if (vertices.size() < 3)
        return;
    // Counts the vertices that are not curve points. The first is tolerated; the second empties
    // the list and stops further gathering.
    int others = 0;
    auto gather = [curvePoints, &others](Point& vertex) {
        if (!curvePoints || others > 1)
            return;
        if (vertex.type == Point::CurvePoint)
            curvePoints->push_back(&vertex);
        else if (++others > 1)
            curvePoints->clear();
    };
    if (curvePoints)
        curvePoints->reserve(vertices.size());
    // One walk: a vertex is judged by its neighbours' types as read, before any is marked.
    auto previous = vertices.begin();
    auto vertex = std::next(previous);
    bool previousPlain = previous->type == Point::PlainPoint;
    gather(*previous);
    for (auto next = std::next(vertex); next != vertices.end(); previous = vertex, vertex = next++) {
        bool const vertexPlain = vertex->type == Point::PlainPoint;
        // A vertex whose two neighbours coincide is the tip of a stroke that runs out and back, so
        // it stays plain.
        bool const marked = previousPlain && vertexPlain && next->type == Point::PlainPoint &&
                            !isSamePos(*previous, *next, 1e-12) && isGentleTurn(*vertex, *previous, *next, maxLength);
        // The type is remembered as it was before marking. Reading previous->type in the next step
        // would see the fresh mark, and in a smooth run v1, v2, v3 the vertex v2 would be refused.
        previousPlain = vertexPlain;
        if (marked)
            vertex->type = Point::CurvePoint;
        gather(*vertex);
    }
}

// Compares vertex counts, not positions; an empty list of lines gives true.
bool G_SamePointSize(std::vector<Polyline> const& lines, Polyline const& reference)
{
    for (Polyline const& line : lines)
        if (line.vertices.size() != reference.vertices.size())
            return false;
    return true;
}

// Keeps the vertices that are not curve points, provided each size has the same number of them.
// Results are appended, so the caller must pass an empty `result`, and a false return can leave
// the marks of the first lines in it.
bool G_GetMarkPoint(std::vector<Polyline> const& lines, std::vector<Polyline>& result)
{
    std::size_t firstCount = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Polyline marks;
        for (Point const& point : lines[i].vertices)
            if (point.type != Point::CurvePoint)
                marks.vertices.push_back(point);
        if (i == 0)
            firstCount = marks.vertices.size();
        else if (marks.vertices.size() != firstCount)
            return false;
        result.push_back(marks);
    }
    return true;
}

// Matches sizes by the vertices flagged as drawn, which qualityValidationCurve sets and movePlain
// carries over to shifted copies. A size without such a vertex, or with a different number of
// them, fails the match and leaves `result` empty.
bool G_GetDrawnVertices(std::vector<Polyline> const& lines, std::vector<Polyline>& result)
{
    result.clear();
    for (Polyline const& line : lines) {
        Polyline drawn;
        for (Point const& point : line.vertices)
            if (point.drawnVertex)
                drawn.vertices.push_back(point);
        if (drawn.vertices.empty() || (!result.empty() && drawn.vertices.size() != result.front().vertices.size())) {
            result.clear();
            return false;
        }
        result.push_back(drawn);
    }
    return !result.empty();
}

// The loosest match: lines are cut at their corners, and the n-th stretches of the sizes are
// matched with one another. It needs the same number of corners in each size and fills `result`
// only on success.
bool G_GetKeyPoint(std::vector<Polyline> const& lines, std::vector<Polyline>& result)
{
    result.clear();
    if (lines.empty())
        return false;
    std::vector<std::vector<Stretch>> all;
    for (Polyline const& line : lines) {
        all.push_back(stretches(line));
        if (all.back().size() != all.front().size())
            return false;
    }
    std::vector<Stretch> keyPoints(lines.size());
    for (std::size_t s = 0; s < all.front().size(); ++s) {
        std::vector<Stretch> sizes;
        for (std::vector<Stretch> const& line : all)
            sizes.push_back(line[s]);
        std::vector<Stretch> keys;
        if (!keyPointsOfStretch(sizes, keys))
            return false;
        // Stretches are handled in line order, so appending keeps each size's key points in the
        // order of its vertices.
        for (std::size_t j = 0; j < keys.size(); ++j)
            keyPoints[j].insert(keyPoints[j].end(), keys[j].begin(), keys[j].end());
    }
    for (Stretch const& keys : keyPoints)
        if (keys.size() != keyPoints.front().size())
            return false;
    for (Stretch const& keys : keyPoints) {
        Polyline line;
        line.vertices.assign(keys.begin(), keys.end());
        result.push_back(line);
    }
    return true;
}

// Replaces a polyline by a finer curve that runs between the same two ends and passes through its
// vertices. Start is compared with start and end with end, so an open polyline drawn the other way
// round is passed over. Without a match, both arguments stay unchanged.
void PattDXFMaths::optimizeCurve(Polyline& curve, std::map<int, Polyline>& lines)
{
    if (curve.vertices.empty())
        return;
    for (auto entry = lines.begin(); entry != lines.end(); ++entry) {
        Polyline const& coarse = entry->second;
        if (coarse.vertices.empty() || !isSamePos(curve.vertices.front(), coarse.vertices.front(), 1e-5)
            || !isSamePos(curve.vertices.back(), coarse.vertices.back(), 1e-5))
            continue;
        // A curve coarser than the polyline would lose the vertices it misses.
        Polyline refined = curve;
        // Validation changes its second argument even when it fails, hence the copy. A failure
        // ends the search; later polylines with the same ends are not tried.
        if (!qualityValidationCurve(coarse, refined, 1e-5))
            return;
        curve = refined;
        // The curve has just taken over the polyline's number, which may be the very key of this
        // entry. Erasing after storing would then remove the new curve.
        lines.erase(entry);
        lines[curve.number] = curve;
        return;
    }
}

// Walks the curve once and advances through the reference at each coinciding vertex, so the
// reference vertices must appear on the curve in the same order. For reference A, C and curve A,
// B, C, B becomes a curve point and the result is true. For reference A, X, C with X off the
// curve, the walk waits at X, C is not matched, and the result is false.
bool PattDXFMaths::qualityValidationCurve(Polyline reference, Polyline& curve, double tolerance)
{
    // A notch that marks the curve itself stays a notch.
    auto cursor = reference.vertices.begin();
    for (Point& point : curve.vertices) {
        if (cursor != reference.vertices.end() && isSamePos(point, *cursor, tolerance)) {
            // Saved first, because the next assignment overwrites the vertex together with its
            // notch.
            Point const own = point;
            point = *cursor;
            point.drawnVertex = true;
            if (own.type == Point::Notch && point.type != Point::Notch)
                copyNotch(point, own);
            ++cursor;
        } else if (point.type != Point::Notch) {
            point.type = Point::CurvePoint;
        }
    }
    curve.layer = reference.layer;
    curve.number = reference.number;
    curve.flags = reference.flags;
    return cursor == reference.vertices.end();
}

namespace {

// Within this squared distance (cm²) a polyline's end joins a chain's end.
const double kJoinReach2 = 0.001;

// A line of no vertices or one counts as closed too. Whatever fails this test therefore has at
// least two vertices, and the joining code may use front() and back() on it.
bool isClosedLine(Polyline const& line)
{
    return line.vertices.empty() || isSamePos(line.vertices.front(), line.vertices.back(), 1e-12);
}

// Appends the polyline to the chain, reversed unless `forward`: on the chain's end point
// the junction takes the next polyline's notch or curve point, but a notch that ends the
// chain stays a notch; the junction keeps the higher rule number.
void joinToChain(Polyline& chain, Polyline const& next, bool forward)
{
    // Reversal works on a copy, so `next` keeps its drawn direction.
    VertexList points = next.vertices;
    if (!forward)
        points.reverse();
    Point& end = chain.vertices.back();
    Point const& first = points.front();
    // Read before `end` may be overwritten by `first`, which would bring its own rule number: 7
    // meeting 3 must leave 7.
    int rule = std::max(end.tag, first.tag);
    // On a shared position the first vertex of `next` is skipped, so the junction appears once.
    // Ends that are merely within reach are both kept, with the short gap between them.
    if (isSamePos(end, first, 1e-12)) {
        if (first.type == Point::Notch || (first.type == Point::CurvePoint && end.type != Point::Notch))
            end = first;
        chain.vertices.insert(chain.vertices.end(), std::next(points.begin()), points.end());
    } else {
        chain.vertices.insert(chain.vertices.end(), points.begin(), points.end());
    }
    // `end` still refers to the junction although vertices were appended behind it. This needs a
    // container that does not move its elements on insertion.
    end.tag = rule;
}

} // namespace

// Builds a single chain, starting from the polyline with the lowest key, and returns it as the
// sole element. Polylines that did not join stay in `lines`. The chain grows at its end, not at
// its start, and stops once it closes.
std::vector<Polyline> PattDXFMaths::sortPolyline(std::map<int, Polyline>& lines)
{
    std::vector<Polyline> result;
    if (lines.empty())
        return result;
    Polyline chain = lines.begin()->second;
    lines.erase(lines.begin());
    auto candidate = lines.begin();
    while (candidate != lines.end()) {
        if (isClosedLine(chain))
            break;
        Polyline const& next = candidate->second;
        if (isClosedLine(next) || isOverLine(next, chain)) {
            ++candidate;
            continue;
        }
        Point const& end = chain.vertices.back();
        // The limit is a squared distance: ends 0.03 apart give 0.0009 and join, ends 0.04 apart
        // give 0.0016 and do not. The start of `next` is preferred, and its end is tried when the
        // start is out of reach.
        bool forward = squareDistancePoint(end, next.vertices.front()) < kJoinReach2;
        if (!forward && !(squareDistancePoint(end, next.vertices.back()) < kJoinReach2)) {
            ++candidate;
            continue;
        }
        joinToChain(chain, next, forward);
        lines.erase(candidate);
        // The search begins again at the lowest key, because a polyline passed over before may
        // touch the chain's new end.
        candidate = lines.begin();
    }
    result.push_back(chain);
    return result;
}

// Stores each line's vertices in packed form under the same map and key as in the piece, replacing
// what `packed` held there. setPointOffset looks them up by those keys.
void packLines(PattDxfPiece& piece, PackedPieceLines& packed)
{
    for (auto& entry : piece.boundary)
        packed.boundary[entry.first] = PackedLine(entry.second.vertices);
    for (auto& entry : piece.sewLines)
        packed.sewLines[entry.first] = PackedLine(entry.second.vertices);
    for (auto& entry : piece.internalLines)
        packed.internalLines[entry.first] = PackedLine(entry.second.vertices);
}

// Restores vertices alone: number, layer and flags of an existing line stay, and a key the piece
// lacks gets a new line.
void unpackLines(PattDxfPiece& piece, PackedPieceLines const& packed)
{
    for (auto const& entry : packed.boundary)
        piece.boundary[entry.first].vertices = entry.second.unpacked();
    for (auto const& entry : packed.sewLines)
        piece.sewLines[entry.first].vertices = entry.second.unpacked();
    for (auto const& entry : packed.internalLines)
        piece.internalLines[entry.first].vertices = entry.second.unpacked();
}

// Floor, not truncation, keeps the cells equally wide around zero: with cells of 0.063, the
// coordinates -0.05 and 0.05 fall into cells -1 and 0, where truncation would put both into 0.
long long gridCell(double coordinate, double cellSize)
{
    double const cell = std::floor(coordinate / cellSize);
    // Converting a double beyond the range of long long is undefined, so the cell is clamped
    // first. The limit of 1e18 also leaves room for the neighbouring cells at one more or one
    // less.
    return static_cast<long long>(std::max(-1e18, std::min(1e18, cell)));
}

namespace {

// The first element of the sorted range [first, last) not less than `value`, searched
// outwards from `hint` in growing steps: few steps, over nearby memory, when the answer lies
// near the hint.
template <typename It, typename T>
It lowerBoundNear(It first, It last, It hint, T const& value)
{
    // Going forwards, the probes lie 1, 3, 7 and 15 elements past the hint; going backwards they
    // lie 1, 3 and 7 before it. A binary search then finishes inside the last gap.
    std::ptrdiff_t step = 1;
    if (hint != last && *hint < value) {
        // Every element before `low` is less than the value.
        It low = std::next(hint);
        while (last - low > step - 1) {
            It const probe = low + (step - 1);
            // Elements before `low` are less than the value and `probe` is not, so the answer lies
            // between them. If no element before it qualifies, lower_bound returns its end, which
            // is `probe` itself.
            if (!(*probe < value))
                return std::lower_bound(low, probe, value);
            low = std::next(probe);
            step *= 2;
        }
        return std::lower_bound(low, last, value);
    }
    // The answer is at `high` or before it.
    It high = hint;
    while (high - first >= step) {
        It const probe = high - step;
        if (*probe < value)
            return std::lower_bound(std::next(probe), high, value);
        high = probe;
        step *= 2;
    }
    return std::lower_bound(first, high, value);
}

} // namespace

// Joins the polylines of the map into chains by the same rules as sortPolyline, but finds partners
// through a sorted grid of line ends instead of rescanning the map. Chains come out in the key
// order of the polylines that start them, and `lines` is left empty.
std::vector<Polyline> PattDXFMaths::chainPolylines(std::map<int, Polyline>& lines)
{
    // Cells twice the reach wide: an end within reach lies in one of the nine cells about it.
    double const cell = 2.0 * std::sqrt(kJoinReach2);
    // With cells about 0.063 wide, an end at x = 0.10 lies in cell 1 and one at 0.13 in cell 2,
    // although they are within reach. That is why neighbouring cells are searched as well.
    auto cellOf = [cell](Point const& point) {
        return std::make_pair(gridCell(point.x, cell), gridCell(point.y, cell));
    };
    std::vector<Polyline> chains;
    if (lines.size() == 1) { // its own chain
        chains.push_back(std::move(lines.begin()->second));
        lines.clear();
        return chains;
    }
    // The polylines in key order, by their place in it; the map's end for those chained.
    std::vector<std::map<int, Polyline>::iterator> byPlace;
    byPlace.reserve(lines.size());
    for (auto entry = lines.begin(); entry != lines.end(); ++entry)
        byPlace.push_back(entry);
    // The places of the open polylines by the cells of their ends, sorted by row, column and
    // place: the cells about an end are three short runs of one array, searched from where
    // the last look-up found them, since the lines are chained in the order they were drawn.
    // A closed polyline never joins.
    struct End
    {
        long long row, column;
        std::size_t place;
        bool operator<(End const& other) const
        {
            return std::tie(row, column, place) < std::tie(other.row, other.column, other.place);
        }
    };
    std::vector<End> ends;
    ends.reserve(2 * byPlace.size());
    for (std::size_t place = 0; place < byPlace.size(); ++place) {
        Polyline const& line = byPlace[place]->second;
        if (isClosedLine(line))
            continue;
        auto front = cellOf(line.vertices.front());
        auto back = cellOf(line.vertices.back());
        // The row is the y cell and the column the x cell, the reverse of the pair that cellOf
        // returns. A line with both ends in one cell is filed once, since either entry leads to a
        // check of both ends.
        ends.push_back(End{front.second, front.first, place});
        if (back != front)
            ends.push_back(End{back.second, back.first, place});
    }
    std::sort(ends.begin(), ends.end());
    auto hint = ends.begin();
    chains.reserve(byPlace.size());
    for (std::size_t first = 0; first < byPlace.size(); ++first) {
        if (byPlace[first] == lines.end())
            continue;
        Polyline chain = std::move(byPlace[first]->second);
        // The polyline stays filed in `ends`, so it has to be marked as taken before the search;
        // otherwise the chain would meet its own moved-out entry.
        byPlace[first] = lines.end();
        while (!isClosedLine(chain)) {
            // The polyline first in key order that may join, as the scan in key order finds it.
            Point const& end = chain.vertices.back();
            auto const at = cellOf(end);
            std::size_t best = byPlace.size();
            bool bestForward = false;
            for (long long dy = -1; dy <= 1; ++dy) {
                // Place 0 sorts before the other places, so the search lands on the first end
                // filed in the column to the left, or on what follows it.
                End const from{at.second + dy, at.first - 1, 0};
                auto cell = lowerBoundNear(ends.begin(), ends.end(), hint, from);
                if (dy == -1)
                    hint = cell;
                // One run covers three columns of this row. Leaving the row or passing the
                // right-hand column ends it, because the array is sorted by row and then column.
                for (; cell != ends.end() && cell->row == from.row && cell->column <= at.first + 1; ++cell) {
                    std::size_t const place = cell->place;
                    if (place >= best || byPlace[place] == lines.end()) // a later one, or already chained
                        continue;
                    Polyline const& next = byPlace[place]->second;
                    bool forward = squareDistancePoint(end, next.vertices.front()) < kJoinReach2;
                    if (!forward && !(squareDistancePoint(end, next.vertices.back()) < kJoinReach2))
                        continue;
                    if (isOverLine(next, chain))
                        continue;
                    // Cells are not visited in key order, so the search goes on after a hit; a hit
                    // in a later cell replaces this one if its place is lower.
                    best = place;
                    bestForward = forward;
                }
            }
            if (best == byPlace.size())
                break;
            joinToChain(chain, byPlace[best]->second, bestForward);
            byPlace[best] = lines.end();
        }
        chains.push_back(std::move(chain));
    }
    // The map keeps its entries until now, so the iterators in byPlace stay valid through the
    // whole loop.
    lines.clear();
    return chains;
}

// Appends copies of the vertices of each piece's outline, sew lines and internal lines, in that
// order, to importPoints, which addPieces draws when `points` is set. Calling it twice adds them
// twice.
void PattDXFMaths::setPieceTemPoint(std::vector<PattDxfPiece>& pieces)
{
    for (PattDxfPiece& piece : pieces)
        for (std::map<int, Polyline> const* lines : {&piece.boundary, &piece.sewLines, &piece.internalLines})
            for (auto const& line : *lines)
                piece.importPoints.insert(piece.importPoints.end(), line.second.vertices.begin(),
                                          line.second.vertices.end());
}

// Works in two passes. The first reads the sizes' lines side by side and records, for each
// position, the base point and the offset of each size from it. The second walks the base line,
// gives those offsets to the vertices at the recorded points, and interpolates the vertices
// between them. `sizeLines` must be in the order of `pieces`.
bool PattDXFMaths::setPtOffset(std::vector<PattDxfPiece> const& pieces, std::vector<SizeLine> const& sizeLines,
                               std::string const& baseSize, std::vector<std::string> const& sizes,
                               Polyline& baseLine) const
{
    if (sizeLines.empty() || baseLine.vertices.empty())
        return false;
    std::size_t const positions = sizeLines.front().size();
    if (positions == 0)
        return false;

    struct Position
    {
        Point base;
        PointGrading vectors;
    };
    // Each piece's place in the size list, looked up once; -1 for a size the list lacks.
    std::unordered_map<std::string, int> places;
    // Running backwards lets the lowest index win when a size name is listed twice.
    for (int index = int(sizes.size()) - 1; index >= 0; --index)
        places[sizes[std::size_t(index)]] = index;
    std::size_t const lines = std::min(pieces.size(), sizeLines.size());
    // Each size's line read position by position: its vertices, or its packed vertices
    // read one by one into `current`.
    struct Cursor
    {
        std::size_t left;
        VertexList::const_iterator next;
        PackedLine::Reader reader;
        Point current;
    };
    std::vector<int> placeOf;
    std::vector<Cursor> cursors;
    cursors.reserve(lines);
    // A Reader is built for each cursor, and lines that are not packed give it this empty line;
    // their vertices are read through `next` instead.
    static PackedLine const none;
    for (std::size_t j = 0; j < lines; ++j) {
        auto place = places.find(pieces[j].sizeName);
        placeOf.push_back(place == places.end() ? -1 : place->second);
        SizeLine const& line = sizeLines[j];
        cursors.push_back(Cursor{line.size(), line.line->vertices.begin(),
                                 PackedLine::Reader(line.packed ? *line.packed : none), Point()});
    }
    int const sizeCount = int(sizes.size());
    // Per place (shifted by one, for -1), the point of the size at this position.
    std::vector<Point const*> filed(sizes.size() + 1);
    std::vector<Position> kept;
    kept.reserve(positions);
    for (std::size_t position = 0; position < positions; ++position) {
        // The slots are good for one position: the next read overwrites each cursor's `current`,
        // to which they may point.
        std::fill(filed.begin(), filed.end(), nullptr);
        int placesFiled = 0;
        int last = -1;
        Point basePoint;
        basePoint.notchAngle = 0.0;
        for (std::size_t j = 0; j < lines; ++j) {
            Cursor& cursor = cursors[j];
            // A line shorter than the first drops out here, and its size is then handled like one
            // that no piece draws.
            if (cursor.left == 0)
                continue;
            --cursor.left;
            if (sizeLines[j].packed)
                cursor.reader.next(cursor.current);
            Point const& point = sizeLines[j].packed ? cursor.current : *cursor.next++;
            if (pieces[j].sizeName == baseSize)
                basePoint = point;
            // The shift by one puts sizes missing from the list, with place -1, into slot 0. A
            // later piece of the same size replaces the earlier one.
            Point const*& slot = filed[std::size_t(placeOf[j] + 1)];
            placesFiled += slot ? 0 : 1;
            slot = &point;
            last = std::max(last, placeOf[j]);
        }
        // Sizes no piece draws take the base size's point.
        if (placesFiled < sizeCount)
            last = sizeCount - 1;
        PointGrading vectors;
        vectors.reserve(std::size_t(last + 1));
        // For sizes S, M, L with base M at (10, 5), S at (9, 5) and L not drawn, the vectors are
        // (-1, 0), (0, 0) and (0, 0). Starting at index 0 leaves slot 0, the unlisted sizes, out.
        for (int index = 0; index <= last; ++index) {
            Point const* point = filed[std::size_t(index + 1)];
            vectors.push_back(point ? PointOffset(point->x - basePoint.x, point->y - basePoint.y) : PointOffset(0.0, 0.0));
        }
        kept.push_back(Position{basePoint, std::move(vectors)});
    }

    // Index of the recorded position looked for next. Positions are expected in the order of the
    // base line; vertices met before the next one are held in `pending`.
    std::size_t counter = 0;
    std::vector<Point*> pending;
    for (Point& point : baseLine.vertices) {
        if (counter >= positions)
            break;
        if (isSamePos(point, kept[counter].base, 1e-12)) {
            point.grading = std::move(kept[counter].vectors); // each position is taken once
            // After a match, `pending` starts with that vertex. On a base line A, B, C with A and
            // C matched, it holds A and B when C is reached, and B is graded from its neighbours A
            // and C. Index 0 is skipped because it is the earlier reference itself.
            for (std::size_t k = 1; k < pending.size(); ++k)
                Calcule_Gradation_Intermediaire(*pending.front(), point, *pending[k]);
            ++counter;
            pending.assign(1, &point);
        } else {
            pending.push_back(&point);
        }
    }
    // True says that there were positions to work with, not that each of them was found on the
    // base line.
    return true;
}

// The size pieces are read, never changed: a piece that does not lie over the base size is
// moved on copies of its lines only.
bool PattDXFMaths::setPointOffset(std::vector<PattDxfPiece> const& pieces, std::string const& baseSize,
                                  RuleTable& rules, PattDxfPiece& base,
                                  std::vector<PackedPieceLines> const* packed) const
{
    std::vector<std::string> const& sizes = rules.getSizeList();
    // A single size offers nothing to grade against.
    if (pieces.size() < 2)
        return false;

    // One entry per piece: how far the start of its grade reference line lies from the base's.
    // SizeLines and the internal points below subtract it.
    std::vector<Move> moves;
    for (PattDxfPiece const& piece : pieces)
        moves.push_back(Move{piece.gradeReferenceLine.start.x - base.gradeReferenceLine.start.x,
                             piece.gradeReferenceLine.start.y - base.gradeReferenceLine.start.y});
    auto lineOf = [](std::map<int, Polyline> const& lines, int key) -> Polyline const* {
        auto found = lines.find(key);
        return found == lines.end() ? nullptr : &found->second;
    };
    // The packed vertices of a piece's line, if they are packed.
    auto packedOf = [packed](std::size_t piece, std::map<int, PackedLine> PackedPieceLines::*lines,
                             int key) -> PackedLine const* {
        if (!packed)
            return nullptr;
        // `packed`, when given, must have an entry for each piece, in the same order.
        std::map<int, PackedLine> const& map = (*packed)[piece].*lines;
        auto found = map.find(key);
        return found == map.end() ? nullptr : &found->second;
    };
    std::vector<Polyline> matched;
    std::vector<SizeLine> perSize;

    for (auto& entry : base.boundary) {
        // A curve is closed on its first point when it forms the whole outline by itself, not when
        // the boundary consists of several lines.
        bool const closeCurves = base.boundary.size() == 1;
        SizeLines copies(moves);
        for (std::size_t j = 0; j < pieces.size(); ++j)
            copies.add(j, lineOf(pieces[j].boundary, entry.first), packedOf(j, &PackedPieceLines::boundary, entry.first),
                       closeCurves);
        if (closeCurves) {
            VertexList& own = entry.second.vertices;
            // This changes the base line for good: the repeated first vertex stays in it, so the
            // closing vertex can be graded like the others.
            if (!own.empty() && own.back().type == Point::CurvePoint)
                own.push_back(own.front());
        }
        // Lines handled before a failure keep the grading already written into `base`.
        if (!matchLines(copies.lines(), entry.second, matched, perSize))
            return false;
        setPtOffset(pieces, perSize, baseSize, sizes, entry.second);
    }

    // If one size has no sew lines at all, the sew lines are left ungraded in every size, and that
    // does not count as a failure.
    bool everySizeSewn = std::none_of(pieces.begin(), pieces.end(),
                                      [](PattDxfPiece const& piece) { return piece.sewLines.empty(); });
    for (auto& entry : base.sewLines) {
        if (!everySizeSewn)
            break;
        SizeLines copies(moves);
        for (std::size_t j = 0; j < pieces.size(); ++j)
            copies.add(j, lineOf(pieces[j].sewLines, entry.first), packedOf(j, &PackedPieceLines::sewLines, entry.first),
                       false);
        if (!matchLines(copies.lines(), entry.second, matched, perSize))
            return false;
        setPtOffset(pieces, perSize, baseSize, sizes, entry.second);
    }

    for (auto& entry : base.internalLines) {
        SizeLines copies(moves);
        for (std::size_t j = 0; j < pieces.size(); ++j) {
            Polyline const* line = lineOf(pieces[j].internalLines, entry.first);
            // Unlike sew lines, an internal line missing from one size fails the whole piece.
            if (!line)
                return false;
            copies.add(j, line, packedOf(j, &PackedPieceLines::internalLines, entry.first), false);
        }
        if (!matchLines(copies.lines(), entry.second, matched, perSize))
            return false;
        setPtOffset(pieces, perSize, baseSize, sizes, entry.second);
    }

    // The internal points round by round: the n-th point of every piece that has one.
    std::vector<VertexList::const_iterator> next;
    for (PattDxfPiece const& piece : pieces)
        next.push_back(piece.internalPoints.begin());
    // The first piece sets the number of rounds. Its iterator moves on in each round, so the loop
    // ends.
    while (next.front() != pieces.front().internalPoints.end()) {
        std::vector<Point> collected;
        int reference = -1;
        for (std::size_t j = 0; j < pieces.size(); ++j) {
            if (next[j] == pieces[j].internalPoints.end())
                continue;
            // An index into `collected`, not into `pieces`, since pieces that have run out are
            // skipped: if piece 1 has no point left and piece 2 is the base size, the reference is
            // 1.
            if (pieces[j].sizeName == baseSize && reference < 0)
                reference = int(collected.size());
            Point point = *next[j]++;
            if (moves[j].moved())
                movePlain(point, moves[j].dx, moves[j].dy);
            collected.push_back(point);
        }
        // Without a point of the base size in this round there is nothing to measure from, and the
        // round adds no grading.
        if (reference >= 0) {
            Point const referencePoint = collected[std::size_t(reference)];
            // Sizes without a point get the base size's own: three points for five sizes are
            // followed by two copies of it, which yield offsets of practically zero.
            while (collected.size() < sizes.size())
                collected.push_back(referencePoint);
            for (Point& point : base.internalPoints) {
                if (!isSamePos(point, referencePoint, 1e-5))
                    continue;
                for (Point const& sizePoint : collected)
                    point.grading.push_back(GeoPoint2D(sizePoint.x - point.x, sizePoint.y - point.y));
            }
        }
    }
    return true;
}

// Turns each record into a piece with its contours, points, texts and symmetry. The records are
// taken by value because their lines are moved out and each record is cleared once its piece is
// built.
void PattDXFMaths::addPieces(DocumentPat& document, RuleTable& rules, std::vector<PattDxfPiece> pieces,
                             QTextCodec* codec, bool sewing, bool points, double factor)
{
    setProgress(10);
    bool sewn = false;
    bool closedSewing = false;
    // Whole percent per piece: 4 pieces give 22, so the third begins at 22 * 2 + 10 = 54. With
    // more than 90 pieces the step is 0 and the display stays at 10.
    unsigned const step = pieces.empty() ? 0u : unsigned(90 / pieces.size());

    // Built apart: a failure on the way leaves the document as it was.
    DocumentPat scratch;
    scratch.setGradingNest(rules.gradingNest());
    std::vector<PiecePatPtr> built;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        PattDxfPiece& record = pieces[i];
        double const base = double(step * i) + 10.0;
        QString name = codec ? codec->toUnicode(record.pieceName.c_str())
                             : QString::fromLatin1(record.pieceName.c_str());
        PiecePatPtr piece = PiecePat::create(scratch, name, true);
        boost::shared_ptr<PieceEditor> editor = PiecePat::startEdition(piece);
        editor->setGradingNest(rules.gradingNest());
        setProgress(base + step / 10);

        std::size_t vertices = 0;
        for (std::map<int, Polyline>* lines : {&record.boundary, &record.sewLines, &record.internalLines})
            for (auto& line : *lines) {
                // Vertices with an edge of 3.0 or longer are not turned into curve points. This
                // runs before the conversion below, so the contours are made from the updated
                // types.
                G_ChangePointType(line.second, 3.0);
                vertices += line.second.vertices.size();
            }
        // Room for the piece's points and lines at once: line by line it would grow in steps.
        piece->group()->reserveMore(vertices, 0, vertices);
        setProgress(base + step / 9);

        bool const mirror = record.mirrorLine.number > 0;
        std::list<QorContourPtr> internals;
        // With `sewing` off, or without sew lines, the outline is added alone and the record's sew
        // lines are not used.
        if (!record.sewLines.empty() && sewing) {
            if (!record.internalLines.empty()) {
                deleteOverPointInSewAndinternalline(record.sewLines, record.internalLines);
                internals = convertToContourList(record.boundary, std::move(record.internalLines), rules, false);
            }
            sewPointToBorderPoint(record.boundary, record.sewLines, factor, mirror);
            setProgress(base + step * 0.125);
            // The record is this function's own: its outline is moved into the contour.
            QorContourPtr outline = convertToContour(std::move(record.boundary), rules);
            setProgress(base + step / 6);
            std::list<QorContourPtr> sews = convertToContourList(record.boundary, std::move(record.sewLines), rules, true);
            setProgress(base + step * 0.25);
            // One closed contour among several is taken as the sew line and the rest become
            // internal segments: with A open, B closed and C open, B stays and A and C move over.
            // Of two closed ones the first stays; with none closed, the whole list stays.
            if (sews.size() >= 2) {
                auto closed = std::find_if(sews.begin(), sews.end(), isClosedContour);
                if (closed != sews.end()) {
                    internals.insert(internals.end(), sews.begin(), closed);
                    internals.insert(internals.end(), std::next(closed), sews.end());
                    sews = std::list<QorContourPtr>(1, *closed);
                }
            }
            if (!sews.empty())
                editor->addContourAndSewing(outline, sews, sewn, closedSewing);
            else
                editor->addContour(std::move(outline));
            setProgress(base + step / 3);
        } else {
            QorContourPtr outline = convertToContour(std::move(record.boundary), rules);
            setProgress(base + step / 5);
            editor->addContour(std::move(outline));
            setProgress(base + step / 3);
            // Each internal line goes into the piece as soon as it is made.
            convertEachToContour(std::move(record.internalLines), rules, false,
                                 [&editor](QorContourPtr const& contour) { editor->addInternalSegment(contour, false); });
        }
        // Holds the internal lines and spare sew contours of the sewing branch; in the other
        // branch it is empty, since the lines were added one by one.
        for (QorContourPtr const& contour : internals)
            editor->addInternalSegment(contour, false);
        if (points)
            for (Point const& point : record.importPoints)
                editor->addTemPoint(gradedPoint(point), false);
        setProgress(base + step * 0.5);

        for (Point const& point : record.internalPoints) {
            QorPointPtr single = gradedPoint(point);
            // The drill hole type is checked on the record's point because gradedPoint makes a
            // plain one.
            if (point.type == Point::DrillHole)
                editor->addPunchHole(*single);
            else
                editor->addInternalPoint(single);
            if (points)
                editor->addTemPoint(QorPointPtr(new QorPoint(point.x, point.y, QorPoint::PlainPoint)), true);
        }
        if (mirror)
            editor->addMinitor(QorPoint(record.mirrorLine.start.x, record.mirrorLine.start.y, QorPoint::PlainPoint),
                               QorPoint(record.mirrorLine.end.x, record.mirrorLine.end.y, QorPoint::PlainPoint));
        editor->addPieceInfo(record.infoTexts);
        if (!record.texts.isEmpty())
            editor->addPieceText(record.texts);
        if (record.symmetryType != 0)
            editor->addSymmetry(PieceEditor::SymmetryType(record.symmetryType));
        if (std::fabs(record.grainAngle) > 1e-12)
            editor->rotationGroupe(record.grainAngle);
        setProgress(base + step);
        built.push_back(piece);
        record = PattDxfPiece(); // built: its record is let go at once
    }

    // The pieces leave the scratch document here, and the target document is first passed on in
    // the next line, once each record has been built.
    std::vector<AbstractPiecePtr> finished = takeBuiltPieces(scratch, built);
    layoutPieces(document, finished);
}

void PattDXFMaths::layoutPieces(DocumentPat& document, std::vector<AbstractPiecePtr> const& pieces)
{
    layoutNewPieces(document, pieces);
}

} // namespace Import
} // namespace QorSystem
