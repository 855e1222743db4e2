#pragma once

#include <QorImpExp/Point.h>

#include <cstddef>
#include <unordered_map>
#include <utility>
#include <vector>

namespace QorSystem {
namespace Import {

// Points by their place, in square cells twice as wide as the distance within which two places
// are the same: the points near a place are found in the four cells nearest to it, in time that
// grows with how many lie there and not with how many the grid holds. Holds pointers; the points
// must outlive their entries.
class PointGrid
{
public:
    // `tolerance` above 0.
    explicit PointGrid(double tolerance);

    void clear();
    void add(Point* point);
    // The points within the tolerance of `place` (isSamePos), in the order they were added.
    std::vector<Point*> near(Point const& place) const;
    // The same, as places in that order (0 for the first point added).
    std::vector<std::size_t> nearIndexes(Point const& place) const;

private:
    typedef std::pair<long long, long long> Cell;
    struct CellHash
    {
        std::size_t operator()(Cell const& cell) const;
    };
    typedef std::pair<std::size_t, Point*> Entry; // added as the n-th, the point

    long long cellOf(double coordinate) const;
    // The cell beside a coordinate's own on the side nearer to it.
    long long neighbourOf(double coordinate) const;
    std::vector<Entry> entriesNear(Point const& place) const;

    double m_tolerance;
    std::size_t m_count;
    std::unordered_multimap<Cell, Entry, CellHash> m_cells;
};

} // namespace Import
} // namespace QorSystem
