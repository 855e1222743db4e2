/*
 * Measures points against a line segment and finds where two segments cross. The distance and
 * containment tests both rest on the closest point, so they treat the segment as ending at its end
 * points, not as an endless line.
 */
#include <QorGeo/GeoSegment2D.h>

#include <algorithm>
#include <cmath>

namespace QorSystem {

GeoPoint2D GeoSegment2D::closestPoint(GeoPoint2D const& p) const
{
    GeoPoint2D v = vector();
    double len2 = v.dotProduct(v);
    // A segment of zero length has no direction; returning its start avoids dividing by zero.
    if (len2 == 0.0)
        return m_p1;
    double t = std::clamp((p - m_p1).dotProduct(v) / len2, 0.0, 1.0);
    return m_p1 + v * t;
}

double GeoSegment2D::distance(GeoPoint2D const& p) const
{
    return closestPoint(p).distance(p);
}

bool GeoSegment2D::contains(GeoPoint2D const& p, double tolerance) const
{
    return distance(p) <= tolerance;
}

bool GeoSegment2D::absoluteIntersection(GeoSegment2D const& o, GeoPoint2D& at) const
{
    GeoPoint2D r = vector();
    GeoPoint2D s = o.vector();
    double denom = r.crossProduct(s);
    // Parallel segments count as not meeting, even when they overlap, and `at` keeps its old
    // value.
    if (std::fabs(denom) < 1e-15)
        return false;
    GeoPoint2D qp = o.m_p1 - m_p1;
    double t = qp.crossProduct(s) / denom;
    double u = qp.crossProduct(r) / denom;
    const double eps = 1e-12;
    if (t < -eps || t > 1.0 + eps || u < -eps || u > 1.0 + eps)
        return false;
    at = m_p1 + r * t;
    return true;
}

} // namespace QorSystem
