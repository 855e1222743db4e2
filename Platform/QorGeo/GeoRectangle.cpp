/*
 * Keeps an axis-aligned rectangle as minimum and maximum per axis. A minimum above its maximum
 * marks the null rectangle, which holds nothing and which most operations test for first. Edges
 * belong to the rectangle, so touching counts as intersecting and a single point is a valid
 * rectangle of no area. Bounds are typically grown from the null state by including points.
 */
#include <QorGeo/GeoRectangle.h>

#include <algorithm>
#include <cmath>

namespace QorSystem {

// Inverted infinities let the first include() set all four bounds without a special case: adding
// (3, 4) leaves 3..3 and 4..4.
GeoRectangle::GeoRectangle()
    : m_minX(kInfinity), m_maxX(-kInfinity), m_minY(kInfinity), m_maxY(-kInfinity)
{
}

// Takes the x range and then the y range, not two corners, and does not sort them: an inverted
// range makes a null rectangle.
GeoRectangle::GeoRectangle(double minX, double maxX, double minY, double maxY)
    : m_minX(minX), m_maxX(maxX), m_minY(minY), m_maxY(maxY)
{
}

GeoRectangle::GeoRectangle(GeoPoint2D const& a, GeoPoint2D const& b)
    : m_minX(std::min(a.x(), b.x()))
    , m_maxX(std::max(a.x(), b.x()))
    , m_minY(std::min(a.y(), b.y()))
    , m_maxY(std::max(a.y(), b.y()))
{
}

// Going through the corner constructor sorts the edges, so a QRectF of negative width or height
// comes out in order.
GeoRectangle::GeoRectangle(QRectF const& r)
    : GeoRectangle(GeoPoint2D(r.left(), r.top()), GeoPoint2D(r.right(), r.bottom()))
{
}

void GeoRectangle::setRect(double minX, double maxX, double minY, double maxY)
{
    m_minX = minX;
    m_maxX = maxX;
    m_minY = minY;
    m_maxY = maxY;
}

bool GeoRectangle::isNull() const
{
    return m_minX > m_maxX || m_minY > m_maxY;
}

bool GeoRectangle::empty() const
{
    // Wider than isNull(): a single point or a flat line is empty but not null.
    return isNull() || m_maxX - m_minX <= 0.0 || m_maxY - m_minY <= 0.0;
}

GeoPoint2D GeoRectangle::center() const
{
    // The default bounds would add up infinity and minus infinity, which is NaN.
    if (isNull())
        return GeoPoint2D();
    return GeoPoint2D((m_minX + m_maxX) * 0.5, (m_minY + m_maxY) * 0.5);
}

void GeoRectangle::include(GeoPoint2D const& p)
{
    m_minX = std::min(m_minX, p.x());
    m_maxX = std::max(m_maxX, p.x());
    m_minY = std::min(m_minY, p.y());
    m_maxY = std::max(m_maxY, p.y());
}

void GeoRectangle::include(GeoRectangle const& r)
{
    // A finite but inverted rectangle would otherwise add its corners to the bounds.
    if (r.isNull())
        return;
    include(r.leftTop());
    include(r.rightBottom());
}

void GeoRectangle::expand(double margin)
{
    // Without this, an inverted range such as 2..1 would turn into the valid range 1..2 with a
    // margin of 1. A negative margin shrinks, and may leave the rectangle null.
    if (isNull())
        return;
    m_minX -= margin;
    m_maxX += margin;
    m_minY -= margin;
    m_maxY += margin;
}

void GeoRectangle::expand(double dx, double dy)
{
    if (isNull())
        return;
    m_minX -= dx;
    m_maxX += dx;
    m_minY -= dy;
    m_maxY += dy;
}

// Clips the line, taken as p(t) = base + t * direction, to the rectangle's slab in x and in y.
bool GeoRectangle::intersect(GeoLine2D const& line, GeoPoint2D& p1, GeoPoint2D& p2) const
{
    if (isNull() || !line.hasDirection())
        return false;
    GeoPoint2D direction = line.direction();
    // Starting from the point of the line nearest the centre keeps the values of t small, even for
    // a line defined far away.
    GeoPoint2D base = line.project(center());
    double low = -kInfinity;
    double high = kInfinity;
    double origin[2] = { base.x(), base.y() };
    double step[2] = { direction.x(), direction.y() };
    double lower[2] = { m_minX, m_minY };
    double upper[2] = { m_maxX, m_maxY };
    for (int axis = 0; axis < 2; ++axis) {
        // A line parallel to this slab never crosses its edges, so it is either inside for every t
        // or misses. The check also avoids dividing by almost zero.
        if (std::fabs(step[axis]) < 1e-15) {
            if (origin[axis] < lower[axis] || origin[axis] > upper[axis])
                return false;
            continue;
        }
        double t1 = (lower[axis] - origin[axis]) / step[axis];
        double t2 = (upper[axis] - origin[axis]) / step[axis];
        // min and max put the entry before the exit for either sign of the step. The line y = 1
        // towards +x in 0..4 by 0..2 has its base at (2, 1) and gets t from -2 to 2, that is (0,
        // 1) to (4, 1).
        low = std::max(low, std::min(t1, t2));
        high = std::min(high, std::max(t1, t2));
    }
    // The line leaves one slab before it enters the other. Equal values mean it just touches a
    // corner, which counts as a hit.
    if (low > high)
        return false;
    // The points come in the order of the line's direction, and they are written only on success.
    p1 = base + direction * low;
    p2 = base + direction * high;
    return true;
}

bool GeoRectangle::intersect(GeoRectangle const& r) const
{
    if (isNull() || r.isNull())
        return false;
    return m_minX <= r.m_maxX && r.m_minX <= m_maxX && m_minY <= r.m_maxY && r.m_minY <= m_maxY;
}

bool GeoRectangle::contains(GeoPoint2D const& p) const
{
    return !isNull() && p.x() >= m_minX && p.x() <= m_maxX && p.y() >= m_minY && p.y() <= m_maxY;
}

bool GeoRectangle::contains(GeoRectangle const& r) const
{
    // Two opposite corners are enough, because both shapes are aligned to the axes.
    return !r.isNull() && contains(r.leftTop()) && contains(r.rightBottom());
}

QRectF GeoRectangle::toQRectF() const
{
    // The null state does not survive a round trip: QRectF() converts back to a zero-size
    // rectangle at the origin, which is empty but not null.
    if (isNull())
        return QRectF();
    return QRectF(m_minX, m_minY, m_maxX - m_minX, m_maxY - m_minY);
}

} // namespace QorSystem
