#pragma once

#include <QorGeo/GeoLine2D.h>
#include <QorGeo/GeoPoint2D.h>
#include <QorGeo/GeoSize2D.h>

#include <QRectF>

namespace QorSystem {

// Axis-aligned rectangle held as (min x, max x, min y, max y); empty by default.
class GeoRectangle : public GeoObject
{
public:
    GeoRectangle();
    GeoRectangle(double minX, double maxX, double minY, double maxY);
    // From two corners in any order.
    GeoRectangle(GeoPoint2D const& a, GeoPoint2D const& b);
    explicit GeoRectangle(QRectF const& r);

    double minX() const { return m_minX; }
    double maxX() const { return m_maxX; }
    double minY() const { return m_minY; }
    double maxY() const { return m_maxY; }
    double width() const { return empty() ? 0.0 : m_maxX - m_minX; }
    double height() const { return empty() ? 0.0 : m_maxY - m_minY; }
    GeoSize2D size() const { return GeoSize2D(width(), height()); }

    void setRect(double minX, double maxX, double minY, double maxY);
    // True when nothing was included, or when the width or the height is zero.
    bool empty() const;
    // True when no point was ever included.
    bool isNull() const;
    GeoPoint2D center() const;
    GeoPoint2D leftTop() const { return GeoPoint2D(m_minX, m_minY); }
    GeoPoint2D rightBottom() const { return GeoPoint2D(m_maxX, m_maxY); }
    void include(GeoPoint2D const& p);
    void include(GeoRectangle const& r);
    void expand(double margin);
    // Grows by dx on the left and the right and by dy above and below.
    void expand(double dx, double dy);
    bool intersect(GeoRectangle const& r) const;
    // Where the line crosses the rectangle: true with the two ends of the chord in p1 and
    // p2 (equal when it only touches a corner); false when it misses or has no direction.
    bool intersect(GeoLine2D const& line, GeoPoint2D& p1, GeoPoint2D& p2) const;
    bool contains(GeoPoint2D const& p) const;
    bool contains(GeoRectangle const& r) const;
    QRectF toQRectF() const;

private:
    double m_minX;
    double m_maxX;
    double m_minY;
    double m_maxY;
};

} // namespace QorSystem
