// Arcs and circles as quadratic curves: expected positions are hand computations on the
// circle (cos, sin of the angles; a control point at r / cos(half the curve's sweep)).
#include "Basic/BasicProcessor.h"

#include <QorCore/AssertionError.h>
#include <Shapebase/PieceEditor.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSystem;
using namespace QorSystem::Import;

namespace {

const double kPi = 3.141592653589793;

Arc arcOf(double x, double y, double radius, double start, double end)
{
    Arc arc;
    arc.centre.x = x;
    arc.centre.y = y;
    arc.radius = radius;
    arc.startAngle = start;
    arc.endAngle = end;
    return arc;
}

QorContourPtr bezier(Arc const& arc)
{
    return convertArcToBezier(boost::shared_ptr<PieceEditor>(), arc);
}

GeoPoint2D onCircle(double x, double y, double radius, double degrees)
{
    return GeoPoint2D(x + radius * std::cos(degrees * kPi / 180.0), y + radius * std::sin(degrees * kPi / 180.0));
}

void expectAt(GeoPoint2D const& wanted, GeoPoint2D const& got, double tolerance = 1e-9)
{
    EXPECT_NEAR(wanted.x(), got.x(), tolerance);
    EXPECT_NEAR(wanted.y(), got.y(), tolerance);
}

// The contour runs from `start` through `sweep` degrees in `curves` equal curves: points at
// the curve ends, in order, each curve between consecutive points, its control where the
// tangents at its ends meet.
void expectArc(QorContour const& contour, double x, double y, double radius, double start, double sweep, int curves)
{
    ASSERT_EQ(size_t(curves), contour.curves().size());
    ASSERT_EQ(size_t(curves + 1), contour.points().size());
    double const step = sweep / curves;
    for (int i = 0; i <= curves; ++i) {
        SCOPED_TRACE(i);
        expectAt(onCircle(x, y, radius, start + i * step), *contour.points()[size_t(i)]);
    }
    for (int i = 0; i < curves; ++i) {
        SCOPED_TRACE(i);
        QorCurve const& curve = *contour.curves()[size_t(i)];
        EXPECT_EQ(contour.points()[size_t(i)], curve.p1());
        EXPECT_EQ(contour.points()[size_t(i + 1)], curve.p2());
        double const half = step / 2.0 * kPi / 180.0;
        expectAt(onCircle(x, y, radius / std::cos(half), start + (i + 0.5) * step), *curve.control());
    }
}

bool isFinite(QorContour const& contour)
{
    for (QorPointPtr const& point : contour.points())
        if (!std::isfinite(point->x()) || !std::isfinite(point->y()))
            return false;
    for (QorCurvePtr const& curve : contour.curves())
        if (!std::isfinite(curve->control()->x()) || !std::isfinite(curve->control()->y()))
            return false;
    return true;
}

TEST(BasicBezier, QuarterArcTakesTwoCurvesWithTangentControls)
{
    QorContourPtr contour = bezier(arcOf(0, 0, 1, 0, 90));
    ASSERT_EQ(3u, contour->points().size());
    expectAt(GeoPoint2D(1, 0), *contour->points()[0]);
    expectAt(GeoPoint2D(0.70710678118654755, 0.70710678118654755), *contour->points()[1]);
    expectAt(GeoPoint2D(0, 1), *contour->points()[2]);
    ASSERT_EQ(2u, contour->curves().size());
    expectAt(GeoPoint2D(1, 0.41421356237309505), *contour->curves()[0]->control());
    expectAt(GeoPoint2D(0.41421356237309505, 1), *contour->curves()[1]->control());
}

// Below a radius of 1.59 cm: one curve per started 45 degrees, counterclockwise from the
// start angle.
TEST(BasicBezier, ArcSweepsAndCurveCounts)
{
    struct Case
    {
        double start, end, sweep;
        int curves;
    } const cases[] = {
        {350, 10, 20, 1},      {0, 100, 100, 3},    {0, 45, 45, 1},         {0, 45.0001, 45.0001, 2},
        {-90, 0, 90, 2},       {0, -90, 270, 6},    {10, 359.9, 349.9, 8},  {200, 100, 260, 6},
        {0, 720, 360, 8},      {30, 30, 0, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " to " << c.end);
        QorContourPtr contour = bezier(arcOf(1, 2, 1.5, c.start, c.end));
        expectArc(*contour, 1, 2, 1.5, c.start, c.sweep, c.curves);
    }
}

// The largest distance between the curve's points and the circle, sampled.
double strayFromCircle(QorCurve const& curve, double x, double y, double radius)
{
    double worst = 0.0;
    for (int i = 0; i <= 64; ++i) {
        double const s = i / 64.0;
        GeoPoint2D const at = *curve.p1() * ((1 - s) * (1 - s)) + *curve.control() * (2 * s * (1 - s)) + *curve.p2() * (s * s);
        worst = std::max(worst, std::fabs(at.distance(GeoPoint2D(x, y)) - radius));
    }
    return worst;
}

// Larger radii take the fewest equal curves that stay within 0.005 cm of the circle, up to
// the coordinate bound. The counts were found apart, by sampling the curves of 1, 2, 3...
TEST(BasicBezier, LargerArcsTakeTheFewestCurvesWithinTheTolerance)
{
    struct Case
    {
        double radius, sweep;
        int curves;
    } const cases[] = {
        {1.59, 45, 1},  {1.6, 45, 2},   {1.6, 359.9, 9}, {3.2, 90, 3},    {10, 100, 4},    {10, 359.9, 13},
        {100, 45, 3},   {100, 359.9, 23}, {1000, 10, 2}, {1000, 100, 11}, {10000, 10, 2}, {10000, 90, 18},
        {10000, 359.9, 71},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "radius " << c.radius << ", sweep " << c.sweep);
        QorContourPtr contour = bezier(arcOf(-3, 4, c.radius, 20, 20 + c.sweep));
        expectArc(*contour, -3, 4, c.radius, 20, c.sweep, c.curves);
        for (QorCurvePtr const& curve : contour->curves())
            EXPECT_LE(strayFromCircle(*curve, -3, 4, c.radius), 0.005);
    }
}

