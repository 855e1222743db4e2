/*
 * Draws a line in its line style as a series of straight segments. The graded and translated
 * points form a path, a walker over that path converts arc lengths to positions and directions,
 * and the style selects the helper that draws dashes, waves or arrow heads. The helpers pass their
 * segments to a callback and so know nothing of the drawing parameters. The phase shifts the dash
 * and wave patterns along the line.
 */
#include <Shapeview/GraphicDevice.h>

#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CDbTraitParams.h>
#include <QorConjoin/LineObject.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace QorSystem {

namespace {
typedef std::vector<GeoPoint2D> Path;
typedef std::function<void(GeoPoint2D const&, GeoPoint2D const&)> Emit;

double const kAmplitude = 0.15;
double const kZigzagPeriod = 0.4;
double const kSinusPeriod = 0.8;
double const kSinusStep = 0.05;
double const kHeadLength = 0.4;
double const kHeadHalfWidth = 0.15;

GeoPoint2D leftOf(GeoPoint2D const& u)
{
    return GeoPoint2D(-u.y(), u.x());
}

void emitPath(Path const& path, Emit const& emit)
{
    for (std::size_t i = 1; i < path.size(); ++i)
        emit(path[i - 1], path[i]);
}

// Positions along a path by arc length; repeated points are dropped so that every segment
// has a direction.
class PathWalk
{
public:
    // The points (0, 0), (3, 0), (3, 0), (3, 4) are stored as three points at lengths 0, 3 and 7.
    // The lengths start with a 0 even for an empty path, so length() can always read the last
    // entry.
    explicit PathWalk(Path const& path)
    {
        for (GeoPoint2D const& p : path)
            if (m_points.empty() || p.distance(m_points.back()) > 0.0)
                m_points.push_back(p);
        m_at.assign(1, 0.0);
        for (std::size_t i = 1; i < m_points.size(); ++i)
            m_at.push_back(m_at.back() + m_points[i].distance(m_points[i - 1]));
    }

    double length() const { return m_at.back(); }

    GeoPoint2D point(double d) const
    {
        if (m_points.size() < 2)
            return m_points.empty() ? GeoPoint2D::origin() : m_points.front();
        std::size_t const i = segmentAt(d);
        // With lengths 0, 3 and 7, d = 5 falls in the second segment at (5 - 3) / (7 - 3) = 0.5. A
        // repeated point would make the divisor zero. A d outside the path is clamped to its ends.
        double const t = (std::min(std::max(d, 0.0), length()) - m_at[i]) / (m_at[i + 1] - m_at[i]);
        return m_points[i] + (m_points[i + 1] - m_points[i]) * t;
    }

    // The unit direction of the segment at d (of length above 0 only).
    GeoPoint2D direction(double d) const
    {
        std::size_t const i = segmentAt(d);
        GeoPoint2D const step = m_points[i + 1] - m_points[i];
        return step * (1.0 / step.module());
    }

    // The path from d0 to d1, the corners between them included.
    Path stretch(double d0, double d1) const
    {
        Path part(1, point(d0));
        // The strict comparisons keep out a corner that lies exactly at d0 or d1, since the end
        // points already cover it.
        for (std::size_t k = 1; k + 1 < m_points.size(); ++k)
            if (d0 < m_at[k] && m_at[k] < d1)
                part.push_back(m_points[k]);
        part.push_back(point(d1));
        return part;
    }

private:
    std::size_t segmentAt(double d) const
    {
        // The entry before the first one above d starts the segment, so a d on a corner belongs to
        // the segment after it. The upper limit keeps the path's end in the last segment. Needs at
        // least two points, or size() - 2 wraps around.
        std::size_t const i = std::size_t(std::upper_bound(m_at.begin(), m_at.end(), d) - m_at.begin());
        return std::min(i == 0 ? 0 : i - 1, m_points.size() - 2);
    }

