/*
 * Handles an infinite line in the form a*x + b*y + c = 0. The coefficients are not normalised:
 * their size depends on the points the line was built from, so distances and comparisons divide by
 * hypot(a, b) first. Projection, mirroring and anchors all rest on the unit normal and the signed
 * distance. A line built from two equal points has a zero normal, and hasDirection() tells such
 * lines apart.
 */
#include <QorGeo/GeoLine2D.h>

#include <cmath>

namespace QorSystem {

// From (0, 2) to (1, 2) this gives a = 0, b = -1, c = 2, that is y = 2.
GeoLine2D::GeoLine2D(GeoPoint2D const& p1, GeoPoint2D const& p2)
    : m_a(p2.y() - p1.y())
    , m_b(p1.x() - p2.x())
    , m_c(p2.x() * p1.y() - p1.x() * p2.y())
{
}

GeoLine2D::GeoLine2D(double degrees, GeoPoint2D const& point)
{
    double rad = degrees * kDegToRad;
    GeoPoint2D second(point.x() + std::cos(rad), point.y() + std::sin(rad));
    *this = GeoLine2D(point, second);
}

GeoPoint2D GeoLine2D::normal() const
{
    double n = std::hypot(m_a, m_b);
    if (n == 0.0)
        return GeoPoint2D();
    return GeoPoint2D(m_a / n, m_b / n);
}

GeoPoint2D GeoLine2D::direction() const
{
    GeoPoint2D n = normal();
    // Turning the normal this way makes the direction run from p1 to p2: the normal (0, -1) gives
    // (1, 0).
    return GeoPoint2D(-n.y(), n.x());
}

double GeoLine2D::angle() const
{
    return direction().angle();
}

bool GeoLine2D::hasDirection() const
{
    double n = std::hypot(m_a, m_b);
    // The finite checks also refuse lines built from NaN or infinite coordinates.
    return std::isfinite(n) && std::isfinite(m_c) && n > kEpsilonMinus6;
}

bool GeoLine2D::isHorizontal() const
{
    return std::fabs(m_a) < 1e-12 && m_b != 0.0;
}

bool GeoLine2D::isVertical() const
{
    return std::fabs(m_b) < 1e-12 && m_a != 0.0;
}

void GeoLine2D::translate(GeoPoint2D const& v)
{
    // Only c changes, as a shift keeps the slope: y = 2 with b = -1 moved by (0, 3) gets c = 5,
    // that is y = 5.
    m_c -= m_a * v.x() + m_b * v.y();
}

GeoLine2D GeoLine2D::translated(GeoPoint2D const& v) const
{
    GeoLine2D l(*this);
    l.translate(v);
    return l;
}

double GeoLine2D::signedDistance(GeoPoint2D const& p) const
{
    double n = std::hypot(m_a, m_b);
    if (n == 0.0)
        return 0.0;
    // Positive to the right of the direction and negative to the left: (0, 5) against y = 2 drawn
    // towards +x gives -3.
    return (m_a * p.x() + m_b * p.y() + m_c) / n;
}

double GeoLine2D::distance(GeoPoint2D const& p) const
{
    return std::fabs(signedDistance(p));
}

GeoPoint2D GeoLine2D::project(GeoPoint2D const& p) const
{
    return p - normal() * signedDistance(p);
}

std::pair<GeoPoint2D, GeoPoint2D> GeoLine2D::anchors() const
{
    // The foot of the perpendicular from the origin, plus a second point one unit along the line.
    GeoPoint2D first = project(GeoPoint2D::origin());
    return std::make_pair(first, first + direction());
}

GeoPoint2D GeoLine2D::mirror(GeoPoint2D const& p) const
{
    return p - normal() * (2.0 * signedDistance(p));
}

bool GeoLine2D::intersect(GeoLine2D const& o, GeoPoint2D& at) const
{
    // The determinant is near zero for parallel and for coinciding lines; at is then left as it
    // was.
    double det = m_a * o.m_b - o.m_a * m_b;
    if (std::fabs(det) < 1e-15)
        return false;
    at.set((m_b * o.m_c - o.m_b * m_c) / det, (o.m_a * m_c - m_a * o.m_c) / det);
    return true;
}

bool GeoLine2D::equals(GeoLine2D const& o, double tolerance) const
{
    GeoPoint2D n1 = normal();
    GeoPoint2D n2 = o.normal();
    double s1 = std::hypot(m_a, m_b);
    double s2 = std::hypot(o.m_a, o.m_b);
    if (s1 == 0.0 || s2 == 0.0)
        return false;
    double c1 = m_c / s1;
    double c2 = o.m_c / s2;
    bool same = std::fabs(n1.x() - n2.x()) < tolerance && std::fabs(n1.y() - n2.y()) < tolerance
        && std::fabs(c1 - c2) < tolerance;
    // The same line drawn from its other end has all three coefficients negated, so that form
    // counts as equal too.
    bool opposite = std::fabs(n1.x() + n2.x()) < tolerance && std::fabs(n1.y() + n2.y()) < tolerance
        && std::fabs(c1 + c2) < tolerance;
    return same || opposite;
}

} // namespace QorSystem
