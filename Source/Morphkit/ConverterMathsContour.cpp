// Contour assembly: chaining the converted polylines and handing them to the back end.
#include "ConverterMaths.h"

#include <Shapebase/GradingNest.h>

#include <cmath>
#include <set>

namespace QorSystem {
namespace Converter {

namespace {

const double kSamePosition = 1e-12;
// Squared distances: a polyline continues a chain, a polyline is closed.
const double kChainLimit = 0.001;
const double kClosedLimit = 0.01;

bool joinsAtEnd(Point const& end, Point const& start)
{
    return Import::ImpExpMaths::squareDistancePoint(end, start) < kChainLimit;
}

// The first vertices of a map's polylines in a grid of cells as wide as the chaining
// distance, so that the polyline continuing a chain is found among its end's neighbours
// instead of by a scan of the whole map. It finds what a scan in key order finds: the
// polyline with the smallest key whose first vertex lies near enough.
class StartIndex
{
public:
    explicit StartIndex(PolylineMap& polylines) : m_polylines(polylines)
    {
        for (PolylineMap::iterator line = polylines.begin(); line != polylines.end(); ++line) {
            Cell cell;
            if (!line->second.vertices.empty() && cellOf(line->second.vertices.front(), cell))
                m_cells[cell].insert(line->first);
        }
    }

    // Takes the polyline out of the index that continues a chain ending at `end`; the
    // map's end when none does.
    PolylineMap::iterator takeNearest(Point const& end)
    {
        Cell centre;
        if (!cellOf(end, centre))
            return m_polylines.end();
        int best = 0;
        bool found = false;
        Cell bestCell;
        // Two cells each way, so that no rounding of the division hides a neighbour.
        for (double dx = -2; dx <= 2; ++dx) {
            for (double dy = -2; dy <= 2; ++dy) {
                Cell const cell(centre.first + dx, centre.second + dy);
                auto keys = m_cells.find(cell);
                if (keys == m_cells.end())
                    continue;
                for (int key : keys->second) {
                    if (found && key >= best)
                        break;
                    if (joinsAtEnd(end, m_polylines.at(key).vertices.front())) {
                        best = key;
                        bestCell = cell;
                        found = true;
                        break;
                    }
                }
            }
        }
        if (!found)
            return m_polylines.end();
        m_cells[bestCell].erase(best);
        return m_polylines.find(best);
    }

private:
    typedef std::pair<double, double> Cell;

    static bool cellOf(Point const& point, Cell& cell)
    {
        if (!std::isfinite(point.x) || !std::isfinite(point.y))
            return false;
        double const size = std::sqrt(kChainLimit);
        cell = Cell(std::floor(point.x / size), std::floor(point.y / size));
        return std::isfinite(cell.first) && std::isfinite(cell.second);
    }

    PolylineMap& m_polylines;
    std::map<Cell, std::set<int>> m_cells;
};

// The end vertices of a map's polylines in a fine grid, so that the polylines that meet a
// line's ends are found among its neighbours instead of by comparing every pair.
class EndIndex
{
public:
    explicit EndIndex(PolylineMap& polylines) : m_polylines(polylines)
    {
        for (auto const& line : polylines)
            update(line, true);
    }

    void remove(PolylineMap::value_type const& line) { update(line, false); }

    // The polyline with the smallest key above `after` one of whose ends coincides with
    // one of `vertices`'s ends; the map's end when there is none.
    PolylineMap::iterator nextJoining(VertexList const& vertices, int after)
    {
        PolylineMap::iterator best = m_polylines.end();
        if (vertices.empty())
            return best;
        for (Point const* end : {&vertices.back(), &vertices.front()}) {
            Cell centre;
            if (!cellOf(*end, centre))
                continue;
            for (double dx = -1; dx <= 1; ++dx) {
                for (double dy = -1; dy <= 1; ++dy) {
                    auto keys = m_cells.find(Cell(centre.first + dx, centre.second + dy));
                    if (keys == m_cells.end())
                        continue;
                    for (auto key = keys->second.upper_bound(after); key != keys->second.end(); ++key) {
                        if (best != m_polylines.end() && *key >= best->first)
                            break;
                        PolylineMap::iterator line = m_polylines.find(*key);
                        if (line == m_polylines.end())
                            continue;
                        VertexList const& other = line->second.vertices;
                        if (Import::isSamePos(*end, other.front(), kSamePosition)
                            || Import::isSamePos(*end, other.back(), kSamePosition)) {
                            best = line;
                            break;
                        }
                    }
                }
            }
        }
        return best;
    }

private:
    typedef std::pair<double, double> Cell;

    static bool cellOf(Point const& point, Cell& cell)
    {
        if (!std::isfinite(point.x) || !std::isfinite(point.y))
            return false;
        cell = Cell(std::floor(point.x / kCell), std::floor(point.y / kCell));
        return std::isfinite(cell.first) && std::isfinite(cell.second);
    }

    void update(PolylineMap::value_type const& line, bool add)
    {
        VertexList const& vertices = line.second.vertices;
        if (vertices.empty())
            return;
        for (Point const* end : {&vertices.front(), &vertices.back()}) {
            Cell cell;
            if (!cellOf(*end, cell))
                continue;
            if (add)
                m_cells[cell].insert(line.first);
            else
                m_cells[cell].erase(line.first);
        }
    }

    // Far wider than the tolerance of coinciding ends, so that coinciding ends lie in
    // neighbouring cells.
    static constexpr double kCell = 1e-9;