    Path m_points;
    std::vector<double> m_at;
};

// The drawn stretches of a pattern of alternate drawn and left-out lengths.
void drawDashes(PathWalk const& walk, std::vector<double> const& pattern, double phase, Emit const& emit)
{
    double period = 0.0;
    for (double step : pattern)
        period += step;
    // The double fmod brings a phase of either sign into 0..period, so the pattern starts at or
    // before the line. With a period of 0.6 and a phase of 0.5 it starts at -0.5.
    double start = -std::fmod(std::fmod(phase, period) + period, period);
    while (start < walk.length()) {
        for (std::size_t j = 0; j < pattern.size(); ++j) {
            double const end = start + pattern[j];
            // Dashes that overlap the ends of the line are cut to it; those wholly outside give b
            // <= a and are skipped.
            double const a = std::max(start, 0.0), b = std::min(end, walk.length());
            if (j % 2 == 0 && b > a)
                emitPath(walk.stretch(a, b), emit);
            start = end;
        }
    }
}

// The line displaced sideways by offset(t) at pattern position t, sampled every `step`.
void drawWave(PathWalk const& walk, std::function<double(double)> const& offset, double step, double phase,
              Emit const& emit)
{
    Path wave;
    auto add = [&](double d) { wave.push_back(walk.point(d) + leftOf(walk.direction(d)) * offset(d + phase)); };
    add(0.0);
    // Samples lie on multiples of step in the pattern, not on the line. With step 0.1 and phase
    // 0.25, k starts at 3 and the first sample is at 0.05. The small margin avoids a sample almost
    // on top of the end point.
    for (double k = std::floor(phase / step) + 1; k * step - phase < walk.length() - 1e-9; ++k)
        add(k * step - phase);
    add(walk.length());
    emitPath(wave, emit);
}

double zigzag(double t)
{
    double const u = std::fmod(std::fmod(t, kZigzagPeriod) + kZigzagPeriod, kZigzagPeriod) / kZigzagPeriod;
    // A triangle wave: u = 0, 0.25, 0.75 and 1 give 0, 1, -1 and 0. Its corners lie on quarter
    // periods, so sampling at a quarter of the period hits each of them.
    double const tri = u < 0.25 ? 4.0 * u : (u < 0.75 ? 2.0 - 4.0 * u : 4.0 * u - 4.0);
    return kAmplitude * tri;
}

double sinus(double t)
{
    return kAmplitude * std::sin(2.0 * M_PI * t / kSinusPeriod);
}

void drawHead(PathWalk const& walk, double d, bool closed, Emit const& emit)
{
    // For a line along x with its tip at (10, 0), the barbs start at (9.6, 0.15) and (9.6, -0.15).
    GeoPoint2D const tip = walk.point(d), u = walk.direction(d), back = tip - u * kHeadLength;
    GeoPoint2D const left = back + leftOf(u) * kHeadHalfWidth, right = back - leftOf(u) * kHeadHalfWidth;
    emit(left, tip);
    emit(tip, right);
    if (closed)
        emit(right, left);
}
} // namespace

void GraphicDevice::drawTrait(LineObject* line, CDbTraitParams* params, double phase) const
{
    if (!line || !params)
        return;
    Path path;
    for (CDbPointQOR const* point : line->points())
        if (point)
            path.push_back(params->gradedCoordinate(*point) + params->getTranslation());
    Emit const emit = [params](GeoPoint2D const& a, GeoPoint2D const& b) { params->drawingSingleLine(a, b); };
    PathWalk const walk(path);
    bool const hasDirection = walk.length() > 0.0;
    double const length = walk.length();
    // A path without length has no direction for heads or waves, so it is drawn as a plain path
    // whatever its style.
    switch (hasDirection ? line->lineStyle() : e_Solid) {
    case e_LineArrow:
    case e_LineArrowLine:
    case e_LineArrowTriangle:
        emitPath(path, emit);
        drawHead(walk, length, line->lineStyle() == e_LineArrowTriangle, emit);
        if (line->lineStyle() == e_LineArrowLine) {
            // A short bar across the start of the line, as wide as the arrow head.
            GeoPoint2D const across = leftOf(walk.direction(0.0)) * kHeadHalfWidth;
            emit(walk.point(0.0) + across, walk.point(0.0) - across);
        }
        break;
    case e_LineArrowCenter:
        emitPath(path, emit);
        drawHead(walk, length / 2.0, false, emit);
        break;
    case e_Dashed: drawDashes(walk, {0.4, 0.2}, phase, emit); break;
    case e_DoubleDashed: drawDashes(walk, {0.6, 0.15, 0.15, 0.15}, phase, emit); break;
    case e_DashedPaired: drawDashes(walk, {0.25, 0.1, 0.25, 0.4}, phase, emit); break;
    case e_Zigzag: drawWave(walk, zigzag, kZigzagPeriod / 4.0, phase, emit); break;
    case e_Sinus: drawWave(walk, sinus, kSinusStep, phase, emit); break;
    case e_LineArrowWave:
    case e_LineArrowWaveUp:
        // The absolute value folds the lower half of each sine wave over, so the bumps stay on the
        // left of the line's direction.
        if (line->lineStyle() == e_LineArrowWave)
            drawWave(walk, sinus, kSinusStep, phase, emit);
        else
            drawWave(walk, [](double t) { return std::fabs(sinus(t)); }, kSinusStep, phase, emit);
        drawHead(walk, length, false, emit);
        break;
    default: emitPath(path, emit); break;
    }
}

} // namespace QorSystem
