/*
 * Draws a smooth curve through a list of points by sampling each span between neighbours. The
 * steps build on each other: getNodeVector fills the nodes, getControlPnts checks that there is
 * one for each point, and getBSplinePnts goes on only if that check held. A maker function shared
 * by all instances, when set, replaces the calculation and needs neither earlier step.
 */
#include <QorImpExp/BSpline.h>

#include <algorithm>
#include <utility>

namespace QorSystem {
namespace Import {

namespace {

BSpline::Maker& maker()
{
    static BSpline::Maker instance;
    return instance;
}

} // namespace

BSpline::BSpline(std::vector<Point> const& points) : m_points(points) {}

// The swap hands back the maker that was in force, so a caller can restore it later. An empty
// maker brings back the built-in calculation.
BSpline::Maker BSpline::setMaker(Maker replacement)
{
    std::swap(maker(), replacement);
    return replacement;
}

void BSpline::getNodeVector()
{
    m_nodes.clear();
    for (std::size_t i = 0; i < m_points.size(); ++i)
        m_nodes.push_back(static_cast<double>(i));
}

void BSpline::getControlPnts()
{
    m_tangents = m_nodes.size() == m_points.size();
}

void BSpline::getBSplinePnts()
{
    m_curve.clear();
    if (maker()) {
        m_curve = maker()(m_points);
        return;
    }
    if (!m_tangents || m_points.size() < 2)
        return;
    int const spans = static_cast<int>(m_points.size()) - 1;
    // Each span gives its start point and kSamplesPerSpan - 1 blended ones, and the last point
    // closes the curve. With 4 samples per span, 3 points would give 2 * 4 + 1 = 9.
    m_curve.reserve(static_cast<std::size_t>(spans) * kSamplesPerSpan + 1);
    for (int span = 0; span < spans; ++span) {
        m_curve.push_back(m_points[span]);
        for (int step = 1; step < kSamplesPerSpan; ++step)
            m_curve.push_back(blend(span, static_cast<double>(step) / kSamplesPerSpan));
    }
    m_curve.push_back(m_points.back());
    // The given points between the two ends are marked as well, not just the blended ones.
    for (std::size_t i = 1; i + 1 < m_curve.size(); ++i)
        m_curve[i].type = Point::CurvePoint;
}

// The point at t of the span from point `span` to the next: the Hermite form with the
// tangents (P[i+1] - P[i-1]) / 2, written as weights on the four neighbouring points
// (indices clamped at the ends), so the weights sum to 1 and apply to the gradings too.
Point BSpline::blend(int span, double t) const
{
    double const t2 = t * t;
    double const t3 = t2 * t;
    double const h00 = 2 * t3 - 3 * t2 + 1;
    double const h10 = t3 - 2 * t2 + t;
    double const h01 = -2 * t3 + 3 * t2;
    double const h11 = t3 - t2;
    int const last = static_cast<int>(m_points.size()) - 1;
    int const index[4] = {std::max(span - 1, 0), span, span + 1, std::min(span + 2, last)};
    // At t = 0.5 the weights are -0.0625, 0.5625, 0.5625 and -0.0625, which sum to 1.
    double const weight[4] = {-h10 / 2, h00 - h11 / 2, h01 + h10 / 2, h11 / 2};

    Point result = m_points[span];
    result.x = 0.0;
    result.y = 0.0;
    // Only the gradings that all four points have can be blended, so the shortest list sets the
    // size.
    std::size_t sizes = m_points[span].grading.size();
    for (int i : index)
        sizes = std::min(sizes, m_points[i].grading.size());
    result.grading.assign(sizes, GeoPoint2D(0.0, 0.0));
    for (int k = 0; k < 4; ++k) {
        Point const& source = m_points[index[k]];
        result.x += weight[k] * source.x;
        result.y += weight[k] * source.y;
        for (std::size_t s = 0; s < sizes; ++s)
            result.grading[s] = GeoPoint2D(result.grading[s].x() + weight[k] * source.grading[s].x(),
                                           result.grading[s].y() + weight[k] * source.grading[s].y());
    }
    return result;
}

} // namespace Import
} // namespace QorSystem
