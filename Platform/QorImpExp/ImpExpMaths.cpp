/*
 * Turns imported lines into contours with points, curves and an offset for each size, and holds
 * the geometry helpers for that. On the main path, convertEachToContour, chainPolylines empties
 * the map of lines into chains, changeTypePointOfIntersection marks where chains meet,
 * setPointsGrading applies the grade rules and interpolates between them, and convertToContour
 * splits a chain at its anchors and makes a curve of each run of curve points. Grading has to be
 * complete before convertToContour, which consumes the chains. Around this stand the reading of
 * rule files, scaling, and the filing and merging of lines.
 */
#include <QorImpExp/CurveCreator.h>
#include <QorImpExp/ImpExpMaths.h>
#include <QorImpExp/RuleTable.h>

#include <QorCore/Logger.h>
#include <QorCore/RegularFile.h>
#include <Shapebase/GradingNest.h>

#include <boost/make_shared.hpp>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>

namespace QorSystem {

namespace {

// Points closer than this are one point where chains are joined into a contour.
const double kJoinTolerance = 1e-6;

// A size beyond the end of a grading counts as not moved, so two gradings of different lengths can
// be blended.
template <class Offsets>
GeoPoint2D offsetAt(Offsets const& grading, std::size_t index)
{
    return index < grading.size() ? GeoPoint2D(grading[index]) : GeoPoint2D(0.0, 0.0);
}

// Distance from p to the segment a-b.
double segmentDistance(Point const& p, Point const& a, Point const& b)
{
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0.0;
    // Beyond an end the distance is measured to that end: for a = (0, 0), b = (10, 0) and p = (13,
    // 4), t is 1.3, held to 1, and the distance is 5. A segment without length has t = 0 and is
    // treated as the point a.
    t = std::max(0.0, std::min(1.0, t));
    double x = a.x + t * dx - p.x;
    double y = a.y + t * dy - p.y;
    return std::sqrt(x * x + y * y);
}

// Anchors are where a contour is split: each stays a contour point of its own, while a run of
// curve points between two of them becomes one curve.
bool isAnchor(Point const& point)
{
    return point.type != Point::CurvePoint;
}

// A curve point or a notch placed on an edge that nothing graded takes its grading from
// the graded points around it.
bool takesGradingBetween(Point const& point)
{
    return point.grading.empty() && (point.type == Point::CurvePoint || point.onEdge);
}

// Grades the points strictly between two graded points of a chain by their arc length.
// `points` may wrap round: positions are taken modulo its size.
void gradeBetween(std::vector<Point*> const& points, std::size_t from, std::size_t to)
{
    // With 5 points, from = 4 and to = 6, the ends are points 4 and 1 and the point graded is 0.
    std::size_t const n = points.size();
    Point const& start = *points[from % n];
    Point const& end = *points[to % n];
    std::size_t const count = std::max(start.grading.size(), end.grading.size());
    // Neighbours have nothing between them, and when neither end has a grading the points between
    // stay as they are.
    if (to - from < 2 || count == 0)
        return;
    // lengths[k] is the way along the chain from the start to the k-th point after it, so its
    // first entry is 0.
    std::vector<double> lengths(1, 0.0);
    for (std::size_t i = from + 1; i <= to; ++i)
        lengths.push_back(lengths.back() + points[(i - 1) % n]->Distance(points[i % n]));
    double const total = lengths.back();
    for (std::size_t i = from + 1; i < to; ++i) {
        // A point 3 along a stretch of 12 has t = 0.25, so offsets of 0 and 2 at the ends give it
        // 0.5. When all the points coincide the total is 0, and the share goes by index to avoid
        // dividing by it.
        double t = total > 0.0 ? lengths[i - from] / total : double(i - from) / double(to - from);
        Point& point = *points[i % n];
        point.grading.assign(count, PointOffset());
        for (std::size_t k = 0; k < count; ++k)
            point.grading[k] = offsetAt(start.grading, k) * (1.0 - t) + offsetAt(end.grading, k) * t;
    }
}

// A turn point, a notch or a drill hole.
bool isMarked(Point const& point)
{
    return point.type != Point::CurvePoint && point.type != Point::PlainPoint;
}

} // namespace

// The angle is the signed turn at the vertex in degrees, from the incoming direction to the
// outgoing one, with 0 for straight on. Coming from (0, 0) through (1, 0) to (1, 1), the cross
// product is 1 and the dot product 0, which gives 90. A null pointer leaves all three values at 0,
// and a neighbour at the vertex's own position leaves the angle at 0.
InfoPoint::InfoPoint(Point const* vertex, Point const* previous, Point const* next) : angle(0.0), l1(0.0), l2(0.0)
{
    if (!vertex || !previous || !next)
        return;
    double ax = vertex->x - previous->x;
    double ay = vertex->y - previous->y;
    double bx = next->x - vertex->x;
    double by = next->y - vertex->y;
    l1 = std::sqrt(ax * ax + ay * ay);
    l2 = std::sqrt(bx * bx + by * by);
    if (l1 > 0.0 && l2 > 0.0)
        angle = std::atan2(ax * by - ay * bx, ax * bx + ay * by) * 180.0 / M_PI;
}

// Grades one point by its foot on the straight line between the two others, where gradeBetween
// goes by arc length. A foot beyond an end is held to that end, whose grading the point then takes
// whole. The point's former grading is replaced in either case.
void Calcule_Gradation_Intermediaire(Point const& from, Point const& to, Point& between)
{
    double dx = to.x - from.x;
    double dy = to.y - from.y;
    double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((between.x - from.x) * dx + (between.y - from.y) * dy) / length2 : 0.0;
    t = std::max(0.0, std::min(1.0, t));
    std::size_t count = std::max(from.grading.size(), to.grading.size());
    between.grading.assign(count, PointOffset());
    for (std::size_t i = 0; i < count; ++i)
        between.grading[i] = offsetAt(from.grading, i) * (1.0 - t) + offsetAt(to.grading, i) * t;
}

// Gives a sew-line point without a tag the tag of the first boundary vertex within 1e-5 of it, in
// key order. A tag of 0 means none: such boundary vertices are passed over, and sew points that
// have a tag already keep it. The boundary is only read.
void dealPointGrand(std::map<int, Polyline>& boundary, std::map<int, Polyline>& sewLines)
{
    for (auto& sew : sewLines) {
        for (Point& point : sew.second.vertices) {
            if (point.tag != 0)
                continue;
            for (auto const& line : boundary) {
                for (Point const& vertex : line.second.vertices) {
                    if (vertex.tag != 0 && Import::isSamePos(point, vertex, 1e-5)) {
                        point.tag = vertex.tag;
                        break;
                    }
                }
                // The break above leaves only the vertex loop; this one ends the search through
                // the remaining lines.
                if (point.tag != 0)
                    break;
            }
        }
    }
}

void setPointGrand(RuleTable& rules, std::vector<Polyline>& chains, Import::ImpExpType)
{
    for (Polyline& chain : chains)
        for (Point& point : chain.vertices) {
            // The tag is the number of the grade rule. A point without a tag, or with one the
            // table lacks, keeps the grading it has.
            if (point.tag > 0 && rules.hasRule(point.tag)) {
                std::vector<GeoPoint2D> const deltas = rules.deltas(point.tag);
                point.grading.assign(deltas.begin(), deltas.end());
            }
        }
}

// Brings each grading to the nest's number of sizes: a shorter one is filled up with default
// offsets, a longer one loses its tail. A negative count is taken as 0.
void setPointGrand(GradingNest& nest, std::vector<Polyline>& chains)
{
    std::size_t count = std::size_t(std::max(nest.sizeCount(), 0));
    for (Polyline& chain : chains)
        for (Point& point : chain.vertices)
            point.grading.resize(count);
}

namespace Import {

namespace {

// Header names are compared without blanks, tabs, dollar signs and case: "$Acad Ver" and "ACADVER"
// both give "ACADVER". The cast is needed because toupper is undefined for the negative values
// that a signed char can hold.
std::string normalizedName(std::string const& name)
{
    std::string normalized;
    for (char c : name)
        if (c != ' ' && c != '\t' && c != '$')
            normalized += char(std::toupper(static_cast<unsigned char>(c)));
    return normalized;
}

void scalePoint(Point& point, double factor)
{
    point.x *= factor;
    point.y *= factor;
    // These two attributes and the grading offsets are scaled with the position, so that they stay
    // in the same unit. Other fields, such as the notch angle, are left alone.
    point.attr1 *= factor;
    point.attr3 *= factor;
    for (PointOffset& offset : point.grading)
        offset *= factor;
}


void scaleText(Text& text, double factor)
{
    text.x *= factor;
    text.y *= factor;
    text.height *= factor;
}

// The grade-rule file of a drawing: the base name of what the drawing says, in the
// drawing's folder, with the extension ".rul" in any case; empty when there is none.
QString findRuleFile(QString const& dxfFile, std::string const& ruleFile)
{
    QString name = QString::fromLatin1(ruleFile.c_str()).trimmed();
    // With backslashes turned into slashes, "rules\SHIRT.RUL" is cut to "SHIRT.RUL" on each
    // platform, and its stem is "SHIRT". Dropping the folders also keeps the search in the
    // drawing's own folder.
    name.replace(QLatin1Char('\\'), QLatin1Char('/'));
    name = name.mid(name.lastIndexOf(QLatin1Char('/')) + 1);
    QString const extension = QStringLiteral(".rul");
    QString stem = name.endsWith(extension, Qt::CaseInsensitive) ? name.left(name.size() - extension.size()) : name;
    if (dxfFile.isEmpty() || stem.isEmpty() || stem == QLatin1String(".") || stem == QLatin1String(".."))
        return QString();

    // The name as written first, then the same letters in another case (files made on
    // case-blind systems name "STYLE" for style.rul).
    QDir folder = QFileInfo(dxfFile).absoluteDir();
    QStringList candidates;
    candidates << stem + extension;
    QStringList const entries = folder.entryList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name);
    // Equal length makes the prefix and the suffix cover the whole name, so "SHIRT2.RUL" is no
    // match for the stem "SHIRT". The pass that respects the stem's case comes first, so its
    // matches are preferred.
    for (Qt::CaseSensitivity stemCase : {Qt::CaseSensitive, Qt::CaseInsensitive})
        for (QString const& entry : entries)
            if (entry.size() == stem.size() + extension.size() && entry.startsWith(stem, stemCase)
                && entry.endsWith(extension, Qt::CaseInsensitive))
                candidates << entry;
    for (QString const& candidate : candidates) {
        QFileInfo info(folder.filePath(candidate));
        // The first candidate is not taken from the folder listing, so files and links have to be
        // told apart here as well.
        if (info.exists() && info.isFile() && !info.isSymLink())
            return info.filePath();
    }
    return QString();
}

// Reads a rule file opened once, by a name that comes from the drawing: no link is followed
// and the open file itself must be a regular file of at most 4 MB.
bool readRuleFile(QString const& path, RuleTable& table, double factor, QString& error)
{
    QFile file;
    if (!openRegularFile(file, path, false, RuleTable::kMaxFileSize, &error))
        return false;
    // One byte more than the limit is asked for, so that a file that has grown since it was opened
    // is noticed by the size of what was read.
    QByteArray text = file.read(RuleTable::kMaxFileSize + 1);
    if (text.size() > RuleTable::kMaxFileSize) {
        error = QStringLiteral("larger than %1 bytes").arg(RuleTable::kMaxFileSize);
        return false;
    }
    return table.read(text, factor, &error);
}

} // namespace

// Squares are compared, which saves the square root; a distance equal to the tolerance still
// counts as the same position.
bool isSamePos(Point const& a, Point const& b, double tolerance)
{
    return ImpExpMaths::squareDistancePoint(a, b) <= tolerance * tolerance;
}

// The direction does not matter: a line and its reverse are the same line.
bool isSameLine(Line const& a, Line const& b, double tolerance)
{
    return (isSamePos(a.start, b.start, tolerance) && isSamePos(a.end, b.end, tolerance))
        || (isSamePos(a.start, b.end, tolerance) && isSamePos(a.end, b.start, tolerance));
}

// Measures how far middle lies from the endless line through first and last, so a point beyond the
// ends passes too: (15, 0) is in line with (0, 0) and (10, 0). When first and last coincide
// exactly there is no direction, and middle has to lie at first.
bool isSameLine(Point const& first, Point const& middle, Point const& last, double tolerance)
{
    double const dx = last.x - first.x;
    double const dy = last.y - first.y;
    double const length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0)
        return isSamePos(first, middle, tolerance);
    double const cross = dx * (middle.y - first.y) - dy * (middle.x - first.x);
    return std::fabs(cross) / length <= tolerance;
}

