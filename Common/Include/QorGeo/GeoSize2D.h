/*
 * Holds a width and a height as two independent values, zero by default; negative numbers are
 * stored as given, since nothing here checks them.
 */
#pragma once

#include <QorGeo/GeoObject.h>

namespace QorSystem {

class GeoSize2D : public GeoObject
{
public:
    GeoSize2D() : m_width(0.0), m_height(0.0) {}
    GeoSize2D(double width, double height) : m_width(width), m_height(height) {}

    double width() const { return m_width; }
    double height() const { return m_height; }
    void setWidth(double w) { m_width = w; }
    void setHeight(double h) { m_height = h; }

private:
    double m_width;
    double m_height;
};

} // namespace QorSystem
