/*
 * Turns arcs, bulged polylines, ellipses and splines into chains of vertices joined by straight
 * segments and quadratic curves within a given tolerance, and builds the affine maps that place
 * drawings. A curve is handed over as a function from a parameter to a point; appendCurve cuts its
 * range in four and split halves each part until one quadratic or straight segment fits. A chain
 * must already hold the start point of what is appended, because only control points and end
 * points are added. Splines given by fit points first become a clamped cubic through a small
 * banded linear system, and then take the same path as splines given by control points.
 */
#include "Basic/DrawingCurves.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace QorSystem {
namespace Import {

namespace {

const double kPi = 3.141592653589793;
// Bounds the recursion in split. At this depth a straight segment is taken whatever its deviation,
// so a curve that never meets the tolerance still ends.
const int kDeepestSplit = 18;
// Samples of a curve and of its quadratic that the tolerance is checked at.
const int kChecks = 8;

struct XY
{
    double x = 0.0, y = 0.0;
};

XY operator-(XY const& p, XY const& q) { return {p.x - q.x, p.y - q.y}; }
XY operator+(XY const& p, XY const& q) { return {p.x + q.x, p.y + q.y}; }
XY operator*(XY const& p, double k) { return {p.x * k, p.y * k}; }
// Zero for parallel vectors, positive when q lies counterclockwise from p.
double cross(XY const& p, XY const& q) { return p.x * q.y - p.y * q.x; }
double length(XY const& p) { return std::hypot(p.x, p.y); }

// Projects p on the line through a and b and clamps the foot to the segment, so beyond an end the
// distance to that end counts. When a and b coincide, t stays 0 and the result is the distance to
// a.
double segmentDistance(XY const& p, XY const& a, XY const& b)
{
    XY const ab = b - a;
    double const squared = ab.x * ab.x + ab.y * ab.y;
    double t = squared > 0.0 ? ((p.x - a.x) * ab.x + (p.y - a.y) * ab.y) / squared : 0.0;
    t = std::min(1.0, std::max(0.0, t));
    return length(p - (a + ab * t));
}

// The chain must hold at least one point; with a single point the result is the distance to it.
double chainDistance(XY const& p, std::vector<XY> const& chain)
{
    double best = length(p - chain.front());
    for (std::size_t i = 1; i < chain.size(); ++i)
        best = std::min(best, segmentDistance(p, chain[i - 1], chain[i]));
    return best;
}

XY quadratic(XY const& a, XY const& c, XY const& b, double s)
{
    return a * ((1 - s) * (1 - s)) + c * (2 * s * (1 - s)) + b * (s * s);
}

Point vertexAt(XY const& p, int type = Point::PlainPoint)
{
    Point vertex;
    vertex.x = p.x;
    vertex.y = p.y;
    vertex.type = type;
    return vertex;
}

using Curve = std::function<void(double, double&, double&)>;

XY pointOf(Curve const& at, double t)
{
    XY p;
    at(t, p.x, p.y);
    return p;
}

// The largest distance between the piece of the curve and the quadratic, both ways.
double deviation(Curve const& at, double t0, double t1, XY const& a, XY const& c, XY const& b)
{
    // Both curves are sampled at 33 evenly spaced parameters. Equal parameters do not mean equal
    // places on the two, so each sample is measured against the other's whole polygon and not
    // against its counterpart.
    std::vector<XY> curve, drawn;
    for (int i = 0; i <= 4 * kChecks; ++i) {
        curve.push_back(pointOf(at, t0 + (t1 - t0) * i / (4 * kChecks)));
        drawn.push_back(quadratic(a, c, b, double(i) / (4 * kChecks)));
    }
    double worst = 0.0;
    // Only the odd samples, 16 of each curve, are measured; the even ones still serve as corners
    // of the polygons.
    for (int i = 1; i < 4 * kChecks; i += 2) {
        worst = std::max(worst, chainDistance(curve[std::size_t(i)], drawn));
        worst = std::max(worst, chainDistance(drawn[std::size_t(i)], curve));
    }
    return worst;
}

// Appends the curve from t0 to t1 without its start point, which the chain must already end with.
// A control point is pushed before its end point, as a CurvePoint between two plain vertices.
void split(VertexList& chain, Curve const& at, double t0, double t1, double tolerance, int depth)
{
    XY const a = pointOf(at, t0), b = pointOf(at, t1);
    // The tangents are differences over a ten-thousandth of the piece, so a curve only has to
    // supply points and no derivatives. Their lengths do not matter below, only their directions.
    double const h = (t1 - t0) * 1e-4;
    XY const startTangent = pointOf(at, t0 + h) - a;
    XY const endTangent = b - pointOf(at, t1 - h);
    double const denominator = cross(startTangent, endTangent);
    bool found = false;
    XY control;
    if (std::fabs(denominator) > 1e-300) {
        // The control point is where the end tangents meet: u solves cross(a + u * startTangent -
        // b, endTangent) = 0. For a quarter circle from (1, 0) to (0, 1) with tangents (0, 1) and
        // (-1, 0), the denominator is 1 and u is 1, which gives the control point (1, 1).
        double const u = cross(b - a, endTangent) / denominator;
        control = a + startTangent * u;
        // A negative u would put the control point behind the start, and nearly parallel tangents
        // would throw it far away. Both cases are treated like parallel tangents.
        found = std::isfinite(control.x) && std::isfinite(control.y) && u >= 0.0
             && length(control - a) <= 2.0 * length(b - a) + tolerance;
    }
    if (!found) {
        // Parallel tangents: straight when the piece is, split otherwise.
        XY const middle = pointOf(at, 0.5 * (t0 + t1));
        // The middle alone would accept an S-shaped piece that crosses its chord there, so the
        // whole piece is measured too. With its control point halfway between a and b, the
        // quadratic is the chord itself.
        if (segmentDistance(middle, a, b) <= tolerance && deviation(at, t0, t1, a, (a + b) * 0.5, b) <= tolerance) {
            chain.push_back(vertexAt(b));
            return;
        }
    } else if (deviation(at, t0, t1, a, control, b) <= tolerance) {
        chain.push_back(vertexAt(control, Point::CurvePoint));
        chain.push_back(vertexAt(b));
        return;
    }
    if (depth >= kDeepestSplit) {
        chain.push_back(vertexAt(b));
        return;
    }
    double const middle = 0.5 * (t0 + t1);
    // The first half must come first: it ends the chain on the point that the second half starts
    // from.
    split(chain, at, t0, middle, tolerance, depth + 1);
    split(chain, at, middle, t1, tolerance, depth + 1);
}

// The values of one group code, in file order.
std::vector<double> valuesOf(ParseState const& state, int code)
{
    std::vector<double> values;
    for (auto const& group : state.numbers)
        if (group.first == code)
            values.push_back(group.second);
    return values;
}

// The first group with the code wins; later ones are ignored.
double valueOf(ParseState const& state, int code, double fallback)
{
    for (auto const& group : state.numbers)
        if (group.first == code)
            return group.second;
    return fallback;
}

// The points of codes 10 + k and 20 + k, paired in order.
std::vector<XY> pointsOf(ParseState const& state, int k)
{
    // A coordinate left without its partner at the end of the longer list is dropped.
    std::vector<double> const xs = valuesOf(state, 10 + k), ys = valuesOf(state, 20 + k);
    std::vector<XY> points;
    for (std::size_t i = 0; i < std::min(xs.size(), ys.size()); ++i)
        points.push_back({xs[i], ys[i]});
    return points;
}

// A row of a banded system: its values from column `first` on.
struct BandRow
{
    std::size_t first = 0;
    std::vector<double> values;
    double x = 0.0, y = 0.0;