// Only plain and curve points change: a notch or a drill hole at an end keeps its type. A chain of
// one point has the same point as both ends.
void changeLineEndPointType(std::vector<Polyline>& chains)
{
    for (Polyline& chain : chains) {
        if (chain.vertices.empty())
            continue;
        for (Point* end : {&chain.vertices.front(), &chain.vertices.back()})
            if (end->type == Point::PlainPoint || end->type == Point::CurvePoint)
                end->type = Point::TurnPoint;
    }
}

void changeLineEndPointType(std::vector<std::vector<Polyline>>& groups)
{
    for (std::vector<Polyline>& group : groups)
        changeLineEndPointType(group);
}

void changeTypePointOfIntersection(std::vector<std::vector<Polyline>>& groups)
{
    // One flat list of every group's chains, moved out and back in place.
    std::vector<Polyline> chains;
    for (std::vector<Polyline>& group : groups)
        for (Polyline& chain : group)
            chains.push_back(std::move(chain));
    changeTypePointOfIntersection(chains);
    // The loops run in the same order as above, so that each chain returns to the group and place
    // it came from.
    std::size_t next = 0;
    for (std::vector<Polyline>& group : groups)
        for (Polyline& chain : group)
            chain = std::move(chains[next++]);
}

void changeTypePointOfIntersection(std::vector<Polyline>& chains)
{
    // Every vertex filed by its cell, four join tolerances wide: a point within the tolerance
    // of another lies in its cell or, when it stands within the tolerance (and a fifth more,
    // for rounding) of a side, in the cell beyond that side, so each point is compared with
    // those of one to four cells. Positions are not changed, so the order of the checks does
    // not matter. The cells are kept in an open-addressed table, each with the list of its
    // vertices.
    struct Vertex
    {
        std::int64_t row;
        std::int64_t column;
        std::size_t chain;
        // Points into the chains, so their vertex lists must not change while the table is in use.
        Point* point;
        std::uint32_t next; // the cell's next vertex, kNone after its last
        std::int8_t side[2]; // the side in x and in y the point stands near: -1, 0 (none) or 1
    };
    static std::uint32_t const kNone = std::numeric_limits<std::uint32_t>::max();
    double const size = 4.0 * kJoinTolerance;
    // A cell is 4e-6 wide, and near is 1.2 / 4 = 0.3 of it: a part below 0.3 is near the lower
    // side, one above 0.7 near the upper side.
    double const near = 1.2 * kJoinTolerance / size;
    // Far out, where a cell's part is no longer worked out to a fifth, both sides (2).
    auto place = [size, near](double v, std::int64_t& cell) -> std::int8_t {
        double const scaled = v / size;
        double const floor = std::floor(scaled);
        // A double outside the range of a 64-bit integer has no defined conversion, so the cell is
        // held to 4e18 either way, which also leaves room to step to a neighbouring cell. Points
        // that share an end cell for this reason are still told apart by isSamePos.
        cell = static_cast<std::int64_t>(std::max(-4e18, std::min(4e18, floor)));
        // 1e12 cells of 4e-6 each are reached at a coordinate of about 4e6.
        if (std::fabs(scaled) > 1e12)
            return 2;
        double const part = scaled - floor;
        return part < near ? -1 : part > 1.0 - near ? 1 : 0;
    };
    std::vector<Vertex> vertices;
    std::size_t count = 0;
    for (Polyline const& chain : chains)
        count += chain.vertices.size();
    // Beyond what the table's 32-bit links reach, a vertex takes part in no meeting.
    count = std::min<std::size_t>(count, kNone - 1);
    vertices.reserve(count);
    for (std::size_t i = 0; i < chains.size() && vertices.size() < count; ++i) {
        for (Point& point : chains[i].vertices) {
            // An infinite or undefined coordinate has no cell, so such a point neither changes its
            // type nor makes another point change.
            if (!std::isfinite(point.x) || !std::isfinite(point.y) || vertices.size() >= count)
                continue;
            Vertex vertex{0, 0, i, &point, kNone, {0, 0}};
            vertex.side[0] = place(point.x, vertex.column);
            vertex.side[1] = place(point.y, vertex.row);
            vertices.push_back(vertex);
        }
    }
    // The number of slots is a power of two, as the mask in slotOf requires, and at least twice
    // the number of vertices. Some slot is therefore empty, and probing comes to an end.
    std::size_t cells = 16;
    while (cells < 2 * vertices.size())
        cells *= 2;
    std::vector<std::uint32_t> table(cells, kNone);
    auto slotOf = [&](std::int64_t row, std::int64_t column) {
        // The casts to unsigned make the products wrap in a defined way, for negative rows and
        // columns too.
        std::uint64_t h = static_cast<std::uint64_t>(row) * 0x9E3779B97F4A7C15ull
                        ^ static_cast<std::uint64_t>(column) * 0xC2B2AE3D27D4EB4Full;
        h ^= h >> 29;
        std::size_t slot = std::size_t(h) & (cells - 1);
        // Linear probing: the slot of the cell's list, or the empty one where it would go.
        while (table[slot] != kNone
               && (vertices[table[slot]].row != row || vertices[table[slot]].column != column))
            slot = (slot + 1) & (cells - 1);
        return slot;
    };
    // Each vertex becomes the head of its cell's list and points to the former head. slotOf reads
    // the cell's row and column from that head, so vertices must not be added, moved or reordered
    // from here on.
    for (std::uint32_t v = 0; v < vertices.size(); ++v) {
        std::size_t const slot = slotOf(vertices[v].row, vertices[v].column);
        vertices[v].next = table[slot];
        table[slot] = v;
    }
    auto meets = [&](Vertex const& vertex, std::int64_t row, std::int64_t column) {
        for (std::uint32_t k = table[slotOf(row, column)]; k != kNone; k = vertices[k].next) {
            Vertex const& other = vertices[k];
            // Vertices of the same chain are passed over, so a chain that closes on itself does
            // not meet itself.
            if (other.chain != vertex.chain && isSamePos(*vertex.point, *other.point, kJoinTolerance))
                return true;
        }
        return false;
    };
    for (Vertex const& vertex : vertices) {
        Point& point = *vertex.point;
        // Points of other types are not changed, but they are in the table, so a plain point that
        // meets a notch of another chain still becomes a turn point.
        if (point.type != Point::PlainPoint && point.type != Point::CurvePoint)
            continue;
        std::int64_t const dx = vertex.side[0], dy = vertex.side[1];
        bool met = false;
        // Where place() could not tell the side, the point's own cell and all eight around it are
        // searched.
        if (dx == 2 || dy == 2) {
            for (std::int64_t r = -1; r <= 1 && !met; ++r)
                for (std::int64_t c = -1; c <= 1 && !met; ++c)
                    met = meets(vertex, vertex.row + r, vertex.column + c);
        } else {
            // Near a corner all four cells count: with sides -1 in x and 1 in y, these are the
            // point's own cell, the one in the column before, the one in the row after, and the
            // one diagonal to it.
            met = meets(vertex, vertex.row, vertex.column) || (dx != 0 && meets(vertex, vertex.row, vertex.column + dx))
               || (dy != 0 && meets(vertex, vertex.row + dy, vertex.column))
               || (dx != 0 && dy != 0 && meets(vertex, vertex.row + dy, vertex.column + dx));
        }
        if (met)
            point.type = Point::TurnPoint;
    }
}

