/*
 * Models a line between two end points, with an optional curve whose inner points lie between
 * them. The geometry is worked out on the polyline that appendPoints() collects: points() wraps
 * it, positions() turns it into coordinates, and length() and distance() measure those. Objects
 * are allocated from a block pool through the class's own new and delete.
 */
#include "BlockPool.h"

#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/LineObject.h>
#include <QorGeo/GeoSegment2D.h>

#include <algorithm>
#include <new>

namespace QorSystem {

// A field that changes the object's size stops the build here.
static_assert(sizeof(LineObject) == 48, "a line's small fields side by side");

void* LineObject::operator new(std::size_t size)
{
    return PooledBlocks<LineObject>::take(size);
}

// Must stay the counterpart of operator new: the block goes back to the same pool with the size it
// was taken for.
void LineObject::operator delete(void* memory, std::size_t size)
{
    PooledBlocks<LineObject>::give(memory, size);
}

LineObject::LineObject(CDbPointQOR* v1, CDbPointQOR* v2, short kind, CurveObject* curve)
    : m_v1(v1), m_v2(v2), m_curve(curve), m_next(nullptr), m_kind(kind), m_selected(false), m_style(e_Solid)
{
}

LineObject::~LineObject() {}

// Detaches the ends and the curve before deleting, then clears the caller's pointer so that it
// cannot dangle. Null at either level does nothing.
void LineObject::destoryLine(LineObject** line)
{
    if (!line || !*line)
        return;
    (*line)->setEnds(nullptr, nullptr);
    (*line)->setCurve(nullptr);
    delete *line;
    *line = nullptr;
}

void LineObject::setEnds(CDbPointQOR* v1, CDbPointQOR* v2)
{
    m_v1 = v1;
    m_v2 = v2;
}

// Compares addresses, not coordinates: another point at the same place is not in this line.
bool LineObject::isInThisLine(CDbPointQOR const* point) const
{
    if (!point)
        return false;
    if (point == m_v1 || point == m_v2)
        return true;
    if (!m_curve)
        return false;
    CurveInnerPoints const inner = m_curve->innerPoints();
    return std::find(inner.begin(), inner.end(), point) != inner.end();
}

std::vector<CDbPointQOR*> LineObject::points() const
{
    std::vector<CDbPointQOR*> result;
    appendPoints(result);
    return result;
}

// The order is first end, inner points, second end, and the measuring methods depend on it. What
// is already in the list stays in front.
void LineObject::appendPoints(std::vector<CDbPointQOR*>& into) const
{
    if (m_v1)
        into.push_back(m_v1);
    if (m_curve)
        into.insert(into.end(), m_curve->innerPoints().begin(), m_curve->innerPoints().end());
    if (m_v2)
        into.push_back(m_v2);
}

std::vector<GeoPoint2D> LineObject::positions() const
{
    std::vector<GeoPoint2D> result;
    for (CDbPointQOR* p : points())
        result.push_back(p->position());
    return result;
}

// Sums the pieces between neighbours: (0,0), (3,4), (3,6) gives 5 + 2 = 7. Fewer than two points
// give 0.
double LineObject::length() const
{
    std::vector<GeoPoint2D> all = positions();
    double total = 0.0;
    for (size_t i = 1; i < all.size(); ++i)
        total += all[i - 1].distance(all[i]);
    return total;
}

double LineObject::distance(GeoPoint2D const& point) const
{
    std::vector<GeoPoint2D> all = positions();
    if (all.empty())
        return kInfinity;
    // Starting from the first point gives an answer for a line with a single point, which has no
    // segment to measure.
    double best = all.front().distance(point);
    for (size_t i = 1; i < all.size(); ++i)
        best = std::min(best, GeoSegment2D(all[i - 1], all[i]).distance(point));
    return best;
}

} // namespace QorSystem
