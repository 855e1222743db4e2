#pragma once

#include <QorImpExp/Point.h>

#include <functional>
#include <vector>

namespace QorSystem {
namespace Import {

// A smooth curve through a run of points, from its first to its last point: a cubic
// (Catmull-Rom) spline sampled four times per span. Call getNodeVector, getControlPnts and
// getBSplinePnts in this order; curvePoints() then holds the curve. The inner curve points
// are curve points (type 2) and carry the grading vectors blended with the same weights as
// their positions, so that every size gets the spline of its own graded run.
class BSpline
{
public:
    typedef std::function<std::vector<Point>(std::vector<Point> const&)> Maker;

    explicit BSpline(std::vector<Point> const& points);

    // One parameter per point, evenly spaced.
    void getNodeVector();
    // The tangent at each point, from its neighbours (from the one neighbour at the ends).
    void getControlPnts();
    // Samples the spans.
    void getBSplinePnts();

    std::vector<Point> const& curvePoints() const { return m_curve; }

    // Makes every later curve from this function instead (an empty one restores the
    // spline); answers the previous one. Lets a test dictate the curve.
    static Maker setMaker(Maker maker);

    static const int kSamplesPerSpan = 4;

private:
    Point blend(int span, double t) const;

    std::vector<Point> m_points;
    std::vector<double> m_nodes;
    std::vector<Point> m_curve;
    bool m_tangents = false;
};

} // namespace Import
} // namespace QorSystem