ImpExpMaths::ImpExpMaths(ImpExpType type) : m_type(type) {}

void ImpExpMaths::deleteOverPointInSewAndOutline(std::map<int, Polyline>&, std::map<int, Polyline>&) {}

void ImpExpMaths::optimizeCurve(Polyline&, std::map<int, Polyline>&) {}

// Empties lines: each round appends the chains that sortPolyline has taken out of the map.
std::vector<Polyline> ImpExpMaths::chainPolylines(std::map<int, Polyline>& lines)
{
    std::vector<Polyline> chains;
    while (!lines.empty()) {
        std::size_t before = lines.size();
        std::vector<Polyline> next = sortPolyline(lines);
        chains.insert(chains.end(), std::make_move_iterator(next.begin()), std::make_move_iterator(next.end()));
        // A round that takes nothing out would repeat for ever, so the first line is dropped to
        // let the loop end.
        if (lines.size() >= before)
            lines.erase(lines.begin());
    }
    return chains;
}

// Makes one contour out of all the lines together, where convertEachToContour makes one for each
// chain. The map is taken by value because chaining empties it.
QorContourPtr ImpExpMaths::convertToContour(std::map<int, Polyline> lines, RuleTable& rules)
{
    std::vector<Polyline> chains = chainPolylines(lines);
    setPointsGrading(rules, chains);
    GradingNest nest = rules.gradingNest();
    return convertToContour(chains, nest);
}

