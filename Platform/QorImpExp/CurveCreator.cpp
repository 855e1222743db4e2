#include <QorImpExp/CurveCreator.h>

#include <QorGeo/GeoConstants.h>
#include <Shapebase/GradingNest.h>

#include <algorithm>
#include <cmath>

namespace QorSystem {

namespace {

// Samples of a curve when points are measured against it.
const int kSamples = 64;

CurveCreator::Script& script()
{
    static CurveCreator::Script current;
    return current;
}

GeoPoint2D offsetAt(std::vector<GeoPoint2D> const& grading, std::size_t index)
{
    return index < grading.size() ? grading[index] : GeoPoint2D(0.0, 0.0);
}

GeoPoint2D positionOf(Point const& point)
{
    return GeoPoint2D(point.x, point.y);
}

double segmentDistance(GeoPoint2D const& p, GeoPoint2D const& a, GeoPoint2D const& b)
{
    double dx = b.x() - a.x(), dy = b.y() - a.y();
    double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((p.x() - a.x()) * dx + (p.y() - a.y()) * dy) / length2 : 0.0;
    t = std::max(0.0, std::min(1.0, t));
    double x = a.x() + t * dx - p.x(), y = a.y() + t * dy - p.y();
    return std::sqrt(x * x + y * y);
}

GeoPoint2D quadraticAt(GeoPoint2D const& a, GeoPoint2D const& c, GeoPoint2D const& b, double t)
{
    double const u = 1.0 - t;
    double const wa = u * u;
    double const wc = 2.0 * u * t;
    double const wb = t * t;
    return GeoPoint2D(a.x() * wa + c.x() * wc + b.x() * wb, a.y() * wa + c.y() * wc + b.y() * wb);
}

// Whether the point lies within the tolerance of the polygon through the samples.
bool nearSamples(GeoPoint2D const& point, std::vector<GeoPoint2D> const& samples, double tolerance)
{
    for (std::size_t s = 0; s + 1 < samples.size(); ++s)
        if (segmentDistance(point, samples[s], samples[s + 1]) <= tolerance)
            return true;
    return false;
}

// The point of the run that lies nearest to half its length, strictly inside the run.
std::size_t middleIndex(std::vector<Point*> const& points, std::size_t first, std::size_t last)
{
    std::vector<double> lengths(1, 0.0);
    for (std::size_t i = first + 1; i <= last; ++i)
        lengths.push_back(lengths.back() + points[i - 1]->Distance(points[i]));
    double half = lengths.back() / 2.0;
    std::size_t best = first + 1;
    for (std::size_t i = first + 1; i < last; ++i)
        if (std::fabs(lengths[i - first] - half) < std::fabs(lengths[best - first] - half))
            best = i;
    return best;
}

QorPointPtr gradedPoint(GeoPoint2D const& position, std::vector<GeoPoint2D> const& grading, int category)
{
    QorPointPtr point(new QorPoint(position.x(), position.y(), category));
    point->grading = grading;
    return point;
}

} // namespace

CurveCreator::CurveCreator(Import::ImpExpType type) : m_type(type) {}

void CurveCreator::setScript(Script const& replacement)
{
    script() = replacement;
}

void CurveCreator::TreatPointInflection(std::vector<Point*> const& points, std::vector<QorCurve*>& curves,
                                        GradingNest const& nest)
{
    if (script()) {
        script()(points, curves, nest);
        return;
    }
    if (points.size() >= 3)
        fit(points, 0, points.size() - 1, curves);
}

void CurveCreator::fit(std::vector<Point*> const& points, std::size_t first, std::size_t last,
                       std::vector<QorCurve*>& curves) const
{
    if (last < first + 2)
        return;
    std::size_t middle = middleIndex(points, first, last);
    Point const& a = *points[first];
    Point const& b = *points[last];
    Point const& m = *points[middle];
    // The quadratic through the middle point at its half.
    GeoPoint2D control = positionOf(m) * 2.0 - (positionOf(a) + positionOf(b)) * 0.5;

    std::vector<GeoPoint2D> samples;
    samples.reserve(kSamples + 1);
    for (int i = 0; i <= kSamples; ++i)
        samples.push_back(quadraticAt(positionOf(a), control, positionOf(b), double(i) / kSamples));
    bool close = true;
    for (std::size_t k = first + 1; k < last && close; ++k)
        close = nearSamples(positionOf(*points[k]), samples, kTolerance);
    if (!close) {
        fit(points, first, middle, curves);
        fit(points, middle, last, curves);
        return;
    }

    std::size_t count = std::max(m.grading.size(), std::max(a.grading.size(), b.grading.size()));
    std::vector<GeoPoint2D> controlGrading(count);
    for (std::size_t i = 0; i < count; ++i)
        controlGrading[i] = offsetAt(m.grading, i) * 2.0 - (offsetAt(a.grading, i) + offsetAt(b.grading, i)) * 0.5;
    QorCurve* curve = new QorCurve(gradedPoint(positionOf(a), a.grading, QorPoint::PlainPoint),
                                   gradedPoint(positionOf(b), b.grading, QorPoint::PlainPoint));
    curve->control()->set(control.x(), control.y());
    curve->control()->grading = controlGrading;
    curves.push_back(curve);
}

} // namespace QorSystem
