#pragma once

#include <QorGeo/GeoPoint2D.h>
#include <QorImpExp/NodePool.h>

#include <cmath>
#include <list>
#include <vector>

namespace QorSystem {

// One size's offset of an imported point from its base position: a plain pair (16 bytes,
// nothing virtual, copied and freed as raw memory), read and written like a GeoPoint2D and
// converted to and from one. The arithmetic is GeoPoint2D's, operation for operation.
class PointOffset
{
public:
    PointOffset() = default;
    PointOffset(double x, double y) : m_x(x), m_y(y) {}
    PointOffset(GeoPoint2D const& p) : m_x(p.x()), m_y(p.y()) {}
    operator GeoPoint2D() const { return GeoPoint2D(m_x, m_y); }

    double x() const { return m_x; }
    double y() const { return m_y; }
    void setX(double x) { m_x = x; }
    void setY(double y) { m_y = y; }
    void set(double x, double y) { m_x = x; m_y = y; }

    PointOffset operator+(PointOffset const& o) const { return PointOffset(m_x + o.m_x, m_y + o.m_y); }
    PointOffset operator-(PointOffset const& o) const { return PointOffset(m_x - o.m_x, m_y - o.m_y); }
    PointOffset operator-() const { return PointOffset(-m_x, -m_y); }
    PointOffset operator*(double f) const { return PointOffset(m_x * f, m_y * f); }
    PointOffset& operator+=(PointOffset const& o) { m_x += o.m_x; m_y += o.m_y; return *this; }
    PointOffset& operator-=(PointOffset const& o) { m_x -= o.m_x; m_y -= o.m_y; return *this; }
    PointOffset& operator*=(double f) { m_x *= f; m_y *= f; return *this; }

private:
    double m_x = 0.0;
    double m_y = 0.0;
};

inline PointOffset operator*(double f, PointOffset const& p) { return p * f; }
// Equal as GeoPoint2D compares: both coordinates within its tolerance.
inline bool operator==(PointOffset const& a, PointOffset const& b) { return GeoPoint2D(a) == GeoPoint2D(b); }
inline bool operator!=(PointOffset const& a, PointOffset const& b) { return !(a == b); }

// Per size, the offsets of a point from its base position.
using PointGrading = std::vector<PointOffset>;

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
    PointGrading grading; // per size, the offset from the base position

    // Euclidean distance of the two positions; 0 for a null point.
    double Distance(Point const* other) const
    {
        if (!other)
            return 0.0;
        return std::sqrt((x - other->x) * (x - other->x) + (y - other->y) * (y - other->y));
    }
};

// A chain of points, as the readers and converters keep them: its nodes from a pool, side by
// side in the order they were made.
using VertexList = std::list<Point, NodePoolAllocator<Point>>;

} // namespace QorSystem
