#include <Shapemerge/CAssistantState.h>

#include <QorConjoin/CDbGroupObject.h>
#include <QorConjoin/CDbPointQOR.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace QorSystem {

namespace {
typedef std::pair<long long, long long> Cell;

// Cells of the search grid are at least this wide, so that a tolerance of 0 still files.
const double kSmallestCell = 1e-9;
// Cell indices stay well inside a long long whatever the coordinates.
const double kLargestIndex = 1e15;

long long cellIndex(double value, double cellSize)
{
    return static_cast<long long>(std::max(-kLargestIndex, std::min(kLargestIndex, std::floor(value / cellSize))));
}

Cell cellOf(GeoPoint2D const& point, double cellSize)
{
    return Cell(cellIndex(point.x(), cellSize), cellIndex(point.y(), cellSize));
}

bool isFinite(GeoPoint2D const& point)
{
    return std::isfinite(point.x()) && std::isfinite(point.y());
}

CAssistantState::OverlapScript& overlapScript()
{
    static CAssistantState::OverlapScript script;
    return script;
}
} // namespace

QString CAssistantState::name()
{
    return m_name;
}

void CAssistantState::setName(QString const& name)
{
    m_name = name;
}

QString CAssistantState::group() const
{
    return m_group;
}

void CAssistantState::setGroup(QString const& group)
{
    m_group = group;
}

QString CAssistantState::description() const
{
    return m_description;
}

void CAssistantState::setDescription(QString const& description)
{
    m_description = description;
}

void CAssistantState::setOverlapScript(OverlapScript const& script)
{
    overlapScript() = script;
}

// Points are filed in a grid of cells as wide as the tolerance, so each point is compared
// only with the points of its own and the eight neighbouring cells.
QList<CAssistantState::PointPair> CAssistantState::checkOverlapPoint(CDbGroupObject* piece, double tolerance) const
{
    if (overlapScript())
        return overlapScript()(piece, tolerance);
    QList<PointPair> pairs;
    if (!piece || !(tolerance >= 0.0))
        return pairs;
    QList<CDbPointQOR*> const points = piece->vectors();
    double const cellSize = std::max(tolerance, kSmallestCell);
    std::map<Cell, std::vector<int>> cells;
    for (int i = 0; i < points.size(); ++i)
        if (isFinite(*points[i]))
            cells[cellOf(*points[i], cellSize)].push_back(i);

    std::vector<int> later;
    for (int i = 0; i < points.size(); ++i) {
        GeoPoint2D const& first = *points[i];
        if (!isFinite(first))
            continue;
        Cell const cell = cellOf(first, cellSize);
        later.clear();
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy) {
                std::map<Cell, std::vector<int>>::const_iterator near = cells.find(Cell(cell.first + dx, cell.second + dy));
                if (near == cells.end())
                    continue;
                for (int j : near->second)
                    if (j > i && first.distance(*points[j]) <= tolerance)
                        later.push_back(j);
            }
        std::sort(later.begin(), later.end());
        for (int j : later)
            pairs.append(PointPair(points[i], points[j]));
    }
    return pairs;
}

} // namespace QorSystem
