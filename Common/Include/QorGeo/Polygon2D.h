#pragma once

#include <QorCore/AssertionError.h>
#include <QorGeo/GeoPoint2D.h>
#include <QorGeo/GeoRectangle.h>
#include <QorGeo/GeoSegment2D.h>

#include <algorithm>
#include <vector>

namespace QorSystem {

// A polygon of vertices in order. A ring that repeats its first vertex at the end keeps the
// repetition; `open` leaves the closing edge out of contains(point, tolerance).
template <class PointType>
class GeoPolygon2D
{
public:
    // The first vertex with the smallest x, largest x, largest y and smallest y.
    struct EndPoints
    {
        int minX = 0;
        int maxX = 0;
        int maxY = 0;
        int minY = 0;
        PointType minXPoint;
        PointType maxXPoint;
        PointType maxYPoint;
        PointType minYPoint;
    };

    GeoPolygon2D() : m_open(false) {}
    explicit GeoPolygon2D(std::vector<PointType> const& vertices, bool open = false)
        : m_vertices(vertices), m_open(open)
    {
    }
    virtual ~GeoPolygon2D() {}

    int count() const { return static_cast<int>(m_vertices.size()); }
    std::vector<PointType> const& vertices() const { return m_vertices; }
    bool open() const { return m_open; }
    void setOpen(bool open) { m_open = open; }

    PointType const vertice(int index) const
    {
        QOR_CHECK(index >= 0 && index < count());
        return m_vertices[index];
    }
    PointType& vertice(int index)
    {
        QOR_CHECK(index >= 0 && index < count());
        return m_vertices[index];
    }

    virtual void invert();
    virtual GeoRectangle boundingRect() const;
    virtual EndPoints endPoints() const;
    // Signed; the edge from the last vertex back to the first adds no term.
    virtual double area() const;
    // Without the closing edge.
    virtual double perimeter() const;
    virtual void translate(PointType const& offset);
    virtual void rotate(double degrees, PointType const& centre);
    virtual void rotate(double sine, double cosine, PointType const& centre);
    virtual void scale(double sx, double sy, PointType const& centre);
    // Even-odd ray test with exact comparisons: the bottom and left edges are outside, the
    // top and right edges inside.
    virtual bool containsPoint(PointType const& p) const;
    // Every extreme vertex, then every vertex, of the other polygon inside this one.
    virtual bool contains(GeoPolygon2D<PointType> const* other) const;
    // The point on an edge within the tolerance.
    virtual bool contains(PointType const& p, double const& tolerance) const;
    // Whether the segment crosses no edge (the closing edge is not tested); false without vertices.
    virtual bool segmentOutsidePolygon(GeoSegment2D const& segment);
    // Whether two edges that are not neighbours meet; the first and the last edge (which meet
    // at the closing point of a ring) are not tested against each other.
    virtual bool selfIntersection();
    // Mirrors every vertex across the horizontal line y = c.
    virtual void verticalSymmetry(double c);

private:
    GeoSegment2D edge(int k) const { return GeoSegment2D(m_vertices[k - 1], m_vertices[k]); }

