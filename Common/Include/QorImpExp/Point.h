#pragma once

#include <QorGeo/GeoPoint2D.h>

#include <cmath>
#include <vector>

namespace QorSystem {

// One point of an imported or converted piece, before it becomes a point of the document.
// A plain value: copies carry every field, the grading vectors included.
struct Point
{
    // Point types
    enum Type { PlainPoint = 0, TurnPoint = 1, CurvePoint = 2, Notch = 3, DrillHole = 4 };

    // The small fields first, packed together: a point is read by the hundred thousand.
    int layer = 0;             // layer the entity was read on
    int tag = 0;               // grade rule number in the DXF imports, 0 when none
    int type = PlainPoint;
    bool flag = false;         // set when the same grade rule number reaches the point twice
    bool attrFlag = false;     // notch flag
    bool onEdge = false;       // placed on an edge by the import, graded between the edge's ends
    bool drawnVertex = false;  // a vertex of the drawn polyline that a validation curve took over
    double x = 0.0;            // position, centimetres once scaled
    double y = 0.0;
    double attr1 = 0.0;        // first notch value
    double notchAngle = 720.0; // degrees from the x axis; 720 means no angle
    double attr3 = 0.0;        // second notch value
    double attr5 = 0.0;        // a DXF vertex's extra value
    std::vector<GeoPoint2D> grading; // per size, the offset from the base position

    // Euclidean distance of the two positions; 0 for a null point.
    double Distance(Point const* other) const
    {
        if (!other)
            return 0.0;
        return std::sqrt((x - other->x) * (x - other->x) + (y - other->y) * (y - other->y));
    }
};

} // namespace QorSystem
