#pragma once

#include <QorGeo/GeoLine2D.h>

namespace QorSystem {

class GeoSegment2D : public GeoObject
{
public:
    GeoSegment2D() {}
    GeoSegment2D(GeoPoint2D const& p1, GeoPoint2D const& p2) : m_p1(p1), m_p2(p2) {}

    GeoPoint2D const& p1() const { return m_p1; }
    GeoPoint2D const& p2() const { return m_p2; }
    void setP1(GeoPoint2D const& p) { m_p1 = p; }
    void setP2(GeoPoint2D const& p) { m_p2 = p; }

    double length() const { return m_p1.distance(m_p2); }
    GeoPoint2D vector() const { return m_p2 - m_p1; }
    GeoPoint2D middle() const { return (m_p1 + m_p2) * 0.5; }
    GeoLine2D line() const { return GeoLine2D(m_p1, m_p2); }
    // Distance from a point to the closest point of the segment.
    double distance(GeoPoint2D const& p) const;
    GeoPoint2D closestPoint(GeoPoint2D const& p) const;
    // Whether the point lies on the segment within the tolerance.
    bool contains(GeoPoint2D const& p, double tolerance) const;
    // Intersection of the two segments (ends included); false when they do not meet.
    bool absoluteIntersection(GeoSegment2D const& other, GeoPoint2D& at) const;
    static bool absoluteIntersection(GeoSegment2D const& a, GeoSegment2D const& b)
    {
        GeoPoint2D at;
        return a.absoluteIntersection(b, at);
    }

private:
    GeoPoint2D m_p1;
    GeoPoint2D m_p2;
};

} // namespace QorSystem