// Joins the chains into one sequence of points and splits it at the anchors. The anchors become
// contour points, and each run between two of them becomes a curve whose inner points join the
// contour too. The chains are used up and must not be read afterwards.
QorContourPtr ImpExpMaths::convertToContour(std::vector<Polyline>& chains, GradingNest& nest)
{
    // This erases vertices, so it has to run before iterators to them are gathered.
    dropRepeatedPoints(chains);
    // The chains' points end to end, as chainPoints gives them; nothing reads the chains
    // afterwards, so the points a curve takes are moved out of them, and each vertex is let
    // go as soon as it is read (its room then serves the contour's points).
    struct Place
    {
        VertexList* vertices;
        // letGo erases single vertices while the other places are still to be read, so VertexList
        // has to keep the remaining iterators valid on erasure, as std::list does.
        VertexList::iterator vertex;
        Point& point() const { return *vertex; }
    };
    std::vector<Place> points;
    std::size_t vertices = 0;
    for (Polyline const& chain : chains)
        vertices += chain.vertices.size();
    points.reserve(vertices);
    for (Polyline& chain : chains) {
        for (auto vertex = chain.vertices.begin(); vertex != chain.vertices.end(); ++vertex) {
            // Where a chain begins at the point the previous one ended with, that point is taken
            // once.
            if (vertex == chain.vertices.begin() && !points.empty()
                && isSamePos(points.back().point(), *vertex, kJoinTolerance))
                continue;
            points.push_back(Place{&chain.vertices, vertex});
        }
    }
    QorContourPtr contour(new QorContour);
    if (points.empty())
        return contour;
    std::size_t const sizeCount = std::size_t(std::max(nest.sizeCount(), 0));
    // The longest run of curve points, the one round the ring's end included, bounds the room
    // a run takes.
    std::size_t leading = 0, current = 0, longest = 0;
    bool anchorSeen = false;
    for (Place const& place : points) {
        Point& point = place.point();
        // From here on each grading has one entry for each size of the nest.
        point.grading.resize(sizeCount);
        if (!isAnchor(point)) {
            longest = std::max(longest, ++current);
            continue;
        }
        if (!anchorSeen)
            leading = current;
        anchorSeen = true;
        current = 0;
    }
    // In a ring, the run at the end joins the one at the start once the ring is rotated: 3 leading
    // and 4 trailing curve points make a run of 7. Without any anchor, current already counts all
    // the points.
    longest = std::min(std::max(longest, leading + current), points.size());
    // Closed: the last point repeats the first, or one chain is flagged closed (DXF flag 1).
    bool repeats = points.size() > 2 && isSamePos(points.front().point(), points.back().point(), kJoinTolerance);
    // The test for a positive value keeps negative flags out, since -1 has its lowest bit set as
    // well.
    bool flagged = points.size() > 2 && chains.size() == 1 && chains.front().flags > 0 && (chains.front().flags & 1);
    if (repeats || flagged) {
        // The ring starts at a point that is no curve point, so that no run of curve
        // points wraps round its start; the ring's first point stands at its end too.
        if (repeats)
            points.pop_back();
        // With curve points c1 to c3 and anchors A and B, the ring c1 A c2 B c3 is rotated to A c2
        // B c3 c1, and the push below closes it with A.
        auto anchor =
            std::find_if(points.begin(), points.end(), [](Place const& place) { return isAnchor(place.point()); });
        // A ring made only of curve points still needs one anchor for its curve to start and end
        // at, so its first point becomes a turn point.
        if (anchor == points.end())
            points.front().point().type = Point::TurnPoint;
        else
            std::rotate(points.begin(), anchor, points.end());
        // Both places refer to one vertex, from which the loop below makes two separate contour
        // points.
        points.push_back(points.front());
    }
    std::vector<QorPointPtr> contourPoints;
    contourPoints.reserve(points.size());
    std::vector<QorCurvePtr> curves;
    QorPointPtr anchor;
    std::vector<Point> run;
    run.reserve(longest);
    // The first place may stand at the end again: it goes with its chain.
    auto letGo = [&points](std::size_t i) {
        if (i != 0 && i + 1 != points.size())
            points[i].vertices->erase(points[i].vertex);
    };
    for (std::size_t i = 0; i < points.size(); ++i) {
        Point& point = points[i].point();
        // The first and the last point count as anchors whatever their type, so a run has a
        // created point on either side, in an open chain too.
        if (i != 0 && i + 1 != points.size() && !isAnchor(point)) {
            // Nothing reads the chain's point again.
            run.push_back(std::move(point));
            letGo(i);
            continue;
        }
        QorPointPtr created;
        newPoint(created, point);
        // The reference to an inner point is dead after this, so newPoint must have copied it
        // before.
        letGo(i);
        // This has to come before created is added: createCurve appends the run's inner points to
        // contourPoints, and they belong between the two anchors.
        if (anchor && !run.empty())
            convertToCurveList(anchor, created, run, nest, contourPoints, curves);
        contourPoints.push_back(created);
        anchor = created;
        run.clear();
    }
    for (QorPointPtr& point : contourPoints)
        contour->addPoint(std::move(point));
    for (QorCurvePtr const& curve : curves)
        contour->addCurve(curve);
    return contour;
}

