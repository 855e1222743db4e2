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
    // Outgoing half-edges of each node, by the angle of their direction: node n's are
    // around[first[n]] to around[first[n + 1] - 1].
    std::vector<int> around;
    std::vector<int> first;
    // Each half-edge's place in `around`.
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
        int const node = from(half ^ 1);
        int const begin = first[size_t(node)];
        int const at = place[size_t(half ^ 1)];
        return around[size_t(at == begin ? first[size_t(node) + 1] - 1 : at - 1)];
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
    std::vector<CDbPointQOR*> points;
    for (LineObject const* line : group.lines()) {
        points = line->points();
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
    // Half-edges grouped by their origin in one array, each node's in rising order before
    // they are sorted by angle.
    int const halves = int(graph.edges.size() * 2);
    graph.first.assign(graph.nodes.size() + 1, 0);
    for (int half = 0; half < halves; ++half)
        ++graph.first[size_t(graph.from(half)) + 1];
    for (size_t node = 0; node < graph.nodes.size(); ++node)
        graph.first[node + 1] += graph.first[node];
    graph.around.resize(size_t(halves));
    std::vector<int> filled(graph.first.begin(), graph.first.end() - 1);
    for (int half = 0; half < halves; ++half)
        graph.around[size_t(filled[size_t(graph.from(half))]++)] = half;
    std::vector<double> directions(static_cast<size_t>(halves));
    for (int half = 0; half < halves; ++half)
        directions[size_t(half)] = graph.angle(half);
    graph.place.resize(size_t(halves));
    for (size_t node = 0; node < graph.nodes.size(); ++node) {
        auto const begin = graph.around.begin() + graph.first[node];
        auto const end = graph.around.begin() + graph.first[node + 1];
        std::sort(begin, end, [&directions](int a, int b) { return directions[size_t(a)] < directions[size_t(b)]; });
        for (int at = graph.first[node]; at < graph.first[node + 1]; ++at)
            graph.place[size_t(graph.around[size_t(at)])] = at;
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
    std::vector<CDbPointQOR*> walk;
    for (int start = 0; start < int(walked.size()); ++start) {
        if (walked[size_t(start)])
            continue;
        walk.clear();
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
