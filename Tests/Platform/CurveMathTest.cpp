/*
 * Checks the curve code by its geometry: a smooth curve through given input points, and the older
 * quadratic helpers that turn three points into a control point and then into a row of points.
 * Setting input on a curve only prepares a calculation, and the points exist after a separate call
 * to compute them. Bounds and painter path are then compared with those points and the input.
 */
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/CurvePat.h>

#include <QPainterPath>

#include <gtest/gtest.h>

#include <cmath>

#include <vector>

using namespace QorSystem;

namespace {

TEST(CurvePat, PassesThroughItsInputPointsInTwentyStepsPerSpan)
{
    std::vector<GeoPoint2D> input{GeoPoint2D(0, 0), GeoPoint2D(4, 3), GeoPoint2D(8, -1), GeoPoint2D(9, 5)};
    CurvePat curve;
    curve.setInputPoint(input);
    ASSERT_NE(nullptr, curve.calculation());
    EXPECT_TRUE(curve.getAllPoints().empty()) << "computed only when asked";
    curve.calculateAllPoints();

    std::vector<GeoPoint2D> const& points = curve.getAllPoints();
    // Three spans of 20 steps plus the starting point make 61 points, so input i sits at index 20
    // * i, the last at 60.
    ASSERT_EQ(size_t(1 + 3 * CurvePat::kStepsPerSpan), points.size());
    for (size_t i = 0; i < input.size(); ++i)
        EXPECT_EQ(input[i].distance(points[i * CurvePat::kStepsPerSpan]), 0.0) << i;
    // Smooth at an inner point: the steps on either side turn by far less than the 82
    // degrees the polyline turns there.
    GeoPoint2D before = points[20] - points[19];
    // Index 20 is the inner input (4, 3). These literal indices have to follow kStepsPerSpan if it
    // changes.
    GeoPoint2D after = points[21] - points[20];
    EXPECT_LT(std::fabs(before.angle(after)), 20.0);

    GeoRectangle bounds;
    curve.calculation()->bounds(1, 0, bounds, 0);
    EXPECT_LE(bounds.minX(), 0.0);
    EXPECT_GE(bounds.maxY(), 5.0);
    QPainterPath path;
    curve.getQPainterPath(path);
    // A painter path counts a cubic segment as three elements, so equal counts fit one move or
    // line for each point.
    EXPECT_EQ(int(points.size()), path.elementCount());

    // Two points give a straight curve; fewer have no calculation and compute nothing.
    curve.setInputPoint({GeoPoint2D(0, 0), GeoPoint2D(2, 2)});
    curve.calculateAllPoints();
    for (GeoPoint2D const& p : curve.getAllPoints())
        EXPECT_NEAR(p.x(), p.y(), 1e-12);
    // Too few points must also drop the earlier calculation and points, and copying such a curve
    // has to cope with the null calculation.
    curve.setInputPoint({GeoPoint2D(1, 1)});
    EXPECT_EQ(nullptr, curve.calculation());
    curve.calculateAllPoints();
    EXPECT_TRUE(curve.getAllPoints().empty());
    CurvePat copy(curve);
    EXPECT_EQ(nullptr, copy.calculation());
}

TEST(CurveObject, OldCurveHelpersMakeTheQuadraticThroughThreePoints)
{
    std::vector<GeoPoint2D> through{GeoPoint2D(0, 0), GeoPoint2D(5, 5), GeoPoint2D(10, 0)};
    GeoPoint2D control = CurveObject::getOldCurveCtrlFromNurbs(through);
    // The control is twice the middle point less the mean of the ends: (10, 10) - (5, 0) = (5,
    // 10). Half way along, the quadratic is then back at (5, 5), which is out[10] of 20 steps.
    EXPECT_TRUE(control == GeoPoint2D(5, 10));
    std::vector<GeoPoint2D> out;
    CurveObject::getOldCurvePointsForNurbs(through.front(), control, through.back(), out, 20);
    ASSERT_EQ(21u, out.size());
    EXPECT_TRUE(out.front() == through.front());
    EXPECT_TRUE(out[10] == through[1]);
    EXPECT_TRUE(out.back() == through.back());
    // Two points: the control is their middle, so the curve is straight.
    EXPECT_TRUE(CurveObject::getOldCurveCtrlFromNurbs({GeoPoint2D(0, 0), GeoPoint2D(4, 2)}) == GeoPoint2D(2, 1));
}

} // namespace