std::list<QorContourPtr> ImpExpMaths::convertToContourList(std::map<int, Polyline>& boundary,
                                                           std::map<int, Polyline>& lines, RuleTable& rules,
                                                           bool forSewing)
{
    // The copy keeps the caller's map as it is; the overload below uses its lines up.
    return convertToContourList(boundary, std::map<int, Polyline>(lines), rules, forSewing);
}

std::list<QorContourPtr> ImpExpMaths::convertToContourList(std::map<int, Polyline>&, std::map<int, Polyline>&& lines,
                                                           RuleTable& rules, bool forSewing)
{
    std::list<QorContourPtr> contours;
    convertEachToContour(std::move(lines), rules, forSewing,
                         [&contours](QorContourPtr const& contour) { contours.push_back(contour); });
    return contours;
}

// Hands each contour to take as soon as it is made, so that the contours need not all be held at
// once. A contour without points is not handed on.
void ImpExpMaths::convertEachToContour(std::map<int, Polyline>&& lines, RuleTable& rules, bool forSewing,
                                       std::function<void(QorContourPtr const&)> const& take)
{
    std::vector<Polyline> chains = chainPolylines(lines);
    // A meeting point can only be found with all the chains present, so this runs before they are
    // taken one by one.
    changeTypePointOfIntersection(chains);
    GradingNest nest = rules.gradingNest();
    // The rest one chain at a time, while its points are at hand, in a vector whose room
    // serves every chain. An end that is a turn point for the ends' sake is one for the
    // meeting points' too, so the ends may be marked after them.
    std::vector<Polyline> single;
    single.reserve(1);
    for (Polyline& chain : chains) {
        single.clear();
        single.push_back(std::move(chain));
        // This has to precede the grading: as a turn point, an end no longer takes its grading
        // from its neighbours, unless it is placed on an edge, and it bounds the stretch that is
        // interpolated.
        if (!forSewing)
            changeLineEndPointType(single);
        setPointsGrading(rules, single);
        QorContourPtr const contour = convertToContour(single, nest);
        if (!contour->points().empty())
            take(contour);
    }
}

int ImpExpMaths::sewPointToBorderPoint(std::map<int, Polyline>&, std::map<int, Polyline>&, double, bool)
{
    return 0;
}

int ImpExpMaths::oneSewPointToBorderPoint(std::map<int, Polyline>&, std::map<int, Polyline>&, double)
{
    return 0;
}

// Finds for p1 and p2 the nearest place on the boundary. The distances are read as well as
// written: only a segment closer than the value passed in is recorded, so the caller sets the
// limit there. r1 and r2 have to come in with onVertex false, or nothing is searched.
void ImpExpMaths::linePoints(std::map<int, Polyline>& boundary, Point const& p1, Point const& p2, double& d1,
                             double& d2, SewP2BordP& r1, SewP2BordP& r2)
{
    auto locate = [](Polyline const& line, int key, Point const& point, double& best, SewP2BordP& place) {
        int index = 0;
        for (auto vertex = line.vertices.begin(); vertex != line.vertices.end() && !place.onVertex; ++vertex, ++index) {
            // A vertex at the point itself wins over any segment and ends the search for that
            // point, on later lines too. The distance is not updated then, so onVertex has to be
            // looked at first.
            if (isSamePos(point, *vertex, 1e-12)) {
                place = SewP2BordP{true, index, index + 1, key};
                return;
            }
            auto next = std::next(vertex);
            if (next == line.vertices.end())
                break;
            double distance = segmentDistance(point, *vertex, *next);
            if (distance < best) {
                best = distance;
                place = SewP2BordP{false, index, index + 1, key};
            }
        }
    };
    for (auto const& line : boundary) {
        locate(line.second, line.first, p1, d1, r1);
        locate(line.second, line.first, p2, d2, r2);
    }
}

std::vector<Point> ImpExpMaths::chainPoints(std::vector<Polyline> const& chains) const
{
    std::vector<Point> points;
    std::size_t vertices = 0;
    for (Polyline const& chain : chains)
        vertices += chain.vertices.size();
    points.reserve(vertices);
    for (Polyline const& chain : chains) {
        for (Point const& point : chain.vertices) {
            // The address tells a chain's first point from a later one at the same position: only
            // the first is dropped, when it repeats the last point taken.
            if (&point == &chain.vertices.front() && !points.empty() && isSamePos(points.back(), point, kJoinTolerance))
                continue;
            points.push_back(point);
        }
    }
    return points;
}

void ImpExpMaths::createCurve(QorPointPtr p1, QorPointPtr p2, std::vector<Point*> const&, GradingNest&,
                              std::vector<Point> const& values, std::vector<QorPointPtr>& outPoints,
                              std::vector<QorCurvePtr>& outCurves)
{
    // outPoints may hold the points of earlier stretches, so this stretch's own are counted from
    // here.
    std::size_t const firstInner = outPoints.size();
    for (Point const& value : values) {
        QorPointPtr created;
        newPoint(created, value);
        outPoints.push_back(std::move(created));
    }
    QorCurvePtr curve(new QorCurve(p1, p2));
    outCurves.push_back(curve);
    // Without inner points, or without both ends, there is nothing to fit, and the control stays
    // as QorCurve made it.
    if (values.empty() || !p1 || !p2)
        return;
    // The control of the quadratic through the middle inner point, graded the same way.
    QorPoint const& middle = *outPoints[firstInner + values.size() / 2];
    QorPoint& control = *curve->control();
    // At its half a quadratic passes through m = (p1 + 2c + p2) / 4, hence c = 2m - (p1 + p2) / 2.
    // With p1 = (0, 0), p2 = (10, 0) and m = (5, 3), the control is (5, 6).
    GeoPoint2D position = GeoPoint2D(middle.x(), middle.y()) * 2.0 - (*p1 + *p2) * 0.5;
    control.set(position.x(), position.y());
    std::size_t count = std::max(middle.grading.size(), std::max(p1->grading.size(), p2->grading.size()));
    control.grading.assign(count, GeoPoint2D());
    // The formula is linear, so applied to the offsets it makes the curve of each size pass
    // through that size's graded middle point.
    for (std::size_t i = 0; i < count; ++i)
        control.grading[i] = offsetAt(middle.grading, i) * 2.0
                           - (offsetAt(p1->grading, i) + offsetAt(p2->grading, i)) * 0.5;
}

void ImpExpMaths::fittingCurve(std::vector<Point*> const& points, GradingNest const& nest,
                               std::vector<QorCurve*>& curves)
{
    CurveCreator(m_type).TreatPointInflection(points, curves, nest);
}


