#include "TIIP/PointGrid.h"

#include <QorImpExp/ImpExpMaths.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace QorSystem {
namespace Import {

namespace {

// Cells beyond this many from the origin share the outermost one: far places only cost
// more comparisons, and never overflow.
const double kLastCell = 1e15;

} // namespace

std::size_t PointGrid::CellHash::operator()(Cell const& cell) const
{
    std::size_t first = std::hash<long long>()(cell.first);
    return first ^ (std::hash<long long>()(cell.second) + 0x9e3779b97f4a7c15ULL + (first << 6) + (first >> 2));
}

PointGrid::PointGrid(double tolerance) : m_tolerance(tolerance), m_count(0) {}

void PointGrid::clear()
{
    m_cells.clear();
    m_count = 0;
}

// Cells are twice as wide as the tolerance: a place's near points lie in its own cell and in
// the one beside it on the side of the cell's half it lies in.
long long PointGrid::cellOf(double coordinate) const
{
    double cell = std::floor(coordinate / (2.0 * m_tolerance));
    if (std::isnan(cell))
        return 0;
    return static_cast<long long>(std::max(-kLastCell, std::min(kLastCell, cell)));
}

long long PointGrid::neighbourOf(double coordinate) const
{
    long long const cell = cellOf(coordinate);
    double const within = coordinate / (2.0 * m_tolerance) - double(cell);
    return within < 0.5 ? cell - 1 : cell + 1;
}

void PointGrid::add(Point* point)
{
    m_cells.emplace(Cell(cellOf(point->x), cellOf(point->y)), Entry(m_count++, point));
}

std::vector<PointGrid::Entry> PointGrid::entriesNear(Point const& place) const
{
    std::vector<Entry> found;
    long long const columns[] = {cellOf(place.x), neighbourOf(place.x)};
    long long const rows[] = {cellOf(place.y), neighbourOf(place.y)};
    for (long long x : columns)
        for (long long y : rows) {
            auto cell = m_cells.equal_range(Cell(x, y));
            for (auto entry = cell.first; entry != cell.second; ++entry)
                if (isSamePos(*entry->second.second, place, m_tolerance))
                    found.push_back(entry->second);
        }
    std::sort(found.begin(), found.end());
    return found;
}

std::vector<Point*> PointGrid::near(Point const& place) const
{
    std::vector<Point*> points;
    for (Entry const& entry : entriesNear(place))
        points.push_back(entry.second);
    return points;
}

std::vector<std::size_t> PointGrid::nearIndexes(Point const& place) const
{
    std::vector<std::size_t> indexes;
    for (Entry const& entry : entriesNear(place))
        indexes.push_back(entry.first);
    return indexes;
}

} // namespace Import
} // namespace QorSystem
