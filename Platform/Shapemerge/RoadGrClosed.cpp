#include <Shapemerge/RoadGrClosed.h>

#include <QorConjoin/CDbGroupObject.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/LineObject.h>
#include <QorCore/RadixSort.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace QorSystem {

namespace {

struct Position
{
    double x;
    double y;
};

// The lines as a plane graph: nodes are points, each edge one straight step of a line, kept
// as two opposite half-edges (2e from the step's first point, 2e + 1 back). Nodes are numbered
// in the order the lines first reach them, edges in the order of their first step.
struct PlaneGraph
{
    std::vector<CDbPointQOR*> nodes;
    std::vector<Position> positions;
    // Each half-edge's origin node: half 2e and 2e + 1 are edge e's two ends.
    std::vector<int> origin;
    // The half-edge that continues the face on the left of each half-edge.
    std::vector<int> next;

    int from(int half) const { return origin[size_t(half)]; }
    int to(int half) const { return origin[size_t(half ^ 1)]; }
};

// Calls `visit(a, b)` for each step of the line: consecutive points of its first point, its
// curve's inner points and its second point, both set and apart.
template <typename Visit>
void forEachStep(LineObject const& line, Visit const& visit)
{
    CDbPointQOR* previous = nullptr;
    bool started = false;
    auto take = [&](CDbPointQOR* point) {
        if (started && previous && point && previous != point)
            visit(previous, point);
        previous = point;
        started = true;
    };
    if (line.getV1())
        take(line.getV1());
    if (CurveObject const* curve = line.getCurve()) {
        for (CDbPointQOR* inner : curve->innerPoints())
            take(inner);
    }
    if (line.getV2())
        take(line.getV2());
}

// Each entry of `ends` as a node number, counted in the order of first appearance; the nodes'
// points go to `nodes`. Found by sorting the entries by point (equal points in their order).
std::vector<int> nodeNumbers(std::vector<CDbPointQOR*> const& ends, std::vector<CDbPointQOR*>& nodes)
{
    struct Entry
    {
        std::uintptr_t point;
        unsigned int at;
    };
    std::vector<Entry> sorted(ends.size());
    for (size_t i = 0; i < ends.size(); ++i)
        sorted[i] = Entry{reinterpret_cast<std::uintptr_t>(ends[i]), unsigned(i)};
    radixSortBy(sorted, [](Entry const& entry) { return std::uint64_t(entry.point); });
    // Each entry's first appearance of the same point (itself for a first one).
    std::vector<unsigned int> firstOf(ends.size());
    for (size_t i = 0; i < sorted.size(); ++i) {
        bool const head = i == 0 || sorted[i].point != sorted[i - 1].point;
        firstOf[sorted[i].at] = head ? sorted[i].at : firstOf[sorted[i - 1].at];
    }
    std::vector<int> number(ends.size());
    for (size_t i = 0; i < ends.size(); ++i) {
        if (firstOf[i] == i) {
            number[i] = int(nodes.size());
            nodes.push_back(ends[i]);
        } else {
            number[i] = number[firstOf[i]];
        }
    }
    return number;
}

// Offsets of the groups of a counting sort: group k holds [first[k], first[k + 1]).
std::vector<int> groupStarts(std::vector<int> const& keys, size_t groups)
{
    std::vector<int> first(groups + 1, 0);
    for (int key : keys)
        ++first[size_t(key) + 1];
    for (size_t k = 0; k < groups; ++k)
        first[k + 1] += first[k];
    return first;
}

PlaneGraph graphOf(CDbGroupObject const& group)
{
    PlaneGraph graph;
    // Every step's two points, in the order of the lines.
    std::vector<CDbPointQOR*> ends;
    for (LineObject const* line : group.lines())
        forEachStep(*line, [&ends](CDbPointQOR* a, CDbPointQOR* b) {
            ends.push_back(a);
            ends.push_back(b);
        });
    std::vector<int> const number = nodeNumbers(ends, graph.nodes);
    size_t const nodeCount = graph.nodes.size();
    graph.positions.resize(nodeCount);
    for (size_t node = 0; node < nodeCount; ++node)
        graph.positions[node] = Position{graph.nodes[node]->x(), graph.nodes[node]->y()};

    // Each step once, by its two nodes: the steps grouped by their lower node, in step order,
    // keep the first of each higher node.
    size_t const steps = ends.size() / 2;
    std::vector<int> lower(steps);
    for (size_t s = 0; s < steps; ++s)
        lower[s] = std::min(number[2 * s], number[2 * s + 1]);
    std::vector<int> const lowerFirst = groupStarts(lower, nodeCount);
    std::vector<int> byLower(steps);
    {
        std::vector<int> filled(lowerFirst.begin(), lowerFirst.end() - 1);
        for (size_t s = 0; s < steps; ++s)
            byLower[size_t(filled[size_t(lower[s])]++)] = int(s);
    }
    std::vector<char> kept(steps, 0);
    std::vector<std::pair<int, int>> higher;
    for (size_t node = 0; node < nodeCount; ++node) {
        higher.clear();
        for (int at = lowerFirst[node]; at < lowerFirst[node + 1]; ++at) {
            int const s = byLower[size_t(at)];
            higher.emplace_back(std::max(number[2 * size_t(s)], number[2 * size_t(s) + 1]), s);
        }
        std::sort(higher.begin(), higher.end());
        for (size_t i = 0; i < higher.size(); ++i) {
            if (i == 0 || higher[i].first != higher[i - 1].first)
                kept[size_t(higher[i].second)] = 1;
        }
    }
    for (size_t s = 0; s < steps; ++s) {
        if (kept[s]) {
            graph.origin.push_back(number[2 * s]);
            graph.origin.push_back(number[2 * s + 1]);
        }
    }

    // Half-edges grouped by their origin in one array, each node's in rising order before
    // they are sorted by the angle of their direction.
    int const halves = int(graph.origin.size());
    std::vector<int> const first = groupStarts(graph.origin, nodeCount);
    std::vector<int> around(static_cast<size_t>(halves));
    {
        std::vector<int> filled(first.begin(), first.end() - 1);
        for (int half = 0; half < halves; ++half)
            around[size_t(filled[size_t(graph.from(half))]++)] = half;
    }
    std::vector<double> directions(static_cast<size_t>(halves));
    for (int half = 0; half < halves; ++half) {
        Position const& a = graph.positions[size_t(graph.from(half))];
        Position const& b = graph.positions[size_t(graph.to(half))];
        directions[size_t(half)] = std::atan2(b.y - a.y, b.x - a.x);
    }
    // Each half-edge's place in `around`.
    std::vector<int> place(static_cast<size_t>(halves));
    for (size_t node = 0; node < nodeCount; ++node) {
        auto const begin = around.begin() + first[node];
        auto const end = around.begin() + first[node + 1];
        std::sort(begin, end, [&directions](int a, int b) { return directions[size_t(a)] < directions[size_t(b)]; });
        for (int at = first[node]; at < first[node + 1]; ++at)
            place[size_t(around[size_t(at)])] = at;
    }
    // The face on the left of a half-edge goes on with the half-edge before its twin round
    // the twin's origin.
    graph.next.resize(size_t(halves));
    for (int half = 0; half < halves; ++half) {
        int const node = graph.from(half ^ 1);
        int const begin = first[size_t(node)];
        int const at = place[size_t(half ^ 1)];
        graph.next[size_t(half)] = around[size_t(at == begin ? first[size_t(node) + 1] - 1 : at - 1)];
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
    std::vector<char> walked(graph.origin.size(), 0);
    double largest = 0.0;
    int best = -1;
    // Each face's signed area summed as it is walked, in the order of its points.
    for (int start = 0; start < int(walked.size()); ++start) {
        if (walked[size_t(start)])
            continue;
        Position const& begin = graph.positions[size_t(graph.from(start))];
        Position const* previous = &begin;
        double twice = 0.0;
        walked[size_t(start)] = 1;
        for (int half = graph.next[size_t(start)]; !walked[size_t(half)]; half = graph.next[size_t(half)]) {
            walked[size_t(half)] = 1;
            Position const& point = graph.positions[size_t(graph.from(half))];
            twice += previous->x * point.y - point.x * previous->y;
            previous = &point;
        }
        twice += previous->x * begin.y - begin.x * previous->y;
        double area = std::fabs(twice * 0.5);
        if (area > largest * (1.0 + 1e-9) + 1e-12) {
            largest = area;
            best = start;
        }
    }
    if (best >= 0) {
        int half = best;
        do {
            path.push_back(graph.nodes[size_t(graph.from(half))]);
            half = graph.next[size_t(half)];
        } while (half != best);
    }
    path = withoutSpurs(path);
    if (path.size() < 3 || std::fabs(signedArea(path)) <= 1e-12) {
        path.clear();
        return false;
    }
    return true;
}

} // namespace QorSystem