// A circle too large for eight curves takes as many as an arc of a whole turn, equal, from
// angle 0, the last one back to the first point.
TEST(BasicBezier, LargerCirclesTakeMoreCurvesClosedOnTheFirstPoint)
{
    for (auto const& c : {std::make_pair(1.6, 9), std::make_pair(10.0, 13), std::make_pair(10000.0, 71)}) {
        double const radius = c.first;
        int const curves = c.second;
        SCOPED_TRACE(radius);
        QorContourPtr circle = convertCircleToBezier(2, -1, radius);
        ASSERT_EQ(size_t(curves), circle->points().size());
        ASSERT_EQ(size_t(curves), circle->curves().size());
        double const step = 360.0 / curves;
        for (int k = 0; k < curves; ++k) {
            SCOPED_TRACE(k);
            expectAt(onCircle(2, -1, radius, step * k), *circle->points()[size_t(k)], 1e-9 * radius);
            QorCurve const& curve = *circle->curves()[size_t(k)];
            EXPECT_EQ(circle->points()[size_t(k)], curve.p1());
            EXPECT_EQ(circle->points()[size_t((k + 1) % curves)], curve.p2());
            expectAt(onCircle(2, -1, radius / std::cos(step / 2 * kPi / 180.0), step * (k + 0.5)), *curve.control(),
                     1e-9 * radius);
            EXPECT_LE(strayFromCircle(curve, 2, -1, radius), 0.005);
        }
    }
}

// Angles far out are brought within one turn first: 1e18 degrees is 280, 1e300 is 0
// (exact integer remainders), and a sweep of 45 × 32767 + 1 degrees is 316.
TEST(BasicBezier, HugeAnglesEndQuicklyWithinOneTurn)
{
    expectArc(*bezier(arcOf(0, 0, 1.5, 1e18, 10)), 0, 0, 1.5, 280, 90, 2);
    expectArc(*bezier(arcOf(0, 0, 1.5, 1e300, 10)), 0, 0, 1.5, 0, 10, 1);
    expectArc(*bezier(arcOf(0, 0, 1.5, 0, 45.0 * 32767 + 1)), 0, 0, 1.5, 0, 316, 8);
    expectArc(*bezier(arcOf(0, 0, 1.5, -1e18, 1e18)), 0, 0, 1.5, 80, 200, 5);
}

// Parallel tangents give the curve's start point as control, never an infinite one.
TEST(BasicBezier, DegenerateArcsKeepFiniteControls)
{
    for (Arc const& arc : {arcOf(5, 5, 2, 30, 30), arcOf(5, 5, 0, 0, 90), arcOf(5, 5, 0, 30, 30)}) {
        SCOPED_TRACE(testing::Message() << arc.radius << " " << arc.startAngle << " " << arc.endAngle);
        QorContourPtr contour = bezier(arc);
        ASSERT_FALSE(contour->curves().empty());
        EXPECT_TRUE(isFinite(*contour));
        for (QorCurvePtr const& curve : contour->curves())
            expectAt(*curve->p1(), *curve->control());
    }
    // A sweep so small that rounding decides where the tangents meet: the control stays
    // within the chord's length of the curve's start.
    for (double sweep : {1e-9, 1e-11, 1e-13}) {
        SCOPED_TRACE(sweep);
        QorContourPtr contour = bezier(arcOf(1000, -2000, 700, 33, 33 + sweep));
        ASSERT_EQ(1u, contour->curves().size());
        QorCurve const& curve = *contour->curves()[0];
        EXPECT_LE(curve.control()->distance(*curve.p1()), curve.p1()->distance(*curve.p2()));
    }
    EXPECT_TRUE(bezier(arcOf(0, 0, std::numeric_limits<double>::infinity(), 0, 90))->points().empty());
    EXPECT_TRUE(bezier(arcOf(std::nan(""), 0, 1, 0, 90))->points().empty());
}

