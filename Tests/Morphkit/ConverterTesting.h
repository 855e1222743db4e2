#pragma once

#include "ConverterMaths.h"

#include <QString>

#include <initializer_list>
#include <string>

namespace QorSystem {
namespace Testing {

inline Point at(double x, double y, int type = Point::PlainPoint)
{
    Point point;
    point.x = x;
    point.y = y;
    point.type = type;
    return point;
}

// A converted polyline as the readers build it.
inline Polyline polyline(std::initializer_list<Point> vertices, int number = -1)
{
    Polyline line;
    line.number = number;
    line.vertices.assign(vertices.begin(), vertices.end());
    return line;
}

// The positions of a vertex list as "x,y x,y ...", for compact comparisons.
inline std::string shape(VertexList const& vertices)
{
    QStringList parts;
    for (Point const& vertex : vertices)
        parts << QStringLiteral("%1,%2").arg(vertex.x).arg(vertex.y);
    return parts.join(QLatin1Char(' ')).toStdString();
}

template <typename PointPtrs>
std::string shapeOf(PointPtrs const& points)
{
    QStringList parts;
    for (auto const& point : points)
        parts << QStringLiteral("%1,%2").arg(point->x()).arg(point->y());
    return parts.join(QLatin1Char(' ')).toStdString();
}

// The keys of a polyline map with each polyline's shape: "key: shape; ...".
inline std::string shape(Converter::PolylineMap const& map)
{
    std::string text;
    for (auto const& entry : map)
        text += (text.empty() ? "" : "; ") + std::to_string(entry.first) + ": " + shape(entry.second.vertices);
    return text;
}

// The conversion back end as the processors build it.
struct Maths : Converter::ConvertMath
{
    Maths() : Converter::ConvertMath(Import::ImpExpConvert) {}
};

} // namespace Testing
} // namespace QorSystem