    // Columns outside the stored range count as zero, which lets rows of different extent be
    // compared and combined without widening them first.
    double at(std::size_t column) const
    {
        return column >= first && column - first < values.size() ? values[column - first] : 0.0;
    }
    std::size_t end() const { return first + values.size(); }
    // Widens the row to hold the columns [from, to).
    void cover(std::size_t from, std::size_t to)
    {
        if (values.empty()) {
            first = from;
            values.assign(to - from, 0.0);
            return;
        }
        // Zeros go in front and `first` moves with them, so that values[column - first] still
        // finds the same numbers.
        if (from < first) {
            values.insert(values.begin(), first - from, 0.0);
            first = from;
        }
        if (to > end())
            values.resize(to - first, 0.0);
    }
};

// Solves the square banded system in place by elimination with row pivoting within the band;
// the solution is left in the rows' x and y. False when it is singular.
bool solveBanded(std::vector<BandRow>& rows)
{
    std::size_t const n = rows.size();
    // The furthest any row reaches left of the diagonal. Rows more than this below row k are zero
    // in column k, so the pivot search and the elimination can stop there.
    std::size_t below = 0;
    for (std::size_t i = 0; i < n; ++i)
        below = std::max(below, i > rows[i].first ? i - rows[i].first : std::size_t(0));
    for (std::size_t k = 0; k < n; ++k) {
        std::size_t const lastRow = std::min(n - 1, k + below);
        std::size_t pivot = k;
        for (std::size_t r = k + 1; r <= lastRow; ++r)
            if (std::fabs(rows[r].at(k)) > std::fabs(rows[pivot].at(k)))
                pivot = r;
        // Written as a negation so that a pivot that is not a number also counts as singular.
        if (!(std::fabs(rows[pivot].at(k)) > 1e-12))
            return false;
        std::swap(rows[k], rows[pivot]);
        BandRow const& top = rows[k];
        double const head = top.at(k);
        for (std::size_t r = k + 1; r <= lastRow; ++r) {
            double const factor = rows[r].at(k) / head;
            if (factor == 0.0)
                continue;
            // A row swapped up may reach further right than the one being reduced. Without
            // widening, the subtraction would write past the end of its values.
            rows[r].cover(k, top.end());
            for (std::size_t c = k; c < top.end(); ++c)
                rows[r].values[c - rows[r].first] -= factor * top.at(c);
            rows[r].x -= factor * top.x;
            rows[r].y -= factor * top.y;
        }
    }
    // Back substitution from the last row up: the x and y of the rows below already hold their
    // solutions when row i uses them.
    for (std::size_t i = n; i-- > 0;) {
        BandRow& row = rows[i];
        for (std::size_t c = i + 1; c < row.end(); ++c) {
            row.x -= row.at(c) * rows[c].x;
            row.y -= row.at(c) * rows[c].y;
        }
        row.x /= row.at(i);
        row.y /= row.at(i);
    }
    return true;
}

// The nonzero basis functions of degree p at u in the knot span `span`, as the NURBS book
// computes them.
std::vector<double> basisAt(std::vector<double> const& knots, std::size_t span, int p, double u)
{
    // Returns p + 1 values that belong to the control points span - p to span. The span must not
    // be empty, or the divisions below are by zero. For p = 1, knots 0 0 1 1, span 1 and u = 0.25,
    // left[1] is 0.25 and right[1] is 0.75, so the result is 0.75 and 0.25.
    std::vector<double> basis(std::size_t(p) + 1, 0.0), left(basis.size()), right(basis.size());
    basis[0] = 1.0;
    for (std::size_t j = 1; j <= std::size_t(p); ++j) {
        left[j] = u - knots[span + 1 - j];
        right[j] = knots[span + j] - u;
        double saved = 0.0;
        for (std::size_t r = 0; r < j; ++r) {
            double const share = basis[r] / (right[r + 1] + left[j - r]);
            basis[r] = saved + right[r + 1] * share;
            saved = left[j - r] * share;
        }
        basis[j] = saved;
    }
    return basis;
}

// The end tangents of the curve through the fit points, estimated from five points about
// each end (Akima's weights) when there are three or more; the chord when there are two.
void estimateEndTangents(std::vector<XY> const& fits, XY& start, XY& end)
{
    std::size_t const n = fits.size();
    if (n < 3) {
        start = end = fits.back() - fits.front();
        return;
    }
    // The polygon extended past each end by its last two chords weighs both chords about the
    // end alike: the tangent is their mean.
    XY const q1 = fits[1] - fits[0], q2 = fits[2] - fits[1];
    XY const qn = fits[n - 1] - fits[n - 2], qm = fits[n - 2] - fits[n - 3];
    // This is the mean of q1 and the extended chord 2 * q1 - q2. For q1 = (1, 0) and q2 = (1, 1)
    // the extended chord is (1, -1) and the tangent (1, -0.5).
    start = (q1 * 3.0 - q2) * 0.5;
    end = (qn * 3.0 - qm) * 0.5;
}

// The cubic through the fit points with the given end tangents (or estimated ones), its knots
// spaced by the chords, as control points and knots. False when no such curve can be made.
bool fitCubic(std::vector<XY> const& fits, XY const* givenStart, XY const* givenEnd, std::vector<XY>& controls,
              std::vector<double>& knots)
{
    int const p = 3;
    std::size_t const m = fits.size();
    if (m < 2)
        return false;
    // Each fit point's parameter is its share of the polygon's length, from 0 to 1. Two equal
    // neighbours get the same parameter; the system then has no usable solution and the result is
    // false.
    std::vector<double> t(m, 0.0);
    double total = 0.0;
    for (std::size_t i = 1; i < m; ++i)
        total += length(fits[i] - fits[i - 1]);
    if (!(total > 0.0) || !std::isfinite(total))
        return false;
    double run = 0.0;
    for (std::size_t i = 1; i < m; ++i) {
        run += length(fits[i] - fits[i - 1]);
        t[i] = run / total;
    }
    XY start, end;
    estimateEndTangents(fits, start, end);
    // The given tangents are taken only as a pair and only when neither is zero; otherwise both
    // estimates stay.
    if (givenStart && givenEnd && length(*givenStart) > 0.0 && length(*givenEnd) > 0.0) {
        start = *givenStart;
        end = *givenEnd;
    }
    if (!(length(start) > 0.0) || !(length(end) > 0.0))
        return false;
    // Only the directions are kept. The parameter runs over 1 while the curve covers about
    // `total`, so a derivative of that length gives an even speed.
    start = start * (total / length(start));
    end = end * (total / length(end));

    // The end knots are repeated four times, so the curve starts and ends exactly on the first and
    // last fit points. From here on `knots` is overwritten even if the result is false.
    knots.assign(std::size_t(p) + 1, 0.0);
    knots.insert(knots.end(), t.begin() + 1, t.end() - 1);
    knots.insert(knots.end(), std::size_t(p) + 1, 1.0);
    // One control point for each fit point and two more for the end tangents, which makes as many
    // unknowns as rows.
    std::size_t const count = m + 2;
    std::vector<BandRow> rows;
    for (std::size_t i = 0; i < m; ++i) {
        double const u = t[i];
        // The last parameter equals the end knot, where the search would run into an empty span;
        // it belongs to the last span before that knot.
        std::size_t span = count - 1;
        if (u < knots[count])
            span = std::size_t(std::upper_bound(knots.begin() + p, knots.begin() + long(count), u) - knots.begin()) - 1;
        BandRow row;
        row.first = span - std::size_t(p);
        row.values = basisAt(knots, span, p, u);
        row.x = fits[i].x;
        row.y = fits[i].y;
        rows.push_back(row);
    }
    // The derivatives at the ends: p / (u[p + 1] - 0) (c1 - c0) = start, and so at the end.
    BandRow first;
    first.first = 0;
    first.values = {-1.0, 1.0};
    // For the fits (0, 0) and (3, 0), `start` is (3, 0) and knots[4] is 1, so d0 is (1, 0) and the
    // second control point lands on (1, 0).
    XY const d0 = start * (knots[std::size_t(p) + 1] / p);
    first.x = d0.x;
    first.y = d0.y;
    BandRow last;
    last.first = count - 2;
    last.values = {-1.0, 1.0};
    XY const dn = end * ((1.0 - knots[knots.size() - std::size_t(p) - 2]) / p);
    last.x = dn.x;
    last.y = dn.y;
    // The tangent rows go second and second to last, next to the control points they tie together.
    // That keeps every row near the diagonal and the band narrow.
    rows.insert(rows.begin() + 1, first);
    rows.insert(rows.end() - 1, last);
    // An empty span at a repeated end point leaves values in the basis that are not finite; they
    // are caught here, before the elimination.
    for (BandRow const& row : rows)
        for (double value : row.values)
            if (!std::isfinite(value))
                return false;
    if (!solveBanded(rows))
        return false;
    controls.clear();
    for (BandRow const& row : rows) {
        if (!std::isfinite(row.x) || !std::isfinite(row.y))
            return false;
        controls.push_back({row.x, row.y});
    }
    return true;
}

} // namespace

// The new x is held back in nx because y is still computed from the old one.
void DrawingMap::apply(double& x, double& y) const
{
    double const nx = a * x + b * y + e;
    y = c * x + d * y + f;
    x = nx;
}

// The result applies `first` and then this map; the order matters. With a doubling as this map and
// a shift by (1, 0) as `first`, e is 2 and the origin goes to (2, 0).
DrawingMap DrawingMap::after(DrawingMap const& first) const
{
    DrawingMap m;
    m.a = a * first.a + b * first.c;
    m.b = a * first.b + b * first.d;
    m.c = c * first.a + d * first.c;
    m.d = c * first.b + d * first.d;
    m.e = a * first.e + b * first.f + e;
    m.f = c * first.e + d * first.f + f;
    return m;
}

// The images of the two axes must be equally long and perpendicular, up to a relative 1e-9.
// Mirrored maps pass as well.
bool DrawingMap::keepsCircles() const
{
    double const x = std::hypot(a, c), y = std::hypot(b, d);
    return std::fabs(x - y) <= 1e-9 * std::max(x, y) && std::fabs(a * b + c * d) <= 1e-9 * x * y;
}

double DrawingMap::stretch() const
{
    // The largest singular value.
    double const p = a * a + b * b + c * c + d * d;
    // p is the sum of the squared singular values and q their product up to sign, so the larger
    // square is a root of a quadratic. For a = 3 and d = 2, p is 13, q is 6 and the result is
    // sqrt((13 + 5) / 2) = 3. The max guards the root against a slightly negative rounding error.
    double const q = determinant();
    return std::sqrt(0.5 * (p + std::sqrt(std::max(0.0, p * p - 4.0 * q * q))));
}

// The direction in degrees, from -180 to 180, that the x axis is turned to. A mirroring does not
// show in it.
double DrawingMap::turn() const
{
    return std::atan2(c, a) * 180.0 / kPi;
}

// Compares exactly, so a map that is off by rounding alone is not the identity.
bool DrawingMap::isIdentity() const
{
    return a == 1.0 && b == 0.0 && c == 0.0 && d == 1.0 && e == 0.0 && f == 0.0;
}

// Maps an entity's own plane to the drawing's x and y. A zero normal is treated like +z and gives
// the identity. For (0, 0, -1), Ax is (-1, 0, 0) and Ay is (0, 1, 0), so x is mirrored.
DrawingMap planeOf(double const extrusion[3])
{
    double const nl = std::sqrt(extrusion[0] * extrusion[0] + extrusion[1] * extrusion[1] + extrusion[2] * extrusion[2]);
    if (!(nl > 0.0))
        return DrawingMap();
    double const n[3] = {extrusion[0] / nl, extrusion[1] / nl, extrusion[2] / nl};
    if (n[0] == 0.0 && n[1] == 0.0 && n[2] > 0.0)
        return DrawingMap();
    // The arbitrary axis rule: Ax = Wy × N near the z axis, Wz × N elsewhere; Ay = N × Ax.
    double ax[3];
    if (std::fabs(n[0]) < 1.0 / 64 && std::fabs(n[1]) < 1.0 / 64) {
        ax[0] = n[2];
        ax[1] = 0.0;
        ax[2] = -n[0];
    } else {
        ax[0] = -n[1];
        ax[1] = n[0];
        ax[2] = 0.0;
    }
    double const al = std::sqrt(ax[0] * ax[0] + ax[1] * ax[1] + ax[2] * ax[2]);
    for (double& v : ax)
        v /= al;
    double const ay[3] = {n[1] * ax[2] - n[2] * ax[1], n[2] * ax[0] - n[0] * ax[2], n[0] * ax[1] - n[1] * ax[0]};
    // Only the x and y parts of the axes are kept: the plane is seen along the world's z axis, and
    // tilted planes come out foreshortened.
    DrawingMap m;
    m.a = ax[0];
    m.b = ay[0];
    m.c = ax[1];
    m.d = ay[1];
    return m;
}

// Scales, then turns, then moves so that the base point lands on (x, y). With scale 2, 90 degrees,
// base (1, 0) and target (10, 5), c is 2, e is 10 and f is 3, and the base goes to (10, 5).
DrawingMap insertMap(double x, double y, double scaleX, double scaleY, double degrees, double baseX, double baseY)
{
    double const r = degrees * kPi / 180.0;
    double const cs = std::cos(r), sn = std::sin(r);
    DrawingMap m;
    m.a = cs * scaleX;
    m.b = -sn * scaleY;
    m.c = sn * scaleX;
    m.d = cs * scaleY;
    m.e = x - (m.a * baseX + m.b * baseY);
    m.f = y - (m.c * baseX + m.d * baseY);
    return m;
}

void appendCurve(VertexList& chain, Curve const& at, double t0, double t1, double tolerance)
{
    // At most a quarter of the curve's parameter range per first piece: a curve that turns
    // back on itself is not mistaken for one quadratic.
    int const pieces = 4;
    for (int i = 0; i < pieces; ++i)
        split(chain, at, t0 + (t1 - t0) * i / pieces, t0 + (t1 - t0) * (i + 1) / pieces, tolerance, 0);
}

// Angles are in degrees; a negative sweep runs clockwise. The start point is pushed first because
// appendCurve leaves it out, and a full turn ends with a repeat of it.
VertexList arcChain(double cx, double cy, double radius, double start, double sweep, double tolerance)
{
    double const a0 = start * kPi / 180.0, s = sweep * kPi / 180.0;
    Curve const at = [=](double t, double& x, double& y) {
        x = cx + radius * std::cos(a0 + s * t);
        y = cy + radius * std::sin(a0 + s * t);
    };
    VertexList chain;
    chain.push_back(vertexAt(pointOf(at, 0.0)));
    appendCurve(chain, at, 0.0, 1.0, tolerance);
    return chain;
}

// Joins the last vertex of the chain, which must not be empty, to `to`. A zero bulge or coinciding
// points give a straight step, and `to` then keeps its own attr5.
void appendBulge(VertexList& chain, Point const& to, double bulge, double tolerance)
{
    Point const from = chain.back();
    XY const p{from.x, from.y}, q{to.x, to.y};
    double const chord = length(q - p);
    if (bulge == 0.0 || chord == 0.0) {
        chain.push_back(to);
        return;
    }
    // The bulge is the tangent of a quarter of the arc's angle, positive for counterclockwise: 1
    // is a half turn.
    double const sweep = 4.0 * std::atan(bulge);
    XY const middle = (p + q) * 0.5;
    XY const left{-(q.y - p.y) / chord, (q.x - p.x) / chord};
    // The centre lies on the chord's perpendicular bisector, to the left for a positive sweep
    // under a half turn; beyond that the tangent changes sign and moves it across. From (0, 0) to
    // (2, 0) with a sweep of 90 degrees the offset is 2 / (2 * 1) = 1 and the centre (1, 1).
    XY const centre = middle + left * (chord / (2.0 * std::tan(sweep / 2.0)));
    double const radius = length(p - centre);
    double const start = std::atan2(p.y - centre.y, p.x - centre.x);
    Curve const at = [=](double t, double& x, double& y) {
        x = centre.x + radius * std::cos(start + sweep * t);
        y = centre.y + radius * std::sin(start + sweep * t);
    };
    appendCurve(chain, at, 0.0, 1.0, tolerance);
    // The exact end, with the vertex's own values.
    Point end = to;
    end.attr5 = 0.0;
    chain.back() = end;
}

// Each vertex's attr5 is the bulge of the segment that leaves it. A polyline without bulges is
// left untouched; in an open one the last vertex's bulge has no segment and is dropped.
void expandBulges(Polyline& polyline, double tolerance)
{
    bool bulged = false;
    for (Point const& vertex : polyline.vertices)
        bulged = bulged || vertex.attr5 != 0.0;
    if (!bulged)
        return;
    bool const closed = polyline.flags > 0 && (polyline.flags & 1);
    VertexList chain;
    double bulge = 0.0;
    for (Point const& vertex : polyline.vertices) {
        if (chain.empty())
            chain.push_back(vertex);
        else
            appendBulge(chain, vertex, bulge, tolerance);
        // Taken after the vertex is appended, since it shapes the next segment and not the one
        // just drawn.
        bulge = vertex.attr5;
    }
    if (closed && bulge != 0.0 && polyline.vertices.size() > 1) {
        // The closing arc ends on the first vertex, which the ring repeats no more.
        appendBulge(chain, polyline.vertices.front(), bulge, tolerance);
        // The ring may now end on a control point, whose curve runs on to the first vertex.
        chain.pop_back();
    }
    for (Point& vertex : chain)
        vertex.attr5 = 0.0;
    polyline.vertices = chain;
}

// Returns false, with the chain unchanged, without a centre, a major axis of some length or a
// positive ratio. The major axis is read as a vector from the centre.
bool ellipseChain(ParseState const& state, double tolerance, Polyline& chain)
{
    std::vector<XY> const centres = pointsOf(state, 0), axes = pointsOf(state, 1);
    double const ratio = valueOf(state, 40, 1.0);
    if (centres.empty() || axes.empty() || !(ratio > 0.0))
        return false;
    XY const c = centres.front(), major = axes.front();
    if (length(major) == 0.0)
        return false;
    // The minor axis: N × major, its length the ratio's share.
    double const nz = state.extrusion[2] < 0.0 ? -1.0 : 1.0;
    XY const minor{-major.y * ratio * nz, major.x * ratio * nz};
    double const t0 = valueOf(state, 41, 0.0);
    double t1 = valueOf(state, 42, 2.0 * kPi);
    // Brings the end past the start, so an ellipse arc from 4.71 to 1.57 runs on to 7.85, and
    // equal parameters give a full turn.
    while (t1 <= t0)
        t1 += 2.0 * kPi;
    bool const full = std::fabs(t1 - t0 - 2.0 * kPi) <= 1e-9;
    Curve const at = [=](double t, double& x, double& y) {
        x = c.x + major.x * std::cos(t) + minor.x * std::sin(t);
        y = c.y + major.y * std::cos(t) + minor.y * std::sin(t);
    };
    chain.vertices.clear();
    chain.vertices.push_back(vertexAt(pointOf(at, t0)));
    appendCurve(chain.vertices, at, t0, t1, tolerance);
    chain.flags = full ? 1 : 0;
    if (full)
        chain.vertices.pop_back();
    return true;
}

// A false result leaves the chain empty. `approximated` is set only when no cubic could be made
// and the fit points are joined by straight lines.
bool splineChain(ParseState const& state, double tolerance, Polyline& chain, bool& approximated)
{
    approximated = false;
    int degree = int(valueOf(state, 71, 3.0));
    std::vector<XY> controls = pointsOf(state, 0);
    std::vector<double> knots = valuesOf(state, 40);
    std::vector<double> weights = valuesOf(state, 41);
    bool const closed = (int(valueOf(state, 70, 0.0)) & 1) != 0;
    chain.vertices.clear();
    if (controls.empty()) {
        std::vector<XY> const fits = pointsOf(state, 1);
        if (fits.size() < 2)
            return false;
        // The cubic through the fit points, with the end tangents of the file when it gives both.
        std::vector<XY> const starts = pointsOf(state, 2), ends = pointsOf(state, 3);
        bool const tangents = !starts.empty() && !ends.empty();
        if (!fitCubic(fits, tangents ? &starts.front() : nullptr, tangents ? &ends.front() : nullptr, controls,
                      knots)) {
            approximated = true;
            for (XY const& fit : fits)
                chain.vertices.push_back(vertexAt(fit));
            chain.flags = closed ? 1 : 0;
            return true;
        }
        degree = 3;
        // Weights read from the file do not belong to the computed control points; they are all
        // set to 1 below.
        weights.clear();
    }
    std::size_t const n = controls.size();
    if (degree < 1 || n < std::size_t(degree) + 1 || knots.size() != n + std::size_t(degree) + 1)
        return false;
    // A list of weights of the wrong length is ignored as a whole.
    if (weights.size() != n)
        weights.assign(n, 1.0);
    // The curve is defined only between these two knots; the ones outside merely shape its ends.
    double const first = knots[std::size_t(degree)], last = knots[n];
    if (!(last > first))
        return false;
    // De Boor's evaluation in homogeneous coordinates.
    Curve const at = [=](double t, double& x, double& y) {
        t = std::min(last, std::max(first, t));
        // The last knot span from `degree` to n - 1 that starts at or before t.
        std::size_t const span =
            std::size_t(std::upper_bound(knots.begin() + degree + 1, knots.begin() + long(n), t) - knots.begin()) - 1;
        std::vector<double> wx(std::size_t(degree) + 1), wy(wx.size()), w(wx.size());
        for (std::size_t j = 0; j <= std::size_t(degree); ++j) {
            std::size_t const i = span - std::size_t(degree) + j;
            w[j] = weights[i];
            wx[j] = controls[i].x * weights[i];
            wy[j] = controls[i].y * weights[i];
        }
        // j runs downwards because each entry needs its lower neighbour's value from the previous
        // round.
        for (int r = 1; r <= degree; ++r)
            for (int j = degree; j >= r; --j) {
                std::size_t const i = span - std::size_t(degree) + std::size_t(j);
                double const span_ = knots[i + std::size_t(degree) + 1 - std::size_t(r)] - knots[i];
                double const alpha = span_ > 0.0 ? (t - knots[i]) / span_ : 0.0;
                std::size_t const k = std::size_t(j);
                wx[k] = (1 - alpha) * wx[k - 1] + alpha * wx[k];
                wy[k] = (1 - alpha) * wy[k - 1] + alpha * wy[k];
                w[k] = (1 - alpha) * w[k - 1] + alpha * w[k];
            }
        // Dividing by the blended weight brings the point back from homogeneous coordinates.
        x = wx[std::size_t(degree)] / w[std::size_t(degree)];
        y = wy[std::size_t(degree)] / w[std::size_t(degree)];
    };
    chain.vertices.push_back(vertexAt(pointOf(at, first)));
    // Piece by piece between distinct knots: the curve may bend at each.
    for (std::size_t i = std::size_t(degree); i < n; ++i)
        if (knots[i + 1] > knots[i])
            appendCurve(chain.vertices, at, knots[i], knots[i + 1], tolerance);
    chain.flags = closed ? 1 : 0;
    Point const& start = chain.vertices.front();
    Point const& end = chain.vertices.back();
    // The closed flag already joins the end to the start, so an end that meets the start is
    // dropped. With a larger gap both points stay.
    if (closed && chain.vertices.size() > 2 && std::hypot(start.x - end.x, start.y - end.y) <= tolerance)
        chain.vertices.pop_back();
    return true;
}

// The chunks of code 3 come before the text of code 1, whatever their order in the file.
// Formatting is then stripped: {\fArial|b0;Size}\P38 becomes Size, a line break and 38.
std::string mtextValue(ParseState const& state)
{
    std::string raw;
    for (auto const& text : state.texts)
        if (text.first == 3)
            raw += text.second;
    for (auto const& text : state.texts)
        if (text.first == 1)
            raw += text.second;
    std::string value;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        char const c = raw[i];
        if (c == '{' || c == '}')
            continue;
        // A backslash at the very end has no code after it and is kept as a character.
        if (c != '\\' || i + 1 == raw.size()) {
            value += c;
            continue;
        }
        char const code = raw[++i];
        switch (code) {
        case 'P':
            value += '\n';
            break;
        case '~':
            value += ' ';
            break;
        case '\\':
        case '{':
        case '}':
            value += code;
            break;
        case 'L': case 'l': case 'O': case 'o': case 'K': case 'k':
            break;
        default: {
            // \A1; \H2.5x; \fArial|b0; \C1; ... up to their ";"
            std::size_t const end = raw.find(';', i);
            // Without a closing semicolon the rest of the text is dropped. Otherwise i stops on
            // the semicolon and the loop steps past it.
            if (end == std::string::npos)
                i = raw.size();
            else
                i = end;
            break;
        }
        }
    }
    return value;
}

} // namespace Import
} // namespace QorSystem
