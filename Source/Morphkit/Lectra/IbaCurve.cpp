/*
 * Turns arcs given by three points into chains of whole-number points, and gives the points
 * between corners their size deltas. ibadata_create_interpolation chooses the turn and the two
 * circles, appendArc divides each arc, and every resulting point enters the line through
 * ibadata_create_intermediate_point, which takes its memory from the model's arena. Grading is a
 * second stage: it needs the finished line, with the delta arrays of its corners already expanded,
 * because each point in between blends the deltas of the corners on both sides. The remaining
 * functions are geometry that keeps no state.
 */
#include "IbaCurve.h"

#include "QorGrade.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace QorSystem {

namespace {

// The same value converts degrees to radians and back, so its rounding largely cancels when a
// measured angle is applied again. Changing its digits can move truncated coordinates by a unit.
long double const Pi = 3.1415926L;

// Truncates toward zero into the 32-bit range; a value beyond it takes the nearest end.
std::int32_t truncatedInt(long double v)
{
    long double const low = std::numeric_limits<std::int32_t>::min();
    long double const high = std::numeric_limits<std::int32_t>::max();
    // The negated comparison is also true for a NaN, which therefore yields the minimum instead of
    // reaching the cast, where it would be undefined behaviour.
    if (!(v > low))
        return std::numeric_limits<std::int32_t>::min();
    if (!(v < high))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

// The same for a double, without going through long double.
std::int32_t truncatedInt(double v)
{
    double const low = std::numeric_limits<std::int32_t>::min();
    double const high = std::numeric_limits<std::int32_t>::max();
    // Negated for the same reason as in the long double version: a NaN ends here and not in the
    // cast.
    if (!(v > low))
        return std::numeric_limits<std::int32_t>::min();
    if (!(v < high))
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}

// truncatedInt(std::floor(v)), without the library's floor inside the 32-bit range.
std::int32_t flooredInt(double v)
{
    if (v > -2147483648.0 && v < 2147483647.0) {
        std::int32_t const t = static_cast<std::int32_t>(v);
        // The cast rounds toward zero, so a negative fraction lands one too high: -2.5 becomes -2,
        // which is greater than -2.5, and gives -3. The exclusive bounds above leave room for the
        // subtraction.
        return static_cast<double>(t) > v ? t - 1 : t;
    }
    return truncatedInt(std::floor(v));
}

// Appends the inner points that divide the arc from P to Q about C into equal angles.
int appendArc(iba_file_data* model, iba_line* line, tag_iba_point_record const* record, long double cx, long double cy,
              int px, int py, int qx, int qy, int direction, long double tolerance)
{
    // With n parts there are n - 1 inner points, so 0 or 1 adds nothing; the caller appends the
    // end points itself. A 90 degree sweep in 3 parts gives points at 30 and 60 degrees.
    int const n = ibadata_get_required_iterations(cx, cy, px, py, qx, qy, direction, tolerance);
    long double angle = ibadata_clockwise_angle_difference(cx, cy, px, py, qx, qy);
    // The angle is measured clockwise from P to Q, so the counter-clockwise sweep is the rest of
    // the full turn.
    if (direction == -1)
        angle = 360 - angle;
    for (int i = 1; i < n; ++i) {
        long double x = px;
        long double y = py;
        // Each point is rotated from P itself and not from the point before it, so rounding does
        // not add up along the arc.
        ibadata_rotate_degrees(cx, cy, x, y, angle * i / n, direction);
        if (ibadata_create_intermediate_point(model, line, record, truncatedInt(x), truncatedInt(y), 1))
            return 1;
    }
    return 0;
}

// The deltas of one dimension of a point from those of its corners, by the point's blend: a
// corner's size without a delta counts as (0, 0).
void blendSizes(QORGrade_Blend const& blend, iba_delta_array const& first, iba_delta_array const& second,
                iba_delta* out, std::uint32_t sizes)
{
    // Limits the counts to the room in the out array, which holds exactly `sizes` entries.
    std::uint32_t const firstCount = std::min(first.count, sizes);
    std::uint32_t const secondCount = std::min(second.count, sizes);
    iba_delta const* a = first.delta;
    iba_delta const* b = second.delta;
    // The out array comes zeroed; a delta taken whole is a whole number already.
    switch (blend.kind) {
    case QORGrade_Blend::FirstDelta:
        std::copy(a, a + firstCount, out);
        return;
    case QORGrade_Blend::SecondDelta:
        std::copy(b, b + secondCount, out);
        return;
    case QORGrade_Blend::Zero:
        return;
    case QORGrade_Blend::Turned:
        break;
    }
    // Shared by both loops below: the vector loop stops at the first size it cannot handle, and
    // the scalar loop goes on from there.
    std::uint32_t s = 0;
#if defined(__SSE2__)
    // Both components at once, operation for operation as QORGrade_ApplyTurn works them out
    // (a - b is a + -b to the bit), floored as flooredInt floors them.
    __m128d const turn1a = _mm_set_pd(blend.sin1, blend.cos1);
    // The low lane carries x and the high lane y. Multiplying dx by (cos, sin) and dy by (-sin,
    // cos) and adding gives the turned vector: x = dx cos - dy sin, y = dx sin + dy cos.
    __m128d const turn1b = _mm_set_pd(blend.cos1, -blend.sin1);
    __m128d const turn2a = _mm_set_pd(blend.sin2, blend.cos2);
    __m128d const turn2b = _mm_set_pd(blend.cos2, -blend.sin2);
    __m128d const w1 = _mm_set1_pd(blend.w1);
    __m128d const w2 = _mm_set1_pd(blend.w2);
    __m128d const low = _mm_set1_pd(-2147483648.0);
    __m128d const high = _mm_set1_pd(2147483647.0);
    __m128d const one = _mm_set1_pd(1.0);
    for (std::uint32_t const both = std::min(firstCount, secondCount); s < both; ++s) {
        __m128d const r1 = _mm_add_pd(_mm_mul_pd(_mm_set1_pd(a[s].dx), turn1a), _mm_mul_pd(_mm_set1_pd(a[s].dy), turn1b));
        __m128d const r2 = _mm_add_pd(_mm_mul_pd(_mm_set1_pd(b[s].dx), turn2a), _mm_mul_pd(_mm_set1_pd(b[s].dy), turn2b));
        __m128d const g = _mm_add_pd(_mm_mul_pd(w1, r1), _mm_mul_pd(w2, r2));
        // Both lanes must lie inside the 32-bit range, since the packed conversion has no usable
        // result outside it. A NaN compares false as well, so such a size goes to the scalar loop,
        // where flooredInt clamps it.
        if (_mm_movemask_pd(_mm_and_pd(_mm_cmpgt_pd(g, low), _mm_cmplt_pd(g, high))) != 3)
            break;
        __m128d const truncated = _mm_cvtepi32_pd(_mm_cvttpd_epi32(g));
        // Subtracts 1 only in lanes where truncation moved the value up, as for -2.5, which
        // truncates to -2 and ends as -3.
        __m128d const floored = _mm_sub_pd(truncated, _mm_and_pd(_mm_cmpgt_pd(truncated, g), one));
        __m128i const ints = _mm_cvttpd_epi32(floored);
        out[s] = iba_delta{_mm_cvtsi128_si32(ints), _mm_cvtsi128_si32(_mm_srli_si128(ints, 4))};
    }
#endif
    for (; s < sizes; ++s) {
        // Past the end of the shorter corner array the missing delta is replaced by (0, 0), so the
        // other corner's delta still takes part in the blend.
        iba_delta const da = s < firstCount ? a[s] : iba_delta{0, 0};
        iba_delta const db = s < secondCount ? b[s] : iba_delta{0, 0};
        double gx = 0, gy = 0;
        QORGrade_ApplyTurn(blend, da.dx, da.dy, db.dx, db.dy, &gx, &gy);
        out[s] = iba_delta{flooredInt(gx), flooredInt(gy)};
    }
}

QORGrade_Chord chordOf(iba_line const* line, unsigned prev, unsigned next)
{
    iba_point const& first = line->points[prev];
    iba_point const& second = line->points[next];
    return QORGrade_PrepareChord(first.coords[0][0], first.coords[0][1], second.coords[0][0], second.coords[0][1]);
}

// Builds the delta arrays of the point at index from the corners at prev and next, whose
// chord is given.
// An array for the point: in the model's arena when the point's arrays lie there.
template <typename T>
T* arrayFor(iba_file_data* model, iba_point const& point, std::size_t count)
{
    // All arrays of a point must come from the one source that in_arena names, because
    // ibadata_free_point goes by that flag alone when it decides whether to delete them.
    return point.in_arena ? model->arena.take<T>(count) : new (std::nothrow) T[count]();
}

int gradeFromCorners(iba_file_data* model, iba_line* line, unsigned index, unsigned prev, unsigned next,
                     QORGrade_Chord const& chord)
{
    // These references stay valid because grading appends no points. Both corners must already
    // have a delta array for each dimension of the model.
    iba_point& point = line->points[index];
    iba_point const& first = line->points[prev];
    iba_point const& second = line->points[next];
    if (model->num_dimensions == 0)
        return 0;
    point.deltas = arrayFor<iba_delta_array>(model, point, model->num_dimensions);
    if (!point.deltas)
        return 1;
    // Set before the inner arrays exist, so that a failure further down leaves a point that can
    // still be freed as a whole.
    point.num_delta_arrays = model->num_dimensions;
    QORGrade_Blend const blend = QORGrade_PrepareBlend(chord, point.coords[0][0], point.coords[0][1]);
    for (std::uint32_t d = 0; d < model->num_dimensions; ++d) {
        iba_delta_array& array = point.deltas[d];
        array.dimension = static_cast<std::int32_t>(d);
        // Marks the array as listing its values one by one. It is already complete, with an entry
        // for the base size too, and does not pass through expandDeltas.
        array.mode = 5;
        std::uint32_t const sizes = model->dimensions[d].num_sizes;
        if (sizes == 0)
            continue;
        array.delta = arrayFor<iba_delta>(model, point, sizes);
        if (!array.delta)
            return 1;
        array.count = sizes;
        blendSizes(blend, first.deltas[d], second.deltas[d], array.delta, sizes);
    }
    return 0;
}

bool isCorner(iba_line const* line, unsigned i)
{
    return line->points[i].corner != 0;
}

} // namespace

int ibadata_create_intermediate_point(iba_file_data* model, iba_line* line, tag_iba_point_record const* point_record,
                                      int x, int y, int arc)
{
    // Appending may move the line's point array, so pointers to its earlier points must not be
    // kept across this call.
    iba_point* point = ibadata_append_point(line);
    if (!point)
        return 1;
    // Intermediate points are many and live as long as the model: their arrays lie in its arena.
    point->in_arena = 1;
    // Two integers seen as one row of x and y. On failure the half-built point stays in the line
    // with num_coords still unset, and is cleared together with it.
    point->coords = reinterpret_cast<std::int32_t(*)[2]>(model->arena.take<std::int32_t>(2));
    if (!point->coords)
        return 1;
    point->num_coords = 1;
    point->coords[0][0] = x;
    point->coords[0][1] = y;
    point->arc_point = arc;
    point->kind = point_record->kind;
    point->line_type = point_record->line_type;
    return 0;
}

int ibadata_create_interpolation(iba_file_data* model, iba_line* line, tag_iba_point_record const* point_record,
                                 int x1, int y1, int x2, int y2, int x3, int y3, int add_end)
{
    long double cx1 = 0, cy1 = 0, r1 = 0, cx2 = 0, cy2 = 0, r2 = 0;
    int const direction = ibadata_get_circle_direction(model, x1, y1, x2, y2, x3, y3);
    bool const arc = ibadata_get_double_circle(x1, y1, x2, y2, x3, y3, &cx1, &cy1, &r1, &cx2, &cy2, &r2) == 0;
    // Three points too close to a straight line, or without a pair of circles, become plain
    // points: P2, then P3 if asked for.
    if (!arc || direction == 0) {
        if (ibadata_create_intermediate_point(model, line, point_record, x2, y2, 0))
            return 1;
        return add_end ? ibadata_create_intermediate_point(model, line, point_record, x3, y3, 0) : 0;
    }
    long double const tolerance = 10.0L * model->factor1;
    // The order of the operands is the order of the points along the curve, and the first failure
    // stops the chain. P2 is appended between the arcs with an arc flag of 0, so only the computed
    // inner points carry 1.
    if (appendArc(model, line, point_record, cx1, cy1, x1, y1, x2, y2, direction, tolerance) ||
        ibadata_create_intermediate_point(model, line, point_record, x2, y2, 0) ||
        appendArc(model, line, point_record, cx2, cy2, x2, y2, x3, y3, direction, tolerance))
        return 1;
    return add_end ? ibadata_create_intermediate_point(model, line, point_record, x3, y3, 0) : 0;
}

int ibadata_grade_intermediate_point(iba_file_data* model, iba_line* line, unsigned index)
{
    unsigned const n = line->num_points;
    unsigned prev = index;
    unsigned next = index;
    for (unsigned step = 1; step <= n; ++step) {
        // Adding n before subtracting keeps the unsigned value from going below zero: with 5
        // points, one step back from point 0 gives (0 + 5 - 1) % 5 = 4.
        prev = (index + n - step) % n;
        if (isCorner(line, prev))
            break;
    }
    for (unsigned step = 1; step <= n; ++step) {
        next = (index + step) % n;
        if (isCorner(line, next))
            break;
    }
    return gradeFromCorners(model, line, index, prev, next, chordOf(line, prev, next));
}

int ibadata_grade_line(iba_file_data* model, iba_line* line)
{
    unsigned const n = line->num_points;
    // The nearest corner on each side of every point, the line read as closed: one pass each way.
    std::vector<unsigned> prev(n), next(n);
    // The value n stands for "no corner seen". The first round over the line only finds its last
    // corner, and the second records, so points ahead of the first corner get the one that wraps
    // around. With corners at 0 and 3 of 5 points, point 1 gets 0 and point 4 gets 3.
    unsigned last = n;
    for (unsigned k = 0; k < 2 * n; ++k) {
        unsigned const i = k % n;
        if (k >= n)
            prev[i] = last;
        if (isCorner(line, i))
            last = i;
    }
    last = n;
    // The mirror image of the pass above: the upper round seeds the first corner and the lower
    // round records. In the same example point 1 gets 3 and point 4 gets 0.
    for (unsigned k = 2 * n; k-- > 0;) {
        unsigned const i = k % n;
        if (k < n)
            next[i] = last;
        if (isCorner(line, i))
            last = i;
    }
    // The points between one pair of corners share its chord.
    unsigned chordPrev = n, chordNext = n;
    QORGrade_Chord chord{};
    for (unsigned i = 0; i < n; ++i) {
        // Corners keep the deltas from their own records. A line without a corner has nothing to
        // blend from, and its points stay without deltas.
        if (isCorner(line, i) || prev[i] == n)
            continue;
        // Points between the same two corners follow each other, so remembering the latest chord
        // is enough to avoid preparing it again for each point.
        if (prev[i] != chordPrev || next[i] != chordNext) {
            chordPrev = prev[i];
            chordNext = next[i];
            chord = chordOf(line, chordPrev, chordNext);
        }
        if (gradeFromCorners(model, line, i, prev[i], next[i], chord))
            return 1;
    }
    return 0;
}

int ibadata_get_curve_length(iba_line const* line, unsigned from, unsigned to, int direction)
{
    unsigned const n = line->num_points;
    if (from == to || from >= n || to >= n)
        return 0;
    std::int64_t length = 0;
    for (unsigned at = from; at != to;) {
        unsigned const step = direction > 0 ? (at + 1) % n : (at + n - 1) % n;
        // Widened before the subtraction, because the difference of two 32-bit coordinates can
        // need 33 bits.
        std::int64_t const dx = std::int64_t(line->points[step].coords[0][0]) - line->points[at].coords[0][0];
        std::int64_t const dy = std::int64_t(line->points[step].coords[0][1]) - line->points[at].coords[0][1];
        // The fraction is dropped at each step and not once at the end: two steps of (1, 1) add 1
        // + 1 = 2, although the path is about 2.83 long.
        length += static_cast<std::int64_t>(std::sqrt(static_cast<double>(dx * dx + dy * dy)));
        at = step;
    }
    return static_cast<int>(std::min<std::int64_t>(length, std::numeric_limits<int>::max()));
}

long double ibadata_get_distance(long double x1, long double y1, long double x2, long double y2)
{
    return std::sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

long double ibadata_get_line_distance(long double x1, long double y1, long double x2, long double y2, long double x3,
                                      long double y3)
{
    long double const d12 = ibadata_get_distance(x1, y1, x2, y2);
    if (d12 == 0)
        return 0;
    long double const d23 = ibadata_get_distance(x2, y2, x3, y3);
    long double const d31 = ibadata_get_distance(x3, y3, x1, y1);
    long double const s = (d12 + d23 + d31) * 0.5L;
    // Heron's formula gives the triangle's area, and twice the area over the base is the height.
    // For (0, 0), (3, 0), (3, 4) the sides are 3, 4 and 5, s is 6, the area 6 and the distance 2 *
    // 6 / 3 = 4.
    return 2 * std::sqrt(s * (s - d12) * (s - d23) * (s - d31)) / d12;
}

int ibadata_get_circle_direction(iba_file_data const* model, long double x1, long double y1, long double x2,
                                 long double y2, long double x3, long double y3)
{
    if (model->factor2 > ibadata_get_line_distance(x1, y1, x2, y2, x3, y3))
        return 0;
    // With y up, a negative cross product is a right turn: (0, 0), (1, 0), (1, -1) gives -1 and so
    // direction 1. A product of 0 yields -1, but ibadata_get_double_circle then refuses the three
    // points.
    long double const cross = (x2 - x1) * (y3 - y1) - (y2 - y1) * (x3 - x1);
    return cross < 0 ? 1 : -1;
}

int ibadata_get_double_circle(long double x1, long double y1, long double x2, long double y2, long double x3,
                              long double y3, long double* cx1, long double* cy1, long double* r1, long double* cx2,
                              long double* cy2, long double* r2)
{
    long double const ux = x1 - x2, uy = y1 - y2;
    long double const wx = x3 - x2, wy = y3 - y2;
    long double const cross = ux * wy - uy * wx;
    if (2 * cross == 0)
        return -1;
    long double const u2 = ux * ux + uy * uy;
    // Works relative to P2. Both centres lie on the line through P2 perpendicular to P1 P3, which
    // gives the arcs a common tangent there, parallel to P1 P3. The factor puts this centre
    // equally far from P1 and P2. For (0, 0), (1, 1), (2, 0) both offsets are (0, -1), so the arcs
    // share the centre (1, 0).
    long double const c1x = (wy - uy) * u2 / (2 * cross);
    long double const c1y = (ux - wx) * u2 / (2 * cross);
    long double const s = c1x * wx + c1y * wy;
    if (2 * s == 0)
        return -1;
    long double const w2 = wx * wx + wy * wy;
    // Scales the first centre's offset along the same line until it is equally far from P2 and P3.
    long double const c2x = c1x * w2 / (2 * s);
    long double const c2y = c1y * w2 / (2 * s);
    *cx1 = x2 + c1x;
    *cy1 = y2 + c1y;
    *r1 = std::sqrt(c1x * c1x + c1y * c1y);
    *cx2 = x2 + c2x;
    *cy2 = y2 + c2y;
    *r2 = std::sqrt(c2x * c2x + c2y * c2y);
    return 0;
}

long double ibadata_clockwise_angle_difference(long double cx, long double cy, long double x1, long double y1,
                                               long double x2, long double y2)
{
    long double a1 = std::atan2(y1 - cy, x1 - cx) * 180 / Pi;
    if (a1 < 0)
        a1 += 360;
    long double a2 = std::atan2(y2 - cy, x2 - cx) * 180 / Pi;
    if (a2 < 0)
        a2 += 360;
    // Clockwise means falling angles, hence first minus second. From 10 degrees to 350 degrees the
    // difference is -340, which becomes 20.
    long double const difference = a1 - a2;
    return difference < 0 ? difference + 360 : difference;
}

void ibadata_rotate_degrees(long double cx, long double cy, long double& x, long double& y, long double angle,
                            int direction)
{
    long double const t = angle * Pi / 180;
    // The offsets are taken before x and y are overwritten, as both results need both old values.
    long double const u = x - cx;
    long double const v = y - cy;
    long double const c = std::cos(t);
    long double const s = std::sin(t);
    if (direction == -1) {
        x = cx + u * c - v * s;
        y = cy + u * s + v * c;
    } else {
        x = cx + u * c + v * s;
        y = cy - u * s + v * c;
    }
}

long double ibadata_get_length_difference(long double cx, long double cy, long double x, long double y,
                                          long double angle)
{
    // Dividing by 360 and not by 180 gives half the angle in radians: the chord height is r * (1 -
    // cos(angle / 2)), about 29.3 for radius 100 and 90 degrees.
    return ibadata_get_distance(cx, cy, x, y) * (1 - std::cos(angle * Pi / 360));
}

int ibadata_get_required_iterations(long double cx, long double cy, long double x1, long double y1, long double x2,
                                    long double y2, int direction, long double tolerance)
{
    // With a positive tolerance this also catches coinciding points, whose counter-clockwise angle
    // would otherwise count as a full turn of 360 degrees.
    if (tolerance > ibadata_get_distance(x1, y1, x2, y2))
        return 0;
    long double angle = ibadata_clockwise_angle_difference(cx, cy, x1, y1, x2, y2);
    if (direction == -1)
        angle = 360 - angle;
    int n = angle < 90 ? 1 : static_cast<int>(std::ceil(angle / 90));
    // Adds parts until the chord height is below the tolerance. A quarter turn at radius 1000 with
    // tolerance 10 ends at 6 parts, about 8.6 high, since 5 would still be about 12.3 high. The
    // limit of 128 also ends the loop for a tolerance of 0, which no height can get below.
    while (ibadata_get_length_difference(cx, cy, x1, y1, angle / n) >= tolerance) {
        if (++n > 127)
            return n;
    }
    return n;
}

int ibadata_get_circle(long double x1, long double y1, long double x2, long double y2, long double x3, long double y3,
                       long double* cx, long double* cy, long double* r2)
{
    long double const ux = x2 - x1, uy = y2 - y1;
    long double const wx = x3 - x1, wy = y3 - y1;
    long double const cross = 2 * (ux * wy - uy * wx);
    if (cross == 0)
        return -1;
    long double const u2 = ux * ux + uy * uy;
    long double const w2 = wx * wx + wy * wy;
    // The centre relative to P1. For (0, 0), (2, 0), (0, 2) the divisor is 8 and the offset (1,
    // 1), with a squared radius of 2.
    long double const ox = (wy * u2 - uy * w2) / cross;
    long double const oy = (ux * w2 - wx * u2) / cross;
    *cx = x1 + ox;
    *cy = y1 + oy;
    *r2 = ox * ox + oy * oy;
    return 0;
}

int ibadata_get_length_delta(long double h, long double r, long double* length)
{
    // Two crossing chords cut each other into equal products, so half the chord squared is h * (2r
    // - h). Height 1 at radius 5 gives k = 9 and a length of 6.
    long double const k = std::trunc(2 * r - h);
    if (!(k > 0))
        return -1;
    *length = 2 * std::sqrt(h * k);
    return 0;
}

void ibadata_rotate_point(int x, int y, long double cx, long double cy, int direction, long double a, long double b,
                          long double c, int* rx, int* ry)
{
    if (c == 0) {
        *rx = x;
        *ry = y;
        return;
    }
    // With c a radius, b a chord height and a the length of that chord, this is the turn by half
    // the chord's arc: 5, 1 and 6 give cosine 0.8 and sine 0.6.
    long double const cosine = (c - b) / c;
    long double const sine = a / (2 * c);
    long double const u = x - cx;
    long double const v = y - cy;
    if (direction == -1) {
        *rx = truncatedInt(cx + u * cosine - v * sine);
        *ry = truncatedInt(cy + u * sine + v * cosine);
    } else {
        *rx = truncatedInt(cx + u * cosine + v * sine);
        *ry = truncatedInt(cy - u * sine + v * cosine);
    }
}

double ibadata_safe_sqrt(double x)
{
    // Rounding can push a product that should be 0 slightly below it, as in Heron's formula for
    // points on one line. Such a value, like a NaN, gives 0.
    return x > 0 ? std::sqrt(x) : 0;
}

double ibadata_get_ddistance(double x1, double y1, double x2, double y2)
{
    return ibadata_safe_sqrt((x2 - x1) * (x2 - x1) + (y2 - y1) * (y2 - y1));
}

int ibadata_is_point_on_line(int x1, int y1, int x2, int y2, int x3, int y3)
{
    // Coinciding points would make d12 zero and the division below meaningless, so they are
    // compared directly.
    if (x1 == x2 && y1 == y2)
        return x3 == x1 && y3 == y1 ? 1 : 0;
    double const d12 = ibadata_get_ddistance(x1, y1, x2, y2);
    double const d23 = ibadata_get_ddistance(x2, y2, x3, y3);
    double const d31 = ibadata_get_ddistance(x3, y3, x1, y1);
    double const s = (d12 + d23 + d31) * 0.5;
    // The height over the endless line, not over the stretch between the points: (500, 8) counts
    // as on the line from (0, 0) to (100, 0).
    double const distance = 2 * ibadata_safe_sqrt(s * (s - d12) * (s - d23) * (s - d31)) / d12;
    return distance <= 10.0 ? 1 : 0;
}

} // namespace QorSystem
