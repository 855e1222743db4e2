/*
 * Turns a list of input points into a polyline along a smooth curve and hands it to Qt for
 * drawing. Input and polyline are stored apart: new input leaves the old polyline in place until
 * calculateAllPoints runs, so that call belongs between setInputPoint and getQPainterPath. The
 * Calculation object exists only while there are at least two input points, and its presence
 * decides whether there is a curve at all.
 */
#include <QorConjoin/CurvePat.h>

#include <QPainterPath>

namespace QorSystem {

namespace {

// The point at t in [0, 1] of the uniform Catmull-Rom span from p1 to p2.
GeoPoint2D catmullRomPoint(GeoPoint2D const& p0, GeoPoint2D const& p1, GeoPoint2D const& p2, GeoPoint2D const& p3,
                           double t)
{
    // At t = 0 only p1 * 2.0 is left, which halves to p1; at t = 1 the p0, p1 and p3 terms cancel
    // and the result is p2, so neighbouring spans meet.
    double t2 = t * t;
    double t3 = t2 * t;
    return (p1 * 2.0 + (p2 - p0) * t + (p0 * 2.0 - p1 * 5.0 + p2 * 4.0 - p3) * t2
            + (p1 * 3.0 - p0 - p2 * 3.0 + p3) * t3)
        * 0.5;
}

} // namespace

void CurvePat::Calculation::bounds(int which, int, GeoRectangle& rectangle, int) const
{
    std::vector<GeoPoint2D> const& points = which == 1 ? m_curve.m_points : m_curve.m_input;
    for (GeoPoint2D const& p : points)
        rectangle.include(p);
}

CurvePat::CurvePat() : m_visibleHeightInches(0.0), m_visibleHeightPixels(0.0) {}

CurvePat::CurvePat(CurvePat const& other)
    : m_input(other.m_input)
    , m_points(other.m_points)
    , m_visibleHeightInches(other.m_visibleHeightInches)
    , m_visibleHeightPixels(other.m_visibleHeightPixels)
{
    // The calculation refers to the curve it was made for, so a copy makes its own rather than
    // taking the other's.
    updateCalculation();
}

CurvePat& CurvePat::operator=(CurvePat const& other)
{
    m_input = other.m_input;
    m_points = other.m_points;
    m_visibleHeightInches = other.m_visibleHeightInches;
    m_visibleHeightPixels = other.m_visibleHeightPixels;
    updateCalculation();
    return *this;
}

CurvePat::~CurvePat() {}

void CurvePat::setInputPoint(std::vector<GeoPoint2D> const& points)
{
    m_input = points;
    updateCalculation();
}

void CurvePat::updateCalculation()
{
    if (m_input.size() < 2)
        m_calculation.reset();
    else if (!m_calculation)
        m_calculation.reset(new Calculation(*this));
}

void CurvePat::calculateAllPoints()
{
    m_points = m_calculation ? catmullRom(m_input) : std::vector<GeoPoint2D>();
}

void CurvePat::getQPainterPath(QPainterPath& path) const
{
    if (m_points.empty())
        return;
    path.moveTo(m_points.front().toQPointF());
    for (size_t i = 1; i < m_points.size(); ++i)
        path.lineTo(m_points[i].toQPointF());
}

std::vector<GeoPoint2D> CurvePat::catmullRom(std::vector<GeoPoint2D> const& points)
{
    std::vector<GeoPoint2D> result;
    if (points.empty())
        return result;
    result.push_back(points.front());
    // Each span adds kStepsPerSpan points after the first one, so n inputs give (n - 1) *
    // kStepsPerSpan + 1 points, with input i at index i * kStepsPerSpan.
    size_t last = points.size() - 1;
    for (size_t i = 0; i < last; ++i) {
        // The ends count twice, so the first and last spans need no outside neighbour.
        GeoPoint2D const& p0 = points[i == 0 ? 0 : i - 1];
        GeoPoint2D const& p3 = points[i + 1 == last ? last : i + 2];
        for (int step = 1; step <= kStepsPerSpan; ++step)
            result.push_back(catmullRomPoint(p0, points[i], points[i + 1], p3, double(step) / kStepsPerSpan));
    }
    // Exactly through the input points, whatever the rounding of the last step.
    for (size_t i = 1; i <= last; ++i)
        result[i * kStepsPerSpan] = points[i];
    return result;
}

} // namespace QorSystem
