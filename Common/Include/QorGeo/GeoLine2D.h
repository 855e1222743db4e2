#pragma once

#include <QorGeo/GeoPoint2D.h>

#include <utility>

namespace QorSystem {

// The line a*x + b*y + c = 0.
class GeoLine2D : public GeoObject
{
public:
    GeoLine2D() : m_a(0.0), m_b(1.0), m_c(0.0) {}
    GeoLine2D(double a, double b, double c) : m_a(a), m_b(b), m_c(c) {}
    // Through two points: (y2 - y1, x1 - x2, x2*y1 - x1*y2).
    GeoLine2D(GeoPoint2D const& p1, GeoPoint2D const& p2);
    // Through a point at an angle in degrees.
    GeoLine2D(double degrees, GeoPoint2D const& point);

    double a() const { return m_a; }
    double b() const { return m_b; }
    double c() const { return m_c; }

    // The unit normal (a, b) normalised.
    GeoPoint2D normal() const;
    // Unit vector along the line: (-b, a) normalised.
    GeoPoint2D direction() const;
    double angle() const;
    // Whether the line has a direction: finite, with a normal longer than 1e-6 (a line
    // through two points has a normal as long as their distance).
    bool hasDirection() const;
    bool isHorizontal() const;
    bool isVertical() const;
    // Moves the line by a vector.
    void translate(GeoPoint2D const& v);
    GeoLine2D translated(GeoPoint2D const& v) const;
    // Unsigned distance of a point to the line.
    double distance(GeoPoint2D const& p) const;
    // Signed value of the line's equation at the point, over the normal's length.
    double signedDistance(GeoPoint2D const& p) const;
    // The foot of the perpendicular from the point.
    GeoPoint2D project(GeoPoint2D const& p) const;
    // Two points of the line one unit apart, the second along direction(): the foot of the
    // perpendicular from the origin and the point after it. Both are the origin for a line
    // with no direction (a = b = 0).
    std::pair<GeoPoint2D, GeoPoint2D> anchors() const;
    // The point mirrored about the line.
    GeoPoint2D mirror(GeoPoint2D const& p) const;
    // Intersection with another line; false when parallel.
    bool intersect(GeoLine2D const& other, GeoPoint2D& at) const;
    bool equals(GeoLine2D const& other, double tolerance = 1e-9) const;

    static GeoLine2D xAxis() { return GeoLine2D(0.0, 1.0, 0.0); }
    static GeoLine2D yAxis() { return GeoLine2D(1.0, 0.0, 0.0); }

private:
    double m_a;
    double m_b;
    double m_c;
};

} // namespace QorSystem
