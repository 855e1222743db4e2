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

double segmentDistance(double px, double py, double ax, double ay, double bx, double by)
{
    double dx = bx - ax, dy = by - ay;
    double length2 = dx * dx + dy * dy;
    double t = length2 > 0.0 ? ((px - ax) * dx + (py - ay) * dy) / length2 : 0.0;
    t = std::max(0.0, std::min(1.0, t));
    double x = ax + t * dx - px, y = ay + t * dy - py;
    return std::sqrt(x * x + y * y);
}

// The polygon through a quadratic's samples, with each step's box widened by a margin
// beyond the tolerance: a point outside a step's box cannot lie within the tolerance of it.
class SampledCurve
{
public:
    SampledCurve(GeoPoint2D const& a, GeoPoint2D const& c, GeoPoint2D const& b, double tolerance)
        : m_tolerance(tolerance)
    {
        double const margin = 2.0 * tolerance;
        for (int i = 0; i <= kSamples; ++i) {
            double const t = double(i) / kSamples;
            double const u = 1.0 - t;
            double const wa = u * u;
            double const wc = 2.0 * u * t;
            double const wb = t * t;
            m_x[i] = a.x() * wa + c.x() * wc + b.x() * wb;
            m_y[i] = a.y() * wa + c.y() * wc + b.y() * wb;
        }
        for (int s = 0; s < kSamples; ++s) {
            m_box[s][0] = std::min(m_x[s], m_x[s + 1]) - margin;
            m_box[s][1] = std::max(m_x[s], m_x[s + 1]) + margin;
            m_box[s][2] = std::min(m_y[s], m_y[s + 1]) - margin;
            m_box[s][3] = std::max(m_y[s], m_y[s + 1]) + margin;
        }
    }

    // Whether the point lies within the tolerance of a step. The steps are tried outward
    // from `guess` (a fraction of the way along); the answer does not depend on the order.
    bool near(double x, double y, double guess) const
    {
        int const start = std::max(0, std::min(kSamples - 1, int(guess * kSamples)));
        for (int d = 0; d < kSamples; ++d) {
            int const below = start - d;
            int const above = start + d + 1;
            if (below < 0 && above >= kSamples)
                break;
            if (below >= 0 && nearStep(below, x, y))
                return true;
            if (above < kSamples && nearStep(above, x, y))
                return true;
        }
        return false;
    }

private:
    bool nearStep(int s, double x, double y) const
    {
        double const* box = m_box[s];
        if (x < box[0] || x > box[1] || y < box[2] || y > box[3])
            return false;
        return segmentDistance(x, y, m_x[s], m_y[s], m_x[s + 1], m_y[s + 1]) <= m_tolerance;
    }

    double m_tolerance;
    double m_x[kSamples + 1];
    double m_y[kSamples + 1];
    double m_box[kSamples][4];
};

// The lengths along the run from its first point to each of its points.
std::vector<double> lengthsAlong(std::vector<Point*> const& points, std::size_t first, std::size_t last)
{
    std::vector<double> lengths(1, 0.0);
    lengths.reserve(last - first + 1);
    for (std::size_t i = first + 1; i <= last; ++i)
        lengths.push_back(lengths.back() + points[i - 1]->Distance(points[i]));
    return lengths;
}

// The point of the run that lies nearest to half its length, strictly inside the run.
std::size_t middleIndex(std::vector<double> const& lengths, std::size_t first, std::size_t last)
{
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
    std::vector<double> const along = lengthsAlong(points, first, last);
    std::size_t middle = middleIndex(along, first, last);
    Point const& a = *points[first];
    Point const& b = *points[last];
    Point const& m = *points[middle];
    // The quadratic through the middle point at its half.
    GeoPoint2D control = positionOf(m) * 2.0 - (positionOf(a) + positionOf(b)) * 0.5;

    SampledCurve const sampled(positionOf(a), control, positionOf(b), kTolerance);
    double const length = along.back();
    bool close = true;
    for (std::size_t k = first + 1; k < last && close; ++k)
        close = sampled.near(points[k]->x, points[k]->y, length > 0.0 ? along[k - first] / length : 0.0);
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
