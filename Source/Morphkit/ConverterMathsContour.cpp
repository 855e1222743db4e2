// Contour assembly: chaining the converted polylines and handing them to the back end.
#include "ConverterMaths.h"

#include <Shapebase/GradingNest.h>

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

// Appends `tail`'s vertices after its first to `head`.
void appendAfterFirst(std::list<Point>& head, std::list<Point> const& tail)
{
    if (!tail.empty())
        head.insert(head.end(), std::next(tail.begin()), tail.end());
}

} // namespace

QorContourPtr ConvertMath::convertToContour(PolylineMap const& polylines, GradingNest& nest)
{
    std::vector<Polyline> chains = resetPolyline(polylines);
    setPointGrand(nest, chains);
    return Import::ImpExpMaths::convertToContour(chains, nest);
}

std::list<QorContourPtr> ConvertMath::convertToContourList(PolylineMap, PolylineMap lines, GradingNest& nest,
                                                           bool sewing)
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

    std::list<QorContourPtr> contours;
    for (std::vector<Polyline> const& group : groups) {
        std::vector<Polyline> copy = group;
        // A polyline without vertices makes no contour.
        if (copy.empty() || copy.front().vertices.empty())
            continue;
        setPointGrand(nest, copy);
        contours.push_back(Import::ImpExpMaths::convertToContour(copy, nest));
    }
    return contours;
}

std::vector<Polyline> ConvertMath::sortPolyline(PolylineMap& polylines)
{
    std::vector<Polyline> result;
    if (polylines.empty())
        return result;
    Polyline chain = polylines.begin()->second;
    polylines.erase(polylines.begin());
    std::list<Point>& vertices = chain.vertices;
    for (auto candidate = polylines.begin(); !vertices.empty() && candidate != polylines.end();) {
        std::list<Point> const& next = candidate->second.vertices;
        if (next.empty() || !joinsAtEnd(vertices.back(), next.front())) {
            ++candidate;
            continue;
        }
        Point const& first = next.front();
        if (Import::isSamePos(vertices.back(), first, kSamePosition)) {
            if (first.type == Point::CurvePoint || first.type == Point::Notch)
                vertices.back() = first;
            appendAfterFirst(vertices, next);
        } else {
            // Near but apart: a straight step bridges the gap.
            vertices.insert(vertices.end(), next.begin(), next.end());
        }
        polylines.erase(candidate);
        candidate = polylines.begin();
    }
    result.push_back(chain);
    return result;
}

bool ConvertMath::isPolylineClosed(Polyline const& polyline) const
{
    std::list<Point> const& vertices = polyline.vertices;
    return vertices.size() >= 3 && squareDistancePoint(vertices.front(), vertices.back()) < kClosedLimit;
}

void G_ConnectLine(PolylineMap& polylines)
{
    if (polylines.size() < 2)
        return;
    for (auto a = polylines.begin(); a != polylines.end(); ++a) {
        for (auto b = std::next(a); b != polylines.end();) {
            std::list<Point>& head = a->second.vertices;
            std::list<Point>& tail = b->second.vertices;
            if (head.empty() || tail.empty()) {
                ++b;
                continue;
            }
            auto same = [](Point const& p, Point const& q) { return Import::isSamePos(p, q, kSamePosition); };
            if (same(head.back(), tail.front())) {
                appendAfterFirst(head, tail);
            } else if (same(head.back(), tail.back())) {
                tail.reverse();
                appendAfterFirst(head, tail);
            } else if (same(head.front(), tail.front())) {
                tail.reverse();
                appendAfterFirst(tail, head);
                a->second = b->second;
            } else if (same(head.front(), tail.back())) {
                appendAfterFirst(tail, head);
                a->second = b->second;
            } else {
                ++b;
                continue;
            }
            b = polylines.erase(b);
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

bool G_GetEnclosingRectangle(std::list<Point> const& points, double& minX, double& minY, double& maxX,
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
