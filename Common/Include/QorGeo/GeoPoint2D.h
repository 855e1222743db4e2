#pragma once

#include <QorGeo/GeoConstants.h>
#include <QorGeo/GeoObject.h>

#include <QPointF>
#include <iosfwd>

namespace QorSystem {

// A 2-D point or vector in centimetres; angles in degrees.
class GeoPoint2D : public GeoObject
{
public:
    GeoPoint2D() : m_x(0.0), m_y(0.0) {}
    GeoPoint2D(double x, double y) : m_x(x), m_y(y) {}
    explicit GeoPoint2D(QPointF const& p) : m_x(p.x()), m_y(p.y()) {}
    GeoPoint2D(GeoPoint2D const& o) : GeoObject(), m_x(o.m_x), m_y(o.m_y) {}
    GeoPoint2D& operator=(GeoPoint2D const& o) { m_x = o.m_x; m_y = o.m_y; return *this; }

    double x() const { return m_x; }
    double y() const { return m_y; }
    void setX(double x) { m_x = x; }
    void setY(double y) { m_y = y; }
    void set(double x, double y) { m_x = x; m_y = y; }
    QPointF toQPointF() const { return QPointF(m_x, m_y); }

    // Virtual comparison: both coordinates within the tolerance.
    virtual bool isEqual(GeoPoint2D const& o, double tolerance) const;
    // Virtual add, used by the minus operator too.
    virtual void add(GeoPoint2D const& o);

    bool operator==(GeoPoint2D const& o) const { return isEqual(o, kPointEqualityTolerance); }
    bool operator!=(GeoPoint2D const& o) const;
    GeoPoint2D operator+(GeoPoint2D const& o) const;
    GeoPoint2D operator-(GeoPoint2D const& o) const;
    GeoPoint2D operator-() const { return GeoPoint2D(-m_x, -m_y); }
    GeoPoint2D operator*(double f) const { return GeoPoint2D(m_x * f, m_y * f); }
    GeoPoint2D& operator*=(double f) { m_x *= f; m_y *= f; return *this; }
    GeoPoint2D& operator+=(GeoPoint2D const& o) { add(o); return *this; }
    GeoPoint2D& operator-=(GeoPoint2D const& o) { add(-o); return *this; }

    // Angle of the vector from the origin, degrees in (-180, 180].
    double angle() const;
    // Signed angle from this vector to the other, degrees in (-180, 180].
    double angle(GeoPoint2D const& other) const;
    double module() const;
    double distance(GeoPoint2D const& o) const;
    double dotProduct(GeoPoint2D const& o) const { return m_x * o.m_x + m_y * o.m_y; }
    double crossProduct(GeoPoint2D const& o) const { return m_x * o.m_y - m_y * o.m_x; }
    // Turns the point about the centre by the angle whose sine and cosine are given.
    void rotate(double sine, double cosine, GeoPoint2D const& centre);
    // The point turned about the centre by an angle in degrees.
    GeoPoint2D rotated(double degrees, GeoPoint2D const& centre) const;
    // The chord from (module, 0) to the point, signed like y.
    double opening() const;

    static GeoPoint2D origin() { return GeoPoint2D(0.0, 0.0); }
    static GeoPoint2D xAxis() { return GeoPoint2D(1.0, 0.0); }
    static GeoPoint2D yAxis() { return GeoPoint2D(0.0, 1.0); }

private:
    double m_x;
    double m_y;
};

inline GeoPoint2D operator*(double f, GeoPoint2D const& p) { return p * f; }
std::ostream& operator<<(std::ostream& os, GeoPoint2D const& p);

} // namespace QorSystem