    PolylineMap& m_polylines;
    std::map<Cell, std::set<int>> m_cells;
};

// Appends `tail`'s vertices after its first to `head`.
void appendAfterFirst(VertexList& head, VertexList const& tail)
{
    if (!tail.empty())
        head.insert(head.end(), std::next(tail.begin()), tail.end());
}

} // namespace

QorContourPtr ConvertMath::convertToContour(PolylineMap const& polylines, GradingNest& nest)
{
    // The contour's points get one offset per size of the nest there.
    std::vector<Polyline> chains = resetPolyline(polylines);
    return Import::ImpExpMaths::convertToContour(chains, nest);
}

QorContourPtr ConvertMath::takeContour(PolylineMap&& polylines, GradingNest& nest)
{
    std::vector<Polyline> chains;
    chains.reserve(polylines.size());
    for (auto& line : polylines)
        chains.push_back(std::move(line.second));
    PolylineMap().swap(polylines);
    return Import::ImpExpMaths::convertToContour(chains, nest);
}

std::list<QorContourPtr> ConvertMath::convertToContourList(PolylineMap const&, PolylineMap lines,
                                                           GradingNest& nest, bool sewing)
{
    std::list<QorContourPtr> contours;
    for (std::vector<Polyline>& chain : contourChains(std::move(lines), sewing)) {
        if (QorContourPtr contour = chainContour(chain, nest))
            contours.push_back(contour);
    }
    return contours;
}

std::vector<std::vector<Polyline>> ConvertMath::contourChains(PolylineMap lines, bool sewing)
{
    std::vector<std::vector<Polyline>> groups;
    while (!lines.empty()) {
        std::size_t const before = lines.size();
        groups.push_back(sortPolyline(lines));
        if (lines.size() >= before)
            lines.erase(lines.begin());
    }
    if (!sewing)
        Import::changeLineEndPointType(groups);
    Import::changeTypePointOfIntersection(groups);
    return groups;
}

QorContourPtr ConvertMath::chainContour(std::vector<Polyline>& chain, GradingNest& nest)
{
    // A polyline without vertices makes no contour.
    if (chain.empty() || chain.front().vertices.empty())
        return QorContourPtr();
    return Import::ImpExpMaths::convertToContour(chain, nest);
}

std::vector<Polyline> ConvertMath::sortPolyline(PolylineMap& polylines)
{
    std::vector<Polyline> result;
    if (polylines.empty())
        return result;
    Polyline chain = std::move(polylines.begin()->second);
    polylines.erase(polylines.begin());
    VertexList& vertices = chain.vertices;
    StartIndex starts(polylines);
    while (!vertices.empty()) {
        PolylineMap::iterator candidate = starts.takeNearest(vertices.back());
        if (candidate == polylines.end())
            break;
        // The next polyline's vertices move over; it leaves the map.
        VertexList& next = candidate->second.vertices;
        Point const& first = next.front();
        if (Import::isSamePos(vertices.back(), first, kSamePosition)) {
            if (first.type == Point::CurvePoint || first.type == Point::Notch)
                vertices.back() = first;
            next.pop_front();
        }
        // Near but apart, all of them: a straight step bridges the gap.
        vertices.splice(vertices.end(), next);
        polylines.erase(candidate);
    }
    result.push_back(std::move(chain));
    return result;
}

bool ConvertMath::isPolylineClosed(Polyline const& polyline) const
{
    VertexList const& vertices = polyline.vertices;
    return vertices.size() >= 3 && squareDistancePoint(vertices.front(), vertices.back()) < kClosedLimit;
}

void G_ConnectLine(PolylineMap& polylines)
{
    if (polylines.size() < 2)
        return;
    EndIndex ends(polylines);
    auto same = [](Point const& p, Point const& q) { return Import::isSamePos(p, q, kSamePosition); };
    for (auto a = polylines.begin(); a != polylines.end(); ++a) {
        VertexList& head = a->second.vertices;
        // The polylines after A in key order, each compared once against A's ends as they
        // are when it is reached: the next one to join is the first after the last joined.
        int passed = a->first;
        for (auto b = ends.nextJoining(head, passed); b != polylines.end(); b = ends.nextJoining(head, passed)) {
            passed = b->first;
            ends.remove(*b);
            VertexList& tail = b->second.vertices;
            if (same(head.back(), tail.front())) {
                appendAfterFirst(head, tail);
            } else if (same(head.back(), tail.back())) {
                tail.reverse();
                appendAfterFirst(head, tail);
            } else if (same(head.front(), tail.front())) {
                tail.reverse();
                appendAfterFirst(tail, head);
                a->second = b->second;
            } else {
                appendAfterFirst(tail, head);
                a->second = b->second;
            }
            polylines.erase(b);
        }
    }
}

PolylineMap::iterator moveIterator(PolylineMap& polylines, PolylineMap::iterator it, int steps)
{
    for (; steps > 0 && it != polylines.end(); --steps)
        ++it;
    for (; steps < 0 && it != polylines.begin(); ++steps)
        --it;
    return it;
}

bool G_GetEnclosingRectangle(VertexList const& points, double& minX, double& minY, double& maxX,
                             double& maxY)
{
    if (points.empty())
        return false;
    minX = maxX = points.front().x;
    minY = maxY = points.front().y;
    for (Point const& point : points) {
        if (point.x < minX)
            minX = point.x;
        else if (point.x > maxX)
            maxX = point.x;
        if (point.y < minY)
            minY = point.y;
        else if (point.y > maxY)
            maxY = point.y;
    }
    return true;
}

} // namespace Converter
} // namespace QorSystem
