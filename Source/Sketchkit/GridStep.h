#pragma once

#include <QorCore/QorLocale.h>
#include <QorCore/Utility.h>
#include <QorGeo/GeoPoint2D.h>
#include <Shapeview/DocumentView.h>

#include <QLineF>

#include <climits>
#include <cmath>

namespace QorSystem {

// Grid stepping shared by the drawing tools.
namespace GridStep {
// The view's grid step in centimetres, or 0 when the grid has no usable (positive, finite)
// step: then nothing is stepped.
inline double step()
{
    double step = QorLocale().lengthUnit().toCentimeter(DocumentView::gridSize());
    return std::isfinite(step) && step > 0.0 ? step : 0.0;
}

// The value as a whole number of steps; unchanged without a usable step, or when the count
// of steps does not fit an int.
inline double round(double value, double step)
{
    if (!(step > 0.0))
        return value;
    double steps = value / step;
    if (!(std::fabs(steps) < double(INT_MAX)))
        return value;
    return roundToNearest(steps) * step;
}

// Each coordinate as a whole number of steps of the view's grid.
inline GeoPoint2D round(GeoPoint2D const& point)
{
    double gridStep = step();
    return GeoPoint2D(round(point.x(), gridStep), round(point.y(), gridStep));
}

// The point on the circle about the arm's start through its end, on the side of `point`,
// whose chord from the arm's end is a whole number of steps and no more than the diameter.
// Without a usable step, or for an arm of no length, the point is unchanged.
inline GeoPoint2D onArmCircle(QLineF const& arm, GeoPoint2D const& point, double step)
{
    // The angle constant of the drawing tools, kept as it always was.
    const double kHalfTurnRadians = 3.1415926;
    double radius = arm.length();
    if (!(step > 0.0) || !(radius > 0.0))
        return point;
    QLineF line(arm.p1(), point.toQPointF());
    if (!line.isNull())
        line.setLength(radius);
    double chord = GeoPoint2D(arm.p2()).distance(GeoPoint2D(line.p2()));
    double stepped = round(chord, step);
    if (stepped > 2.0 * radius)
        stepped -= step;
    double sweep = 2.0 * std::asin(stepped * 0.5 / radius) * 0.5 * 360.0 / kHalfTurnRadians;
    if (line.angleTo(arm) > 180.0)
        line.setAngle(arm.angle() + sweep);
    else
        line.setAngle(arm.angle() - sweep);
    return GeoPoint2D(line.p2());
}
} // namespace GridStep

} // namespace QorSystem