// Takes the line with the lowest key out of the map and returns it as a chain of its own, so
// chainPolylines gives one chain for each line, in key order.
std::vector<Polyline> ImpExpMaths::sortPolyline(std::map<int, Polyline>& lines)
{
    std::vector<Polyline> result;
    if (lines.empty())
        return result;
    result.push_back(std::move(lines.begin()->second));
    lines.erase(lines.begin());
    return result;
}

void ImpExpMaths::interpolateGrading(Polyline& chain)
{
    if (chain.vertices.size() < 3)
        return;
    std::vector<Point*> points;
    points.reserve(chain.vertices.size());
    for (Point& point : chain.vertices)
        points.push_back(&point);
    // A closed chain wraps round; its last point repeats the first.
    bool const ring = isSamePos(*points.front(), *points.back(), kJoinTolerance);
    Point* const repeat = ring ? points.back() : nullptr;
    bool const repeatTakes = ring && takesGradingBetween(*repeat);
    // The repeated point is left out, so that it does not count as a stretch of its own; it gets
    // the first point's grading at the end.
    if (ring)
        points.pop_back();
    // A turn point without a grading is listed too. It counts as not moving, so the offsets of the
    // points beside it fade to zero towards it.
    std::vector<std::size_t> graded;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (!takesGradingBetween(*points[i]))
            graded.push_back(i);
    if (graded.empty())
        return;
    // In an open chain, points before the first listed one and after the last keep what they have.
    for (std::size_t k = 0; k + 1 < graded.size(); ++k)
        gradeBetween(points, graded[k], graded[k + 1]);
    if (ring) {
        // This is the stretch across the ring's end: with 6 points of which 1 and 4 are listed, it
        // runs from 4 to 1 + 6 = 7 and grades points 5 and 0. A single listed point is both ends,
        // and the others take its grading whole.
        gradeBetween(points, graded.back(), graded.front() + points.size());
        if (repeatTakes)
            repeat->grading = points.front()->grading;
    }
}

// Copies the lines one for one in key order and leaves the map as it is.
std::vector<Polyline> ImpExpMaths::resetPolyline(std::map<int, Polyline> const& lines)
{
    std::vector<Polyline> chains;
    for (auto const& line : lines)
        chains.push_back(line.second);
    return chains;
}

void ImpExpMaths::dropRepeatedPoints(std::vector<Polyline>& chains) const
{
    for (Polyline& chain : chains) {
        auto previous = chain.vertices.begin();
        if (previous == chain.vertices.end())
            continue;
        for (auto point = std::next(previous); point != chain.vertices.end();) {
            // previous is the last point kept, so a point is measured against that one and not
            // against a neighbour just erased.
            if (!isSamePos(*previous, *point, 1e-9)) {
                previous = point++;
                continue;
            }
            // The repetition that carries a turn point, a notch or a drill hole wins.
            if (isMarked(*point) && !isMarked(*previous))
                *previous = *point;
            point = chain.vertices.erase(point);
        }
    }
}

// The rules have to come first: interpolation fills only points whose grading is still empty, from
// the points around them.
void ImpExpMaths::setPointsGrading(RuleTable& rules, std::vector<Polyline>& chains)
{
    setPointGrand(rules, chains, m_type);
    for (Polyline& chain : chains)
        interpolateGrading(chain);
}

void ImpExpMaths::newPoint(QorPointPtr& created, Point const& point)
{
    // A curve point also comes out as a plain point; curveRun sets the other category where it is
    // wanted.
    created = boost::make_shared<QorPoint>(point.x, point.y, QorPoint::PlainPoint);
    created->grading.assign(point.grading.begin(), point.grading.end());
    if (point.type == Point::Notch) {
        // The notch's direction from its angle; none (720) means along the contour normal.
        bool hasAngle = std::isfinite(point.notchAngle) && std::fabs(point.notchAngle - 720.0) > 1e-9;
        double radians = point.notchAngle * M_PI / 180.0;
        // An angle of 90 degrees gives the direction (0, 1), while a missing or infinite angle
        // gives (0, 0).
        created->setNotch(hasAngle ? std::cos(radians) : 0.0, hasAngle ? std::sin(radians) : 0.0, 2);
    }
}

void ImpExpMaths::convertToCurveList(QorPointPtr start, QorPointPtr end, std::vector<Point> const& values,
                                     GradingNest& nest, std::vector<QorPointPtr>& pointsOut,
                                     std::vector<QorCurvePtr>& curvesOut)
{
    // The stretch from its first point to its last, as the curve step reads it: the two
    // ends, and the values themselves between them (the curve step only reads them).
    // Their room is reused from one stretch to the next (a stretch converted from inside
    // another's takes room of its own).
    struct Room
    {
        Point first;
        Point last;
        std::vector<Point*> pointers;
        bool busy = false;
    };
    // Each thread has its own room, so conversions on different threads do not disturb each other.
    thread_local Room reused;
    Room own;
    Room& room = reused.busy ? own : reused;
    struct Taken
    {
        Room& room;
        // The flag is cleared by the destructor, so the room is released even when createCurve
        // throws.
        explicit Taken(Room& r) : room(r) { room.busy = true; }
        ~Taken() { room.busy = false; }
    } const taken(room);
    auto setEndValue = [](QorPointPtr const& point, Point& value) {
        // The grading is swapped out while the other fields are reset and then swapped back, so
        // that its storage survives for the next stretch. Clearing it empties it without giving up
        // that storage.
        PointGrading kept;
        kept.swap(value.grading);
        value = Point();
        value.grading.swap(kept);
        value.grading.clear();
        if (point) {
            value.x = point->x();
            value.y = point->y();
            value.grading.assign(point->grading.begin(), point->grading.end());
        }
    };
    setEndValue(start, room.first);
    setEndValue(end, room.last);
    std::vector<Point*>& pointers = room.pointers;
    pointers.clear();
    pointers.push_back(&room.first);
    // The const is cast away only to fit the parameter's type. The values belong to the caller, so
    // the curve step must not write through these pointers.
    for (Point const& value : values)
        pointers.push_back(const_cast<Point*>(&value));
    pointers.push_back(&room.last);
    createCurve(start, end, pointers, nest, values, pointsOut, curvesOut);
}