    std::vector<PointType> m_vertices;
    bool m_open;
};

template <class PointType>
void GeoPolygon2D<PointType>::invert()
{
    const int n = count();
    for (int i = 0; i < n / 2; ++i)
        std::swap(m_vertices[i], m_vertices[n - 1 - i]);
}

template <class PointType>
GeoRectangle GeoPolygon2D<PointType>::boundingRect() const
{
    GeoRectangle rect;
    if (m_vertices.empty())
        return rect;
    double minX = m_vertices[0].x(), maxX = minX, minY = m_vertices[0].y(), maxY = minY;
    for (PointType const& p : m_vertices) {
        minX = std::min(minX, p.x());
        maxX = std::max(maxX, p.x());
        minY = std::min(minY, p.y());
        maxY = std::max(maxY, p.y());
    }
    const double margin = 6e-05;
    rect.setRect(minX - margin, maxX + margin, minY - margin, maxY + margin);
    return rect;
}

template <class PointType>
typename GeoPolygon2D<PointType>::EndPoints GeoPolygon2D<PointType>::endPoints() const
{
    EndPoints ends;
    ends.minXPoint = ends.maxXPoint = ends.maxYPoint = ends.minYPoint = PointType(0.0, 0.0);
    if (m_vertices.empty())
        return ends;
    ends.minXPoint = ends.maxXPoint = ends.maxYPoint = ends.minYPoint = m_vertices[0];
    for (int i = 1; i < count(); ++i) {
        PointType const& p = m_vertices[i];
        if (p.x() < ends.minXPoint.x()) { ends.minX = i; ends.minXPoint = p; }
        if (p.x() > ends.maxXPoint.x()) { ends.maxX = i; ends.maxXPoint = p; }
        if (p.y() > ends.maxYPoint.y()) { ends.maxY = i; ends.maxYPoint = p; }
        if (p.y() < ends.minYPoint.y()) { ends.minY = i; ends.minYPoint = p; }
    }
    return ends;
}

template <class PointType>
double GeoPolygon2D<PointType>::area() const
{
    double sum = 0.0;
    for (int i = 0; i + 1 < count(); ++i)
        sum += m_vertices[i].x() * m_vertices[i + 1].y() - m_vertices[i].y() * m_vertices[i + 1].x();
    return 0.5 * sum;
}

template <class PointType>
double GeoPolygon2D<PointType>::perimeter() const
{
    double sum = 0.0;
    for (int i = 1; i < count(); ++i)
        sum += m_vertices[i].distance(m_vertices[i - 1]);
    return sum;
}

template <class PointType>
void GeoPolygon2D<PointType>::translate(PointType const& offset)
{
    for (PointType& p : m_vertices)
        p += offset;
}

template <class PointType>
void GeoPolygon2D<PointType>::rotate(double degrees, PointType const& centre)
{
    for (PointType& p : m_vertices)
        p = p.rotated(degrees, centre);
}

template <class PointType>
void GeoPolygon2D<PointType>::rotate(double sine, double cosine, PointType const& centre)
{
    for (PointType& p : m_vertices)
        p.rotate(sine, cosine, centre);
}

template <class PointType>
void GeoPolygon2D<PointType>::scale(double sx, double sy, PointType const& centre)
{
    for (PointType& p : m_vertices)
        p = PointType(centre.x() + (p.x() - centre.x()) * sx, centre.y() + (p.y() - centre.y()) * sy);
}

template <class PointType>
bool GeoPolygon2D<PointType>::containsPoint(PointType const& p) const
{
    const int n = count();
    bool inside = false;
    for (int i = 1; i <= n; ++i) {
        PointType const& a = m_vertices[i - 1];
        PointType const& b = m_vertices[i % n];
        if (a.y() == b.y())
            continue;
        if (p.y() <= std::min(a.y(), b.y()) || p.y() > std::max(a.y(), b.y()) || p.x() > std::max(a.x(), b.x()))
            continue;
        if (a.x() == b.x() || p.x() <= a.x() + (p.y() - a.y()) * (b.x() - a.x()) / (b.y() - a.y()))
            inside = !inside;
    }
    return inside;
}

template <class PointType>
bool GeoPolygon2D<PointType>::contains(GeoPolygon2D<PointType> const* other) const
{
    if (m_vertices.empty())
        return false;
    // An empty other polygon gives four extreme vertices at the origin.
    EndPoints const ends = other->endPoints();
    for (PointType const& p : {ends.maxXPoint, ends.minXPoint, ends.maxYPoint, ends.minYPoint})
        if (!containsPoint(p))
            return false;
    for (PointType const& p : other->vertices())
        if (!containsPoint(p))
            return false;
    return true;
}

template <class PointType>
bool GeoPolygon2D<PointType>::contains(PointType const& p, double const& tolerance) const
{
    const int n = count();
    if (n <= 1)
        return false;
    const int edges = m_open ? n - 1 : n;
    for (int a = 0; a < edges; ++a)
        if (GeoSegment2D(m_vertices[a], m_vertices[(a + 1) % n]).contains(p, tolerance))
            return true;
    return false;
}

template <class PointType>
bool GeoPolygon2D<PointType>::segmentOutsidePolygon(GeoSegment2D const& segment)
{
    if (m_vertices.empty())
        return false;
    for (int i = 1; i < count(); ++i)
        if (GeoSegment2D::absoluteIntersection(segment, edge(i)))
            return false;
    return true;
}

template <class PointType>
bool GeoPolygon2D<PointType>::selfIntersection()
{
    // Edges k = 1 .. n-1 run from vertex k-1 to vertex k. The pairs tested are i < j with
    // j >= i + 2, except (1, n-1). Edges are swept by their smallest x so that only pairs
    // whose x ranges overlap are compared.
    const int n = count();
    if (n < 4)
        return false;
    struct Span
    {
        double minX, maxX, minY, maxY;
        int k;
    };
    std::vector<Span> spans;
    spans.reserve(n - 1);
    for (int k = 1; k < n; ++k) {
        PointType const& a = m_vertices[k - 1];
        PointType const& b = m_vertices[k];
        spans.push_back({std::min(a.x(), b.x()), std::max(a.x(), b.x()), std::min(a.y(), b.y()),
                         std::max(a.y(), b.y()), k});
    }
    std::sort(spans.begin(), spans.end(), [](Span const& l, Span const& r) {
        return l.minX < r.minX || (l.minX == r.minX && l.k < r.k);
    });
    const double slack = 1e-9;
    for (std::size_t s = 0; s < spans.size(); ++s) {
        Span const& first = spans[s];
        for (std::size_t t = s + 1; t < spans.size() && spans[t].minX <= first.maxX + slack; ++t) {
            Span const& second = spans[t];
            const int i = std::min(first.k, second.k);
            const int j = std::max(first.k, second.k);
            if (j < i + 2 || (i == 1 && j == n - 1))
                continue;
            if (second.minY > first.maxY + slack || first.minY > second.maxY + slack)
                continue;
            if (GeoSegment2D::absoluteIntersection(edge(i), edge(j)))
                return true;
        }
    }
    return false;
}

template <class PointType>
void GeoPolygon2D<PointType>::verticalSymmetry(double c)
{
    for (PointType& p : m_vertices)
        p.setY(2.0 * c - p.y());
}

} // namespace QorSystem