TEST(BasicBezier, CircleIsEightCurvesClosedOnTheFirstPoint)
{
    QorContourPtr circle = convertCircleToBezier(0, 0, 1);
    ASSERT_EQ(8u, circle->points().size());
    ASSERT_EQ(8u, circle->curves().size());
    expectAt(GeoPoint2D(1, 0.41421356237309503), *circle->curves()[0]->control());
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        expectAt(onCircle(0, 0, 1, 45 * k), *circle->points()[size_t(k)]);
        QorCurve const& curve = *circle->curves()[size_t(k)];
        EXPECT_EQ(circle->points()[size_t(k)], curve.p1());
        EXPECT_EQ(circle->points()[size_t((k + 1) % 8)], curve.p2());
        expectAt(onCircle(0, 0, 1 / std::cos(22.5 * kPi / 180.0), 45 * k + 22.5), *curve.control());
    }
    // Off the origin.
    QorContourPtr moved = convertCircleToBezier(3, -2, 0.5);
    ASSERT_EQ(8u, moved->points().size());
    expectAt(onCircle(3, -2, 0.5, 135), *moved->points()[3]);
    expectAt(onCircle(3, -2, 0.5 / std::cos(22.5 * kPi / 180.0), 202.5), *moved->curves()[4]->control());
}

TEST(BasicBezier, TinyOrInvalidCircleIsEmpty)
{
    EXPECT_TRUE(convertCircleToBezier(0, 0, 0.000009)->points().empty());
    EXPECT_TRUE(convertCircleToBezier(0, 0, -1)->points().empty());
    EXPECT_TRUE(convertCircleToBezier(0, 0, std::nan(""))->points().empty());
    EXPECT_TRUE(convertCircleToBezier(0, 0, std::numeric_limits<double>::infinity())->points().empty());
    EXPECT_EQ(8u, convertCircleToBezier(0, 0, 0.00001)->points().size());
}

TEST(BasicBezier, FullTurnIsJudgedOnTheAnglesAsRead)
{
    EXPECT_TRUE(isFullTurn(arcOf(0, 0, 1, 0, 360)));
    EXPECT_TRUE(isFullTurn(arcOf(0, 0, 1, 90, 450)));
    EXPECT_TRUE(isFullTurn(arcOf(0, 0, 1, 360, 0)));
    EXPECT_FALSE(isFullTurn(arcOf(0, 0, 1, 0, 359.9)));
    EXPECT_FALSE(isFullTurn(arcOf(0, 0, 1, 0, 720)));
}

TEST(BasicBezier, VectorHelpers)
{
    QorPoint const o(0, 0, 1), x(1, 0, 1), y(0, 1, 1), a(2, 2, 1), b(2, 5, 1);
    QorPointPtr result(new QorPoint(0, 0, 1));
    // The x axis and the vertical through (2, 2) meet at (2, 0).
    intersectionLine(&o, &x, &a, &b, result);
    expectAt(GeoPoint2D(2, 0), *result);

    QorPoint unit(9, 9, 1);
    unitDirector(b, a, &unit);
    expectAt(GeoPoint2D(0, 1), unit);
    unitDirector(a, a, &unit);
    expectAt(GeoPoint2D(0, 0), unit);

    V_D_U(&a, 2.0, &b, &a, result);
    expectAt(GeoPoint2D(2, 4), *result);
    V_D_U(&a, -2.0, &b, &a, result);
    expectAt(GeoPoint2D(2, 0), *result);

    EXPECT_THROW(intersectionLine(&o, nullptr, &a, &b, result), AssertionError);
    EXPECT_THROW(intersectionLine(&o, &x, &a, &b, QorPointPtr()), AssertionError);
    EXPECT_THROW(V_D_U(nullptr, 1.0, &a, &b, result), AssertionError);
    EXPECT_THROW(unitDirector(a, b, nullptr), AssertionError);
}

} // namespace
