/*
 * Provides point and vector arithmetic in the plane, with angles in degrees at the interface and
 * radians inside. Equality tests compare x and y separately against a tolerance, so two points may
 * differ by slightly more than it along the diagonal and still match.
 */
#include <QorGeo/GeoPoint2D.h>

#include <cmath>
#include <ostream>

namespace QorSystem {

bool GeoPoint2D::isEqual(GeoPoint2D const& o, double tolerance) const
{
    // The comparison is strict, so a tolerance of zero matches nothing, not even the point itself.
    return std::fabs(m_x - o.m_x) < tolerance && std::fabs(m_y - o.m_y) < tolerance;
}

void GeoPoint2D::add(GeoPoint2D const& o)
{
    m_x += o.m_x;
    m_y += o.m_y;
}

bool GeoPoint2D::operator!=(GeoPoint2D const& o) const
{
    return std::fabs(m_x - o.m_x) >= kPointDifference || std::fabs(m_y - o.m_y) >= kPointDifference;
}

GeoPoint2D GeoPoint2D::operator+(GeoPoint2D const& o) const
{
    GeoPoint2D r(*this);
    r.add(o);
    return r;
}

GeoPoint2D GeoPoint2D::operator-(GeoPoint2D const& o) const
{
    GeoPoint2D r(*this);
    r.add(-o);
    return r;
}

double GeoPoint2D::angle() const
{
    // atan2 would give 180 degrees for a zero vector whose x is negative zero.
    if (m_x == 0.0 && m_y == 0.0)
        return 0.0;
    return std::atan2(m_y, m_x) / kDegToRad;
}

double GeoPoint2D::angle(GeoPoint2D const& other) const
{
    // The signed turn from this vector to the other. Both products scale with the two lengths, so
    // neither vector has to be normalised.
    double a = std::atan2(crossProduct(other), dotProduct(other)) / kDegToRad;
    return a;
}

double GeoPoint2D::module() const
{
    return std::sqrt(m_x * m_x + m_y * m_y);
}

double GeoPoint2D::distance(GeoPoint2D const& o) const
{
    return std::hypot(m_x - o.m_x, m_y - o.m_y);
}

void GeoPoint2D::rotate(double sine, double cosine, GeoPoint2D const& centre)
{
    // Both offsets are taken before m_x is overwritten, since the new y needs the old x. Sine 1
    // and cosine 0 about the origin take (1, 0) to (0, 1).
    double dx = m_x - centre.m_x;
    double dy = m_y - centre.m_y;
    m_x = centre.m_x + dx * cosine - dy * sine;
    m_y = centre.m_y + dx * sine + dy * cosine;
}

GeoPoint2D GeoPoint2D::rotated(double degrees, GeoPoint2D const& centre) const
{
    GeoPoint2D r(*this);
    double rad = degrees * kDegToRad;
    r.rotate(std::sin(rad), std::cos(rad), centre);
    return r;
}

double GeoPoint2D::opening() const
{
    // The chord from the positive x axis to this point on the circle through it, negative below
    // the axis: (0, 1) gives about 1.414 and (0, -1) about -1.414.
    double chord = GeoPoint2D(module(), 0.0).distance(*this);
    return m_y < 0.0 ? -chord : chord;
}

std::ostream& operator<<(std::ostream& os, GeoPoint2D const& p)
{
    return os << '(' << p.x() << ", " << p.y() << ')';
}

} // namespace QorSystem
