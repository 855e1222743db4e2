#pragma once

#include <QorImpExp/Point.h>

#include <QorGeo/GeoRectangle.h>

#include <list>

namespace QorSystem {

// A chain of vertices of an imported file, in drawing order.
struct Polyline
{
    int layer = 0;
    int tag = 0;
    bool flag = false;
    int number = -1; // the key of the polyline in a polyline map; -1 when unset
    int flags = -1;  // DXF polyline flags, 1 meaning closed; -1 when unset
    GeoRectangle bounds;
    VertexList vertices;
};

} // namespace QorSystem
