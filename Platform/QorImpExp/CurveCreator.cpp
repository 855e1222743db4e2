#include <QorImpExp/CurveCreator.h>

#include <QorGeo/GeoConstants.h>
#include <Shapebase/GradingNest.h>

#include <boost/make_shared.hpp>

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

GeoPoint2D offsetAt(PointGrading const& grading, std::size_t index)
{
    return index < grading.size() ? GeoPoint2D(grading[index]) : GeoPoint2D(0.0, 0.0);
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
// The steps come in groups; a group's box is that of the control points of its part of the
// curve, which hold the part and so every sample of it, widened by one and a half times the
// tolerance (the half covers rounding, of the samples and of the boxes). A point outside a
// group's box is farther than the tolerance from each of its steps, so they are not tried.
// Samples are worked out only when a step needs them.
class SampledCurve
{
public:
    SampledCurve(GeoPoint2D const& a, GeoPoint2D const& c, GeoPoint2D const& b, double tolerance)
        : m_ax(a.x()), m_ay(a.y()), m_cx(c.x()), m_cy(c.y()), m_bx(b.x()), m_by(b.y()), m_tolerance(tolerance)
    {
        std::fill(std::begin(m_sampled), std::end(m_sampled), false);
    }

    // Whether the point lies within the tolerance of a step. The groups, and the steps in
    // each, are tried outward from `guess` (a fraction of the way along); the answer does not
    // depend on the order.
    bool near(double x, double y, double guess) const
    {
        // The steps around the point's foot on the curve first: a point near the curve lies
        // by one of them nearly always. The search below finds every other answer.
        int const foot = std::max(0, std::min(kSamples - 1, int(footParameter(x, y, guess) * kSamples)));
        if (nearStep(foot, x, y) || (foot > 0 && nearStep(foot - 1, x, y))
            || (foot + 1 < kSamples && nearStep(foot + 1, x, y)))
            return true;
        if (!m_boxed)
            boxGroups();
        int const start = std::max(0, std::min(kSamples - 1, int(guess * kSamples)));
        int const startGroup = start / kGroupSteps;
        for (int d = 0; d < kGroups; ++d) {
            int const below = startGroup - d;
            int const above = startGroup + d + 1;
            if (below < 0 && above >= kGroups)
                break;
            if (below >= 0 && nearGroup(below, start, x, y))
                return true;
            if (above < kGroups && nearGroup(above, start, x, y))
                return true;
        }
        return false;
    }

private:
    static const int kGroupSteps = 8;
    static const int kGroups = kSamples / kGroupSteps;

    bool nearGroup(int g, int start, double x, double y) const
    {
        double const* box = m_groupBox[g];
        if (x < box[0] || x > box[1] || y < box[2] || y > box[3])
            return false;
        int const first = g * kGroupSteps;
        int const last = first + kGroupSteps - 1;
        int const from = std::max(first, std::min(last, start));
        for (int d = 0; d < kGroupSteps; ++d) {
            int const below = from - d;
            int const above = from + d + 1;
            if (below < first && above > last)
                break;
            if (below >= first && nearStep(below, x, y))
                return true;
            if (above <= last && nearStep(above, x, y))
                return true;
        }
        return false;
    }

    // About the parameter of the curve's point nearest to (x, y): a few Newton steps on the
    // derivative of the squared distance from `guess`, kept within [0, 1].
    double footParameter(double x, double y, double guess) const
    {
        double t = std::max(0.0, std::min(1.0, guess));
        double const ex = m_ax - 2.0 * m_cx + m_bx, ey = m_ay - 2.0 * m_cy + m_by;
        double const fx = m_cx - m_ax, fy = m_cy - m_ay;
        for (int i = 0; i < 2; ++i) {
            // B(t) - P, and half of B'(t).
            double const px = m_ax + t * (2.0 * fx + t * ex) - x, py = m_ay + t * (2.0 * fy + t * ey) - y;
            double const dx = fx + t * ex, dy = fy + t * ey;
            double const h = 2.0 * (dx * dx + dy * dy) + (px * ex + py * ey);
            if (!(h > 0.0))
                break;
            t = std::max(0.0, std::min(1.0, t - (px * dx + py * dy) / h));
        }
        return t;
    }

    bool nearStep(int s, double x, double y) const
    {
        sample(s);
        sample(s + 1);
        double const margin = 2.0 * m_tolerance;
        if (x < std::min(m_x[s], m_x[s + 1]) - margin || x > std::max(m_x[s], m_x[s + 1]) + margin
            || y < std::min(m_y[s], m_y[s + 1]) - margin || y > std::max(m_y[s], m_y[s + 1]) + margin)
            return false;
        return segmentDistance(x, y, m_x[s], m_y[s], m_x[s + 1], m_y[s + 1]) <= m_tolerance;
    }

    void sample(int i) const
    {
        if (m_sampled[i])
            return;
        double const t = double(i) / kSamples;
        double const u = 1.0 - t;
        double const wa = u * u;
        double const wc = 2.0 * u * t;
        double const wb = t * t;
        m_x[i] = m_ax * wa + m_cx * wc + m_bx * wb;
        m_y[i] = m_ay * wa + m_cy * wc + m_by * wb;
        m_sampled[i] = true;
    }

    // The boxes of the control points of each group's part of the curve, widened: the part
    // from t0 to t1 has the curve's points at t0 and t1 and the blossom at (t0, t1), and the
    // blossom at (s, t) is A + (s + t)(C - A) + st(A - 2C + B).
    void boxGroups() const
    {
        double const fx = m_cx - m_ax, fy = m_cy - m_ay;
        double const ex = m_ax - 2.0 * m_cx + m_bx, ey = m_ay - 2.0 * m_cy + m_by;
        double const margin = 1.5 * m_tolerance;
        double px = m_ax, py = m_ay;
        for (int g = 0; g < kGroups; ++g) {
            double const t0 = double(g) / kGroups;
            double const t1 = double(g + 1) / kGroups;
            double const cx = m_ax + (t0 + t1) * fx + (t0 * t1) * ex;
            double const cy = m_ay + (t0 + t1) * fy + (t0 * t1) * ey;
            double const qx = m_ax + (2.0 * t1) * fx + (t1 * t1) * ex;
            double const qy = m_ay + (2.0 * t1) * fy + (t1 * t1) * ey;
            double* box = m_groupBox[g];
            box[0] = std::min(px, std::min(cx, qx)) - margin;
            box[1] = std::max(px, std::max(cx, qx)) + margin;
            box[2] = std::min(py, std::min(cy, qy)) - margin;
            box[3] = std::max(py, std::max(cy, qy)) + margin;
            px = qx;
            py = qy;
        }
        m_boxed = true;
    }

    double m_ax, m_ay, m_cx, m_cy, m_bx, m_by;
    double m_tolerance;
    mutable double m_x[kSamples + 1];
    mutable double m_y[kSamples + 1];
    mutable bool m_sampled[kSamples + 1];
    mutable double m_groupBox[kGroups][4];
    mutable bool m_boxed = false;
};

// The lengths along the run from its first point to each of its points, from the lengths
// of the run's steps (steps[i] from point i - 1 to point i).
void lengthsAlong(std::vector<double> const& steps, std::size_t first, std::size_t last, std::vector<double>& lengths)
{
    lengths.resize(last - first + 1);
    double* along = lengths.data();
    double sum = 0.0;
    along[0] = sum;
    for (std::size_t i = first + 1; i <= last; ++i) {
        sum += steps[i];
        along[i - first] = sum;
    }
}

// The point of the run that lies nearest to half its length, strictly inside the run.
std::size_t middleIndex(std::vector<double> const& lengths, std::size_t first, std::size_t last)
{
    double half = lengths.back() / 2.0;
    std::size_t best = first + 1;
    double bestGap = std::fabs(lengths[1] - half);
    for (std::size_t i = first + 2; i < last; ++i) {
        double const gap = std::fabs(lengths[i - first] - half);
        if (gap < bestGap) {
            best = i;
            bestGap = gap;
        }
    }
    return best;
}

QorPointPtr gradedPoint(GeoPoint2D const& position, PointGrading const& grading, int category)
{
    QorPointPtr point = boost::make_shared<QorPoint>(position.x(), position.y(), category);
    point->grading.assign(grading.begin(), grading.end());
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
    std::vector<Span> spans;
    fitSpans(points, spans);
    for (Span const& span : spans)
        curves.push_back(curveOf(points, span));
}

bool CurveCreator::fitSpans(std::vector<Point*> const& points, std::vector<Span>& spans) const
{
    if (script())
        return false;
    if (points.size() < 3)
        return true;
    // The lengths' room is reused from one run to the next (nothing fitSpans calls fits
    // another run).
    thread_local std::vector<double> steps;
    thread_local std::vector<double> along;
    steps.assign(points.size(), 0.0);
    for (std::size_t i = 1; i < points.size(); ++i)
        steps[i] = points[i - 1]->Distance(points[i]);
    along.reserve(points.size());
    Run run{points, steps, along};
    // Each stretch spans two steps or more.
    spans.reserve(spans.size() + points.size() / 2);
    fit(run, 0, points.size() - 1, spans);
    return true;
}

QorCurve* CurveCreator::curveOf(std::vector<Point*> const& points, Span const& span)
{
    Point const& a = *points[span.first];
    Point const& b = *points[span.last];
    QorCurve* curve = new QorCurve(gradedPoint(positionOf(a), a.grading, QorPoint::PlainPoint),
                                   gradedPoint(positionOf(b), b.grading, QorPoint::PlainPoint));
    curve->control()->set(span.control.x(), span.control.y());
    controlGrading(points, span, curve->control()->grading);
    return curve;
}

void CurveCreator::controlGrading(std::vector<Point*> const& points, Span const& span, std::vector<GeoPoint2D>& out)
{
    Point const& a = *points[span.first];
    Point const& b = *points[span.last];
    Point const& m = *points[span.middle];
    std::size_t count = std::max(m.grading.size(), std::max(a.grading.size(), b.grading.size()));
    out.resize(count);
    // Most points carry every size: no size then reads as a zero offset.
    if (m.grading.size() == count && a.grading.size() == count && b.grading.size() == count) {
        PointOffset const* om = m.grading.data();
        PointOffset const* oa = a.grading.data();
        PointOffset const* ob = b.grading.data();
        GeoPoint2D* to = out.data();
        for (std::size_t i = 0; i < count; ++i)
            to[i].set(om[i].x() * 2.0 - (oa[i].x() + ob[i].x()) * 0.5, om[i].y() * 2.0 - (oa[i].y() + ob[i].y()) * 0.5);
        return;
    }
    for (std::size_t i = 0; i < count; ++i) {
        GeoPoint2D const om = offsetAt(m.grading, i);
        GeoPoint2D const oa = offsetAt(a.grading, i);
        GeoPoint2D const ob = offsetAt(b.grading, i);
        out[i].set(om.x() * 2.0 - (oa.x() + ob.x()) * 0.5, om.y() * 2.0 - (oa.y() + ob.y()) * 0.5);
    }
}

void CurveCreator::fit(Run& run, std::size_t first, std::size_t last, std::vector<Span>& spans) const
{
    if (last < first + 2)
        return;
    std::vector<Point*> const& points = run.points;
    std::vector<double>& along = run.along;
    lengthsAlong(run.steps, first, last, along);
    std::size_t middle = middleIndex(along, first, last);
    Point const& a = *points[first];
    Point const& b = *points[last];
    Point const& m = *points[middle];
    // The quadratic through the middle point at its half.
    GeoPoint2D const control(m.x * 2.0 - (a.x + b.x) * 0.5, m.y * 2.0 - (a.y + b.y) * 0.5);

    SampledCurve const sampled(positionOf(a), control, positionOf(b), kTolerance);
    double const length = along.back();
    bool close = true;
    for (std::size_t k = first + 1; k < last && close; ++k)
        close = sampled.near(points[k]->x, points[k]->y, length > 0.0 ? along[k - first] / length : 0.0);
    if (!close) {
        fit(run, first, middle, spans);
        fit(run, middle, last, spans);
        return;
    }
    spans.push_back(Span{first, middle, last, control});
}

} // namespace QorSystem
