/*
 * Turns point sequences into cubic Bézier spans, and a closed contour into one step per ring
 * point, each leading to the next point. curveSpans() derives the two control points of every
 * span, from the given control point when there are just two points and from estimated tangents
 * otherwise. contourOutline() runs it on the curves whose points follow the ring and makes the
 * remaining steps straight.
 */
#include "CurveSpans.h"

#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/GabaritObject.h>

#include <cmath>
#include <unordered_map>

namespace QorSystem {

namespace {
double length(GeoPoint2D const& v)
{
    return std::hypot(v.x(), v.y());
}

GeoPoint2D unit(GeoPoint2D const& v)
{
    double const l = length(v);
    // Coincident points give a zero direction instead of a division by zero.
    return l > 0 ? v * (1.0 / l) : GeoPoint2D(0.0, 0.0);
}

double dot(GeoPoint2D const& a, GeoPoint2D const& b)
{
    return a.x() * b.x() + a.y() * b.y();
}

// The unit tangents at the points: at an inner point the mean of the directions of its two
// chords, at an end the inner tangent mirrored about the end chord.
std::vector<GeoPoint2D> tangents(std::vector<GeoPoint2D> const& points)
{
    // Needs at least three points, since the end tangents are built from inner ones; curveSpans()
    // handles shorter input itself.
    std::size_t const n = points.size();
    std::vector<GeoPoint2D> chords;
    for (std::size_t i = 1; i < n; ++i)
        chords.push_back(unit(points[i] - points[i - 1]));
    std::vector<GeoPoint2D> result(n);
    for (std::size_t i = 1; i + 1 < n; ++i)
        result[i] = unit(chords[i - 1] + chords[i]);
    auto mirrored = [](GeoPoint2D const& chord, GeoPoint2D const& tangent) {
        // Reflects the tangent about the chord: chord (1, 0) and tangent (0.6, 0.8) give (1.2, 0)
        // - (0.6, 0.8) = (0.6, -0.8).
        return unit(chord * (2 * dot(chord, tangent)) - tangent);
    };
    result[0] = mirrored(chords.front(), result[1]);
    result[n - 1] = mirrored(chords.back(), result[n - 2]);
    return result;
}
} // namespace

GeoPoint2D CurveSpan::quadraticControl() const
{
    // Undoes the two-thirds rule used for two points in curveSpans(). From (0, 0) to (6, 0) with
    // controls (2, 4) and (4, 4), this is ((18, 24) - (6, 0)) / 4 = (3, 6), the original control.
    return ((control1 + control2) * 3.0 - (start + end)) * 0.25;
}

std::vector<CurveSpan> curveSpans(std::vector<GeoPoint2D> const& points, GeoPoint2D const& control)
{
    std::vector<CurveSpan> spans;
    if (points.size() < 2)
        return spans;
    if (points.size() == 2) {
        GeoPoint2D const& a = points.front();
        GeoPoint2D const& b = points.back();
        // The exact cubic form of the quadratic curve with this one control point.
        spans.push_back({a, a + (control - a) * (2.0 / 3), b + (control - b) * (2.0 / 3), b});
        return spans;
    }
    std::vector<GeoPoint2D> const t = tangents(points);
    for (std::size_t i = 1; i < points.size(); ++i) {
        GeoPoint2D const& a = points[i - 1];
        GeoPoint2D const& b = points[i];
        // With a third of the chord as handle, evenly directed points on a straight line get
        // controls at the thirds: a chord of 9 has handles of 3.
        double const handle = length(b - a) / 3;
        spans.push_back({a, a + t[i - 1] * handle, b - t[i] * handle, b});
    }
    return spans;
}

std::vector<OutlineStep> contourOutline(GabaritObject const& contour)
{
    std::vector<CDbPointQOR*> const& ring = contour.points();
    std::unordered_map<CDbPointQOR const*, std::size_t> place;
    for (std::size_t i = 0; i < ring.size(); ++i)
        place.emplace(ring[i], i);
    auto follows = [&](CDbPointQOR const* a, CDbPointQOR const* b) {
        auto const at = place.find(a);
        // The modulo lets a curve run across the end of the ring back to its first point.
        return at != place.end() && ring[(at->second + 1) % ring.size()] == b;
    };
    // The curved span that leaves each point.
    std::unordered_map<CDbPointQOR const*, CurveSpan> curvedFrom;
    for (CurveObject const* curve : contour.curves()) {
        std::vector<CDbPointQOR const*> points{curve->getStartPoint()};
        points.insert(points.end(), curve->innerPoints().begin(), curve->innerPoints().end());
        points.push_back(curve->getEndPoint());
        bool onRing = true;
        std::vector<GeoPoint2D> positions;
        for (std::size_t i = 0; i < points.size() && onRing; ++i) {
            onRing = points[i] && (i == 0 || follows(points[i - 1], points[i]));
            if (onRing)
                positions.push_back(points[i]->position());
        }
        // One null point or one break in ring order drops the whole curve, so its stretch gets no
        // curved span from it.
        if (!onRing)
            continue;
        std::vector<CurveSpan> const spans = curveSpans(positions, curve->control());
        // There is one span fewer than points, so span i leaves point i. emplace() keeps the first
        // span if two curves leave the same point.
        for (std::size_t i = 0; i < spans.size(); ++i)
            curvedFrom.emplace(points[i], spans[i]);
    }
    std::vector<OutlineStep> steps;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        CDbPointQOR const* from = ring[i];
        // The last step closes the ring; an empty ring gives no steps.
        CDbPointQOR const* to = ring[(i + 1) % ring.size()];
        auto const curved = curvedFrom.find(from);
        if (curved != curvedFrom.end())
            steps.push_back({from, to, true, curved->second});
        else
            steps.push_back({from, to, false, CurveSpan{from->position(), from->position(), to->position(), to->position()}});
    }
    return steps;
}

} // namespace QorSystem
