#pragma once

#include <QorGeo/GeoPoint2D.h>

#include <vector>

namespace QorSystem {

// A polyline approximation of a curve, as the core hands it around.
class GeoCurve : public GeoObject
{
public:
    GeoCurve() {}
    explicit GeoCurve(std::vector<GeoPoint2D> const& points) : m_points(points) {}

    std::vector<GeoPoint2D> const& points() const { return m_points; }
    void setPoints(std::vector<GeoPoint2D> const& points) { m_points = points; }
    double length() const;

private:
    std::vector<GeoPoint2D> m_points;
};

} // namespace QorSystem
