/*
 * Checks the plane geometry behind grading: angles, lengths, rotation in place, and the delta of a
 * point worked out from the deltas of two others. Angles are in radians and results come back
 * through pointers.
 */
#include "QorGrade.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSystem;

namespace {

double const Pi = std::acos(-1.0);

TEST(QorGrade, VectorFunctions)
{
    EXPECT_DOUBLE_EQ(Pi / 2, QORGrade_CalculateVectorAngle(0, 5));
    // The angle runs from the first point to the second, here along (-1, -1); the other way round
    // it would be Pi / 4.
    EXPECT_DOUBLE_EQ(-3 * Pi / 4, QORGrade_CalculateLineAngle(1, 1, 0, 0));
    EXPECT_DOUBLE_EQ(5, QORGrade_CalculateLength(3, -4));
    EXPECT_DOUBLE_EQ(5, QORGrade_CalculatePointsDistance(1, 1, 4, 5));
    double x = 2, y = 0;
    QORGrade_RotatePoint(Pi / 2, &x, &y); // counter-clockwise
    EXPECT_NEAR(0, x, 1e-12);
    EXPECT_NEAR(2, y, 1e-12);
    // Both coordinates take part: (3, 4) a quarter turn on is (-4, 3), half a turn (-3, -4).
    x = 3, y = 4;
    QORGrade_RotatePoint(Pi / 2, &x, &y);
    EXPECT_NEAR(-4, x, 1e-12);
    EXPECT_NEAR(3, y, 1e-12);
    x = 3, y = 4;
    QORGrade_RotatePoint(Pi, &x, &y);
    EXPECT_NEAR(-3, x, 1e-12);
    EXPECT_NEAR(-4, y, 1e-12);
}

TEST(QorGrade, InterpolatesTheDeltaOfAPointBetweenTwo)
{
    struct Case
    {
        char const* what;
        double x1, y1, dx1, dy1, x2, y2, dx2, dy2, x, y;
        double gx, gy;
    } const cases[] = {
        {"midway on the chord", 0, 0, 10, 0, 100, 0, 20, 0, 50, 0, 15, 0},
        {"a quarter along the chord", 0, 0, 10, 0, 100, 0, 20, 0, 25, 0, 12.5, 0},
        {"off the chord, deltas along it", 0, 0, 10, 0, 100, 0, 10, 0, 50, 50, 10, 0},
        {"off the chord, deltas across it", 0, 0, 0, 10, 100, 0, 0, 10, 50, 50, 0, 10},
        {"beyond the second point: the first delta turns half a circle", 0, 0, 10, 0, 100, 0, 20, 0, 150, 0, 25, 0},
        {"at the first point", 0, 0, 3, 4, 100, 0, 20, 0, 0, 0, 3, 4},
        {"at the second point", 0, 0, 3, 4, 100, 0, 20, 7, 100, 0, 20, 7},
        // One coordinate of an end point only: w = 1.118 and 0.5, turns by 0.4636 and pi / 2.
        {"straight above the second point", 0, 0, 10, 0, 100, 0, 20, 0, 100, 50, 20, 5},
        {"straight above the first point", 0, 0, 10, 0, 100, 0, 20, 0, 0, 50, 10, 5},
        {"both points alike, the point elsewhere", 5, 5, 3, 4, 5, 5, 20, 7, 9, 9, 0, 0},
        {"all three alike", 5, 5, 3, 4, 5, 5, 20, 7, 5, 5, 3, 4},
    };
    // Each end's delta is scaled by the point's distance to the other end over the chord length,
    // turned, and the two are added. At (100, 50), (20, 0) becomes (20, 10) and (10, 0) becomes
    // (0, -5), giving (20, 5). Coinciding ends leave no chord to divide by.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts at -1 so that a call that writes nothing fails even where 0 is expected.
        double gx = -1, gy = -1;
        QORGrade_Interpoliert(c.x1, c.y1, c.dx1, c.dy1, c.x2, c.y2, c.dx2, c.dy2, c.x, c.y, &gx, &gy);
        EXPECT_NEAR(c.gx, gx, 1e-9);
        EXPECT_NEAR(c.gy, gy, 1e-9);
    }
}

} // namespace