double ImpExpMaths::squareDistancePoint(Point const& a, Point const& b)
{
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// The first match in the order of sections and entries wins. Without a match value is emptied, so
// a default set before the call would be lost.
bool ImpExpMaths::extractVariable(std::string const& name, std::list<Section>& sections, std::string& value) const
{
    std::string const wanted = normalizedName(name);
    for (Section const& section : sections) {
        for (HeaderEntry const& entry : section.headers) {
            if (normalizedName(entry.name) == wanted) {
                value = entry.value;
                return true;
            }
        }
    }
    value.clear();
    return false;
}

// False covers two cases: no rule file was found, or one was found and could not be read. Only the
// second sets failure, and only if the caller passed a string for it. The table is cleared first,
// so rules of an earlier drawing do not remain.
bool ImpExpMaths::readRuleTable(QString const& dxfFile, std::string const& ruleFile, RuleTable& table,
                                double factor, QString* failure) const
{
    table.clear();
    QString path = findRuleFile(dxfFile, ruleFile);
    if (path.isEmpty())
        return false;
    QString error;
    if (readRuleFile(path, table, factor, error))
        return true;
    if (TextLineComposer<char>* log = DefaultLogger(LogLevel3))
        *log << "Grade rule file" << path << "not read:" << error;
    if (failure)
        *failure = QStringLiteral("%1: %2").arg(QFileInfo(path).fileName(), error);
    return false;
}

QString ImpExpMaths::ruleFilePath(QString const& dxfFile, std::string const& ruleFile) const
{
    return findRuleFile(dxfFile, ruleFile);
}

void ImpExpMaths::scalePoints(VertexList& points, double factor) const
{
    for (Point& point : points)
        scalePoint(point, factor);
}

// Scales positions, sizes and grading offsets in place. Nothing records that it was done, so a
// second call would scale the section again.
void ImpExpMaths::scaleObjectsInSection(Section& section, double factor) const
{
    for (Text& text : section.texts)
        scaleText(text, factor);
    for (Block& block : section.blocks) {
        block.baseX *= factor;
        block.baseY *= factor;
        for (Polyline& polyline : block.polylines)
            scalePoints(polyline.vertices, factor);
        scalePoints(block.points, factor);
        scalePoints(block.keptPoints, factor);
        for (Line& line : block.lines) {
            scalePoint(line.start, factor);
            scalePoint(line.end, factor);
        }
        for (Text& text : block.texts)
            scaleText(text, factor);
        // An arc's angles are left alone, because even scaling does not turn anything.
        for (Arc& arc : block.arcs) {
            scalePoint(arc.centre, factor);
            arc.radius *= factor;
        }
    }
}

// Files a copy under its own number or the next free one: with 3 and 4 taken, another polyline
// numbered 3 goes to 5. A negative number starts the search at 0. The copy's number is set to its
// key, so the two agree.
int ImpExpMaths::addToPolylineMap(std::map<int, Polyline>& map, Polyline const& polyline) const
{
    int key = polyline.number < 0 ? 0 : polyline.number;
    while (map.count(key))
        ++key;
    Polyline& filed = map[key];
    filed = polyline;
    filed.number = key;
    return key;
}

// True when each vertex of the candidate lies within 1e-4 of the chain; only vertices are tested,
// not the edges between them. Either one being empty gives false.
bool ImpExpMaths::isOverLine(Polyline const& candidate, Polyline const& chain) const
{
    if (candidate.vertices.empty() || chain.vertices.empty())
        return false;
    for (Point const& point : candidate.vertices) {
        // A chain of one point has no segment, so its point is compared directly.
        bool onChain = chain.vertices.size() == 1 && isSamePos(point, chain.vertices.front(), 1e-4);
        for (auto a = chain.vertices.begin(), b = std::next(a); !onChain && b != chain.vertices.end(); ++a, ++b)
            onChain = segmentDistance(point, *a, *b) <= 1e-4;
        if (!onChain)
            return false;
    }
    return true;
}

// One single line has to carry the whole candidate; two lines that cover it only together do not
// count.
bool ImpExpMaths::isOverLine(Polyline const& candidate, std::map<int, Polyline> const& lines) const
{
    for (auto const& line : lines)
        if (isOverLine(candidate, line.second))
            return true;
    return false;
}

// Removes lines without extent: those with fewer than two points, or with all points within 1e-9
// of the first. A line of two distinct points stays.
void ImpExpMaths::deleteTwoPointMap(std::map<int, Polyline>& lines) const
{
    for (auto line = lines.begin(); line != lines.end();) {
        VertexList const& points = line->second.vertices;
        // For an empty list any_of never runs the test, so front() is not called on it.
        bool apart = std::any_of(points.begin(), points.end(),
                                 [&points](Point const& p) { return !isSamePos(p, points.front(), 1e-9); });
        if (points.size() < 2 || !apart)
            line = lines.erase(line);
        else
            ++line;
    }
}

// Sums the cross products along the outline, closing it from the last point to the first, and
// drops the sign so that the direction does not matter. A square of side 2 from the origin gives 0
// + 4 + 4 + 0 = 8 and so an area of 4.
double ImpExpMaths::area(Polyline const& polyline)
{
    double twice = 0.0;
    VertexList const& points = polyline.vertices;
    for (auto a = points.begin(); a != points.end(); ++a) {
        auto b = std::next(a) == points.end() ? points.begin() : std::next(a);
        twice += a->x * b->y - b->x * a->y;
    }
    return std::fabs(twice) / 2.0;
}

// The comparison is strict, as the ordering of a sort requires: larger areas come first, and equal
// ones give false both ways.
bool ImpExpMaths::compareArea(Polyline const& a, Polyline const& b) const
{
    return area(a) > area(b);
}

// The position in vectors is the size's index, so gaps have to be filled: entries for 0 and 2
// alone give three vectors, the middle one zero. The vectors run from base to each size's point,
// and negative indices are left out.
void ImpExpMaths::setGradingPoint(std::map<int, Point> perSize, Point base, std::vector<GeoPoint2D>& vectors) const
{
    vectors.clear();
    int last = perSize.empty() ? -1 : perSize.rbegin()->first;
    for (int index = 0; index <= last; ++index) {
        auto found = perSize.find(index);
        vectors.push_back(found == perSize.end() ? GeoPoint2D(0.0, 0.0)
                                                 : GeoPoint2D(found->second.x - base.x, found->second.y - base.y));
    }
}

// An internal line drawn along a sew line is that sew line: it is imported once.
void ImpExpMaths::deleteOverPointInSewAndinternalline(std::map<int, Polyline>& sewLines,
                                                      std::map<int, Polyline>& internalLines)
{
    for (auto line = internalLines.begin(); line != internalLines.end();)
        line = isOverLine(line->second, sewLines) ? internalLines.erase(line) : std::next(line);
}

void ImpExpMaths::multiSewPointToBorderPoint(std::map<int, Polyline>&, std::map<int, Polyline>&, double)
{
    ++thinAnswers().multiSewCalls;
}

bool ImpExpMaths::isPolygone(std::map<int, Polyline>, Point, Point)
{
    ++thinAnswers().isPolygoneCalls;
    return thinAnswers().isPolygone;
}

ImpExpMaths::ThinAnswers& ImpExpMaths::thinAnswers()
{
    static ThinAnswers answers;
    return answers;
}

// Measures to the endless line through a and b, where segmentDistance stops at the ends: for (0,
// 0), (10, 0) and the point (13, 4) this gives 4 and not 5. A null pointer gives 0, and coinciding
// a and b give the distance to a.
double ImpExpMaths::distancePoint2Line(Point const* p, Point const* a, Point const* b)
{
    if (!p || !a || !b)
        return 0.0;
    double dx = b->x - a->x;
    double dy = b->y - a->y;
    double length = std::sqrt(dx * dx + dy * dy);
    if (length == 0.0)
        return std::sqrt(squareDistancePoint(*p, *a));
    return std::fabs(dx * (p->y - a->y) - dy * (p->x - a->x)) / length;
}

// The foot of the perpendicular from p may lie beyond a or b. The result is a copy of p with only
// x and y replaced, so its type, tag and grading stay. When a and b coincide, p comes back
// unchanged.
Point ImpExpMaths::droopPointInLine(Point const& a, Point const& b, Point const& p)
{
    Point foot = p;
    double dx = b.x - a.x;
    double dy = b.y - a.y;
    double length2 = dx * dx + dy * dy;
    if (length2 == 0.0)
        return foot;
    double t = ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2;
    foot.x = a.x + t * dx;
    foot.y = a.y + t * dy;
    return foot;
}

// Plot and cut file records and their curves.

namespace {

// The keys of lines are not kept: with 0 and 4 in target, the next two go to 5 and 6, so nothing
// is overwritten. The two maps must be different ones, or the loop would keep meeting the lines it
// adds.
void appendLines(std::map<int, Polyline> const& lines, std::map<int, Polyline>& target)
{
    for (auto const& line : lines) {
        int key = target.empty() ? 0 : target.rbegin()->first + 1;
        target[key] = line.second;
    }
}

// Only the boundary line with the lowest key counts.
double firstBoundaryArea(DxfPieces const& record)
{
    return record.boundary.empty() ? 0.0 : ImpExpMaths::area(record.boundary.begin()->second);
}

void includePoint(GeoRectangle& bounds, Point const& point)
{
    bounds.include(GeoPoint2D(point.x, point.y));
}

} // namespace

void ImpExpMaths::curveRun(QorPointPtr const& start, QorPointPtr const& end, std::vector<Point> const& run,
                           GradingNest& nest, std::vector<QorPointPtr>& points, std::vector<QorCurvePtr>& curves)
{
    std::size_t const first = points.size();
    convertToCurveList(start, end, run, nest, points, curves);
    // newPoint made the inner points plain ones. Starting at first leaves alone the points that
    // were there before this call.
    for (std::size_t i = first; i < points.size(); ++i)
        points[i]->setCategory(QorPoint::CurvePoint);
}

// Splits the run at its middle point into two curves. A single quadratic whose ends coincide would
// fold into a line there and back, so a closed stretch needs two. In a run of 5, points 0 and 1 go
// to the first curve, point 2 becomes the plain point between, and points 3 and 4 go to the
// second.
void ImpExpMaths::dealCloseCurve(QorContourPtr const& contour, std::vector<QorCurvePtr>& curves, GradingNest& nest,
                                 QorPointPtr const& start, QorPointPtr const& end, std::vector<Point> run)
{
    if (!contour || run.empty())
        return;
    std::size_t const middle = run.size() / 2;
    QorPointPtr turn;
    newPoint(turn, run[middle]);
    turn->setCategory(QorPoint::PlainPoint);
    std::vector<QorPointPtr> points;
    std::vector<QorCurvePtr> made;
    curveRun(start, turn, std::vector<Point>(run.begin(), run.begin() + long(middle)), nest, points, made);
    // Points have to be added in their order along the contour: first half, turn, second half. The
    // start and the end are not added here.
    for (QorPointPtr const& point : points)
        contour->addPoint(point);
    contour->addPoint(turn);
    // curveRun appends, so the first half's points have to go or they would be added twice. made
    // is kept, because it gathers both curves.
    points.clear();
    curveRun(turn, end, std::vector<Point>(run.begin() + long(middle) + 1, run.end()), nest, points, made);
    for (QorPointPtr const& point : points)
        contour->addPoint(point);
    curves.insert(curves.end(), made.begin(), made.end());
}

// Answers 0 when the stored record is at least as large as the added one, else 1, so equal areas
// favour the stored record.
int ImpExpMaths::compareArea(DxfPieces const& stored, DxfPieces const& added) const
{
    return firstBoundaryArea(stored) >= firstBoundaryArea(added) ? 0 : 1;
}

// Returns the rectangle around the record's lines, points and texts; no areas are compared. The
// mirror line and the grade reference line are not included.
GeoRectangle ImpExpMaths::compareArea(DxfPieces const& record) const
{
    GeoRectangle bounds;
    for (std::map<int, Polyline> const* lines : {&record.boundary, &record.sewLines, &record.internalLines})
        for (auto const& line : *lines)
            for (Point const& point : line.second.vertices)
                includePoint(bounds, point);
    for (VertexList const* points : {&record.points, &record.internalPoints})
        for (Point const& point : *points)
            includePoint(bounds, point);
    // A text counts by its position alone, without its extent.
    for (QListEx<QorText> const* texts : {&record.infoTexts, &record.texts})
        for (QorText const& text : *texts)
            bounds.include(GeoPoint2D(text.x, text.y));
    return bounds;
}

// Merges source into target without replacing what target has: names are taken over only where
// empty, and the mirror and grade reference lines only where their number is negative, which marks
// them as unset. The two records must be different ones, since lists are appended while the source
// is read.
void ImpExpMaths::copyDxfPiece(DxfPieces const& source, DxfPieces& target) const
{
    // A piece keeps its first boundary; the outlines of later records are added as internal lines.
    if (target.boundary.empty())
        target.boundary = source.boundary;
    else
        appendLines(source.boundary, target.internalLines);
    appendLines(source.sewLines, target.sewLines);
    appendLines(source.internalLines, target.internalLines);
    target.infoTexts.append(source.infoTexts);
    target.texts.append(source.texts);
    target.points.insert(target.points.end(), source.points.begin(), source.points.end());
    target.internalPoints.insert(target.internalPoints.end(), source.internalPoints.begin(),
                                 source.internalPoints.end());
    if (target.mirrorLine.number < 0)
        target.mirrorLine = source.mirrorLine;
    if (target.gradeReferenceLine.number < 0)
        target.gradeReferenceLine = source.gradeReferenceLine;
    if (target.sizeName.empty())
        target.sizeName = source.sizeName;
    if (target.pieceName.empty())
        target.pieceName = source.pieceName;
}

} // namespace Import
} // namespace QorSystem
