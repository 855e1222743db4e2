#pragma once

#include <QorGeo/GeoPoint2D.h>

#include <vector>

namespace QorSystem {

class CDbPointQOR;
class GabaritObject;

// One cubic Bézier span between two neighbouring points of a curve.
struct CurveSpan
{
    GeoPoint2D start;
    GeoPoint2D control1;
    GeoPoint2D control2;
    GeoPoint2D end;

    // The control point of the quadratic that comes closest to this span.
    GeoPoint2D quadraticControl() const;
};

// The spans of a smooth curve through every one of `points` (start, inner points, end), one
// per pair of neighbours. A curve of two points is the quadratic through `control`.
std::vector<CurveSpan> curveSpans(std::vector<GeoPoint2D> const& points, GeoPoint2D const& control);

// One step of a contour's outline: from a point to the next one on the ring, straight or along
// a span of the curve that runs there.
struct OutlineStep
{
    CDbPointQOR const* from;
    CDbPointQOR const* to;
    bool curved;
    CurveSpan span;
};

// The outline of a contour from its first point round to it again, one step per point. A curve
// whose points do not follow each other on the ring is drawn straight.
std::vector<OutlineStep> contourOutline(GabaritObject const& contour);

} // namespace QorSystem
