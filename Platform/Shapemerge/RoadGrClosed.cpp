#include <Shapemerge/RoadGrClosed.h>

#include <QorConjoin/CDbGroupObject.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/LineObject.h>

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace QorSystem {

namespace {

// The lines as a plane graph: nodes are points, each edge one straight step of a line, kept
// as two opposite half-edges (2e from the step's first point, 2e + 1 back).
struct PlaneGraph
{
    std::vector<CDbPointQOR*> nodes;
    std::vector<std::pair<int, int>> edges;
    // Outgoing half-edges of each node, by the angle of their direction.
    std::vector<std::vector<int>> around;
    // Each half-edge's place in its origin's `around`.
    std::vector<int> place;

    int from(int half) const { return half % 2 == 0 ? edges[size_t(half / 2)].first : edges[size_t(half / 2)].second; }
    int to(int half) const { return from(half ^ 1); }
    double angle(int half) const
    {
        GeoPoint2D const& a = *nodes[size_t(from(half))];
        GeoPoint2D const& b = *nodes[size_t(to(half))];
        return std::atan2(b.y() - a.y(), b.x() - a.x());
    }
    // The half-edge that continues the face on the left of `half`.
    int next(int half) const
    {
        int back = half ^ 1;
        std::vector<int> const& out = around[size_t(from(back))];
        int at = place[size_t(back)];
        return out[size_t((at + int(out.size()) - 1) % int(out.size()))];
    }
};

PlaneGraph graphOf(CDbGroupObject const& group)
{
    PlaneGraph graph;
    std::unordered_map<CDbPointQOR const*, int> index;
    // Each step once, by its two nodes.
    std::unordered_set<unsigned long long> seen;
    auto nodeOf = [&](CDbPointQOR* point) {
        auto found = index.emplace(point, int(graph.nodes.size()));
        if (found.second)
            graph.nodes.push_back(point);
        return found.first->second;
    };
    for (LineObject const* line : group.lines()) {
        std::vector<CDbPointQOR*> points = line->points();
        for (size_t i = 1; i < points.size(); ++i) {
            if (!points[i - 1] || !points[i] || points[i - 1] == points[i])
                continue;
            int a = nodeOf(points[i - 1]);
            int b = nodeOf(points[i]);
            unsigned long long const key =
                (static_cast<unsigned long long>(std::min(a, b)) << 32) | static_cast<unsigned int>(std::max(a, b));
            if (seen.insert(key).second)
                graph.edges.emplace_back(a, b);
        }
    }
    graph.around.resize(graph.nodes.size());
    for (int half = 0; half < int(graph.edges.size() * 2); ++half)
        graph.around[size_t(graph.from(half))].push_back(half);
    graph.place.resize(graph.edges.size() * 2);
    for (std::vector<int>& out : graph.around) {
        std::sort(out.begin(), out.end(), [&graph](int a, int b) { return graph.angle(a) < graph.angle(b); });
        for (size_t i = 0; i < out.size(); ++i)
            graph.place[size_t(out[i])] = int(i);
    }
    return graph;
}

double signedArea(std::vector<CDbPointQOR*> const& ring)
{
    double area = 0.0;
    for (size_t i = 0; i < ring.size(); ++i) {
        GeoPoint2D const& a = *ring[i];
        GeoPoint2D const& b = *ring[(i + 1) % ring.size()];
        area += a.x() * b.y() - b.x() * a.y();
    }
    return area * 0.5;
}

// Drops the lines a walk goes out and back along (a, b, a becomes a), round the ring's end too.
std::vector<CDbPointQOR*> withoutSpurs(std::vector<CDbPointQOR*> const& walk)
{
    std::vector<CDbPointQOR*> ring;
    for (CDbPointQOR* point : walk) {
        if (ring.size() >= 2 && ring[ring.size() - 2] == point)
            ring.pop_back();
        else
            ring.push_back(point);
    }
    size_t first = 0;
    while (ring.size() - first >= 3) {
        if (ring[first + 1] == ring.back()) {
            first += 1;
            ring.pop_back();
        } else if (ring[ring.size() - 2] == ring[first]) {
            ring.pop_back();
            ring.pop_back();
        } else {
            break;
        }
    }
    ring.erase(ring.begin(), ring.begin() + long(first));
    return ring;
}

} // namespace

bool RoadGrClosed::findClosePathMaximal(CDbGroupObject const& group, std::vector<CDbPointQOR*>& path)
{
    path.clear();
    PlaneGraph graph = graphOf(group);
    std::vector<bool> walked(graph.edges.size() * 2, false);
    double largest = 0.0;
    for (int start = 0; start < int(walked.size()); ++start) {
        if (walked[size_t(start)])
            continue;
        std::vector<CDbPointQOR*> walk;
        for (int half = start; !walked[size_t(half)]; half = graph.next(half)) {
            walked[size_t(half)] = true;
            walk.push_back(graph.nodes[size_t(graph.from(half))]);
        }
        double area = std::fabs(signedArea(walk));
        if (area > largest * (1.0 + 1e-9) + 1e-12) {
            largest = area;
            path = walk;
        }
    }
    path = withoutSpurs(path);
    if (path.size() < 3 || std::fabs(signedArea(path)) <= 1e-12) {
        path.clear();
        return false;
    }
    return true;
}

} // namespace QorSystem
