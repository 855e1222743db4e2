#pragma once

#include <QorCore/QorLocale.h>
#include <QorCore/Utility.h>
#include <QorGeo/GeoPoint2D.h>
#include <Shapeview/DocumentView.h>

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
} // namespace GridStep

} // namespace QorSystem
