/*
 * Checks the curve arithmetic behind piece outlines against hand-worked numbers: circles and
 * biarcs through three points, clockwise angles, turns, the number of sub-arcs an arc needs, and
 * the points an arc adds to a line. The functions answer through return values and output
 * parameters. Where a line is needed, Curve keeps one in memory together with its model and
 * record; the calls append to that line and the test reads it back as Pt values. Tables with a
 * text per row pass it to SCOPED_TRACE, so a failure names its row.
 */
#include "IbaCurve.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace QorSystem;

namespace {

// Turns degrees into the radians that std::cos and std::sin expect.
double const kDegree = 3.141592653589793 / 180.0;

// A line point reduced to what the interpolation test compares: position and arc flag.
struct Pt
{
    int x, y, arc;
    bool operator==(Pt const& o) const { return x == o.x && y == o.y && arc == o.arc; }
};

// Found by argument-dependent lookup when gtest prints a failed comparison, so it has to stay in
// the namespace of Pt; without it the values are printed as raw bytes.
std::ostream& operator<<(std::ostream& out, Pt const& p)
{
    return out << "(" << p.x << ", " << p.y << (p.arc ? " arc)" : ")");
}

// A line built outside any file, freed at the end.
struct Curve
{
    // The destructor reads the point count and the array even if nothing was appended, so the
    // members are value-initialised rather than left undefined.
    iba_file_data model = iba_file_data();
    iba_line line = iba_line();
    tag_iba_point_record record = tag_iba_point_record();

    Curve()
    {
        // A factor1 of 1 makes the division tolerance 10 units; three points whose deviation from
        // a straight line stays below factor2 make no arc.
        model.factor1 = 1.0;
        model.factor2 = 0.025;
        // Values other than zero, so that the interpolation test can see appended points take kind
        // and line type from the record.
        record.kind = 4;
        record.line_type = 2;
    }
    ~Curve()
    {
        // What the points own goes first, because the points themselves live in the array freed
        // afterwards.
        for (unsigned i = 0; i < line.num_points; ++i)
            ibadata_free_point(line.points[i]);
        std::free(line.points);
    }
    std::vector<Pt> points() const
    {
        std::vector<Pt> out;
        for (unsigned i = 0; i < line.num_points; ++i)
            out.push_back({line.points[i].coords[0][0], line.points[i].coords[0][1], line.points[i].arc_point});
        return out;
    }
    // Appends a plain point without any arc division, for tests that need known distances.
    void add(int x, int y) { ibadata_create_intermediate_point(&model, &line, &record, x, y, 0); }
};

TEST(IbaCurve, BiarcMeetsAtTheMiddlePoint)
{
    long double cx1 = 0, cy1 = 0, r1 = 0, cx2 = 0, cy2 = 0, r2 = 0;
    // A half circle about (200, 0): both arcs share its centre.
    ASSERT_EQ(0, ibadata_get_double_circle(100, 0, 200, 100, 300, 0, &cx1, &cy1, &r1, &cx2, &cy2, &r2));
    EXPECT_NEAR(200, double(cx1), 1e-9);
    EXPECT_NEAR(0, double(cy1), 1e-9);
    EXPECT_NEAR(100, double(r1), 1e-9);
    EXPECT_NEAR(200, double(cx2), 1e-9);
    EXPECT_NEAR(100, double(r2), 1e-9);
    // Unequal halves: centres on x = 30, the normal to the chord at P2; 30² + c² = (40 - c)².
    ASSERT_EQ(0, ibadata_get_double_circle(0, 0, 30, 40, 100, 0, &cx1, &cy1, &r1, &cx2, &cy2, &r2));
    EXPECT_NEAR(30, double(cx1), 1e-9);
    EXPECT_NEAR(8.75, double(cy1), 1e-9);
    EXPECT_NEAR(31.25, double(r1), 1e-9);
    // The second arc runs on to (100, 0): 70² + c² = (40 - c)² gives c = -41.25 and the radius 40
    // + 41.25 = 81.25.
    EXPECT_NEAR(30, double(cx2), 1e-9);
    EXPECT_NEAR(-41.25, double(cy2), 1e-9);
    EXPECT_NEAR(81.25, double(r2), 1e-9);
    // The middle point lies on the chord, so there is no finite circle and the answer is -1.
    EXPECT_EQ(-1, ibadata_get_double_circle(0, 0, 50, 0, 100, 0, &cx1, &cy1, &r1, &cx2, &cy2, &r2));

    // A tilted, uneven triple: each circle passes through its two points, both centres lie on
    // one line through P2, and the common tangent there is parallel to the chord P1 P3.
    ASSERT_EQ(0, ibadata_get_double_circle(0, 0, 40, 50, 100, 20, &cx1, &cy1, &r1, &cx2, &cy2, &r2));
    EXPECT_NEAR(double(r1), std::hypot(double(cx1), double(cy1)), 1e-9);
    EXPECT_NEAR(double(r1), std::hypot(double(cx1) - 40, double(cy1) - 50), 1e-9);
    EXPECT_NEAR(double(r2), std::hypot(double(cx2) - 40, double(cy2) - 50), 1e-9);
    EXPECT_NEAR(double(r2), std::hypot(double(cx2) - 100, double(cy2) - 20), 1e-9);
    // A zero cross product of the vectors from P2 to the centres puts both on one line through P2;
    // the zero dot product with the chord (100, 20) makes that line normal to the chord.
    EXPECT_NEAR(0, (double(cx1) - 40) * (double(cy2) - 50) - (double(cy1) - 50) * (double(cx2) - 40), 1e-6);
    EXPECT_NEAR(0, (double(cx1) - 40) * 100 + (double(cy1) - 50) * 20, 1e-6);
    EXPECT_GT(double(r1), 1.0);
}

TEST(IbaCurve, DistancesAnglesAndDirection)
{
    EXPECT_NEAR(30, double(ibadata_get_line_distance(0, 0, 100, 0, 50, 30)), 1e-9);
    // A line whose two ends coincide has no direction; the answer is 0 although the point is about
    // 51 units away.
    EXPECT_EQ(0, double(ibadata_get_line_distance(5, 5, 5, 5, 50, 30)));
    // The first point is the centre and y points up: from (0, 100) to (100, 0) is a clockwise
    // quarter, and the swapped order gives the rest of the turn, 270.
    EXPECT_NEAR(90, double(ibadata_clockwise_angle_difference(0, 0, 0, 100, 100, 0)), 1e-5);
    EXPECT_NEAR(270, double(ibadata_clockwise_angle_difference(0, 0, 100, 0, 0, 100)), 1e-5);
    EXPECT_NEAR(270, double(ibadata_clockwise_angle_difference(10, 20, 110, 20, 10, 120)), 1e-5) << "off the origin";
    EXPECT_NEAR(90, double(ibadata_clockwise_angle_difference(10, 20, 10, 120, 110, 20)), 1e-5) << "off the origin";
    // Half a degree and a hair counterclockwise come out just below 360; the same point 0.
    EXPECT_NEAR(359.5, double(ibadata_clockwise_angle_difference(0, 0, 100, 0, 100 * std::cos(0.5 * kDegree),
                                                                 100 * std::sin(0.5 * kDegree))), 1e-5);
    EXPECT_NEAR(359.999, double(ibadata_clockwise_angle_difference(0, 0, 100, 0, 100 * std::cos(0.001 * kDegree),
                                                                   100 * std::sin(0.001 * kDegree))), 1e-5);
    EXPECT_EQ(0, double(ibadata_clockwise_angle_difference(0, 0, 0, 100, 0, 100)));
    // Both points a hair above the x axis, then a hair below it: 0.3 degrees, not 360 more.
    EXPECT_NEAR(0.3, double(ibadata_clockwise_angle_difference(0, 0, 1000 * std::cos(0.5 * kDegree),
                                                               1000 * std::sin(0.5 * kDegree), 1000 * std::cos(0.2 * kDegree),
                                                               1000 * std::sin(0.2 * kDegree))), 1e-5);
    EXPECT_NEAR(0.3, double(ibadata_clockwise_angle_difference(0, 0, 1000 * std::cos(-0.2 * kDegree),
                                                               1000 * std::sin(-0.2 * kDegree), 1000 * std::cos(-0.5 * kDegree),
                                                               1000 * std::sin(-0.5 * kDegree))), 1e-5);
    long double x = 110, y = 10;
    ibadata_rotate_degrees(10, 10, x, y, 90, 1);
    EXPECT_NEAR(10, double(x), 1e-5);
    EXPECT_NEAR(-90, double(y), 1e-5);
    // The point is turned in place, so it has to be set again before the next call.
    x = 110, y = 10;
    ibadata_rotate_degrees(10, 10, x, y, 90, 0); // any direction but -1 turns clockwise
    EXPECT_NEAR(10, double(x), 1e-5);
    EXPECT_NEAR(-90, double(y), 1e-5);
    x = 110, y = 10;
    ibadata_rotate_degrees(10, 10, x, y, 90, -1);
    EXPECT_NEAR(10, double(x), 1e-5);
    EXPECT_NEAR(110, double(y), 1e-5);
    EXPECT_NEAR(100, double(ibadata_get_length_difference(0, 0, 100, 0, 180)), 1e-5);

    iba_file_data model = iba_file_data();
    model.factor2 = 0.025;
    // The sign tells on which side of the way from the first to the second point the third one
    // lies: 1 for a right turn, -1 for a left turn.
    EXPECT_EQ(1, ibadata_get_circle_direction(&model, 0, 0, 100, 0, 50, -50));
    EXPECT_EQ(-1, ibadata_get_circle_direction(&model, 0, 0, 100, 0, 50, 50));
    // The limit is factor2 = 0.025: 1/41 = 0.0244 still counts as straight, 1/37 = 0.0270 in the
    // next line already as a turn.
    EXPECT_EQ(0, ibadata_get_circle_direction(&model, 0, 0, 40, 9, 89, 20)); // 1/41 from the line
    EXPECT_EQ(1, ibadata_get_circle_direction(&model, 0, 0, 35, 12, 73, 25)); // 1/37 from the line
}

// An angle a cut into n sub-arcs has the chord height r (1 - cos(a / 2n)). For the half circle at
// radius 100 three sub-arcs would leave 13.4, above the tolerance of 10, and four leave 7.6, so
// the answer is 4.
TEST(IbaCurve, SubArcsKeepTheChordHeightBelowTheTolerance)
{
    long double const r = std::sqrt(0.5L);
    struct Case
    {
        char const* what;
        long double x1, y1, x2, y2;
        // Only -1 runs counter-clockwise. From (100, 0) to (0, 100) clockwise is 270 degrees,
        // hence six sub-arcs of 45 rather than two.
        int direction;
        long double tolerance;
        // 0 if the whole chord is shorter than the tolerance; otherwise at least one sub-arc per
        // started quarter turn, even where the chord height would allow fewer, and 128 at the
        // most.
        int n;
    } const cases[] = {
        {"half circle at radius 100", -100, 0, 100, 0, 1, 10, 4},
        {"half circle at radius 1000", -1000, 0, 1000, 0, 1, 10, 12},
        {"45 degrees at radius 100", 100, 0, 100 * r, 100 * r, -1, 10, 1},
        {"45 degrees at radius 1000", 1000, 0, 1000 * r, 1000 * r, -1, 10, 3},
        {"a quarter turn the long way", 100, 0, 0, 100, 1, 10, 6},
        {"direction 0 counts clockwise too", 100, 0, 0, 100, 0, 10, 6},
        {"a small arc keeps one sub-arc per quarter", 8, 0, -8 * r, 8 * r, -1, 10, 2}, // 135 degrees
        {"a chord shorter than the tolerance", 100, 0, 99, 9, -1, 10, 0},
        {"no tolerance stops at the cap", -100, 0, 100, 0, 1, 0, 128},
        {"a chord as long as the tolerance is divided", 5, 0, -5, 0, 1, 10, 2},
        {"a chord a hair shorter than the tolerance is not", 5, 0, -5, 0, 1, 10.0000001L, 0},
        {"89.9 degrees is one sub-arc", 8, 0, 8 * std::cos(-89.9 * kDegree), 8 * std::sin(-89.9 * kDegree), 1, 10, 1},
        {"90.1 degrees is two", 8, 0, 8 * std::cos(-90.1 * kDegree), 8 * std::sin(-90.1 * kDegree), 1, 10, 2},
        // Four sub-arcs of a half circle reach a chord height of 10 at radius 10 / (1 - cos 22.5°) = 131.3707.
        {"chord height a hair below the tolerance", -131.36L, 0, 131.36L, 0, 1, 10, 4},
        {"chord height a hair above the tolerance", -131.38L, 0, 131.38L, 0, 1, 10, 5},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.n, ibadata_get_required_iterations(0, 0, c.x1, c.y1, c.x2, c.y2, c.direction, c.tolerance));
    }
}

// On the half circle of radius 100 each quarter needs two sub-arcs at the tolerance 10, so it
// gains one inner point at 45 degrees: 70.71, truncated toward zero to 70 or -70.
TEST(IbaCurve, ArcPointsDivideEachHalfOfTheBiarc)
{
    struct Case
    {
        char const* what;
        // P1 is not among the expected points, as the call appends just what follows it; P3 is
        // appended if addEnd is 1 and otherwise left to the caller.
        int x1, y1, x2, y2, x3, y3, addEnd;
        std::vector<Pt> points;
    } const cases[] = {
        {"upper half circle, clockwise", -100, 0, 0, 100, 100, 0, 1,
         {{-70, 70, 1}, {0, 100, 0}, {70, 70, 1}, {100, 0, 0}}},
        {"lower half circle, counter-clockwise", -100, 0, 0, -100, 100, 0, 1,
         {{-70, -70, 1}, {0, -100, 0}, {70, -70, 1}, {100, 0, 0}}},
        {"end point left to the next record", -100, 0, 0, 100, 100, 0, 0, {{-70, 70, 1}, {0, 100, 0}, {70, 70, 1}}},
        {"collinear points make no arc", 0, 0, 50, 0, 100, 0, 1, {{50, 0, 0}, {100, 0, 0}}},
        {"0.02 from the line makes no arc", 0, 0, 40, 9, 89, 20, 1, {{40, 9, 0}, {89, 20, 0}}},
        {"0.02 from the line the other way makes no arc", 0, 0, 40, 9, 71, 16, 1, {{40, 9, 0}, {71, 16, 0}}},
        {"chords under the tolerance get no inner point", 0, 0, 3, 4, 6, 0, 1, {{3, 4, 0}, {6, 0, 0}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Curve curve;
        // The answer is 0 for straight triples too: they are no error but fall back to the plain
        // points.
        EXPECT_EQ(0, ibadata_create_interpolation(&curve.model, &curve.line, &curve.record, c.x1, c.y1, c.x2, c.y2,
                                                  c.x3, c.y3, c.addEnd));
        EXPECT_EQ(c.points, curve.points());
    }
    // The tolerance is ten times factor1: each quarter arc's chord of 141.4214 is divided under
    // 141.42 and left whole over 141.422.
    for (double factor1 : {14.142, 14.1422}) {
        SCOPED_TRACE(factor1);
        Curve curve;
        curve.model.factor1 = factor1;
        ibadata_create_interpolation(&curve.model, &curve.line, &curve.record, -100, 0, 0, 100, 100, 0, 1);
        std::vector<Pt> const divided{{-70, 70, 1}, {0, 100, 0}, {70, 70, 1}, {100, 0, 0}};
        std::vector<Pt> const whole{{0, 100, 0}, {100, 0, 0}};
        // An undivided quarter still yields its end point, so P2 and P3 stay and just the
        // 45-degree points are gone.
        EXPECT_EQ(factor1 < 14.1421 ? divided : whole, curve.points());
    }
    Curve curve;
    ibadata_create_interpolation(&curve.model, &curve.line, &curve.record, -100, 0, 0, 100, 100, 0, 1);
    // The first point appended is an arc point; it has one coordinate pair and no deltas, which a
    // later grading has to supply.
    iba_point const& p = curve.line.points[0];
    EXPECT_EQ(1u, p.num_coords);
    EXPECT_EQ(0, p.corner);
    EXPECT_EQ(0, p.notch);
    EXPECT_EQ(4, p.kind);
    EXPECT_EQ(2, p.line_type);
    EXPECT_EQ(0, p.attribute);
    EXPECT_EQ(0u, p.num_delta_arrays);
}

// The line counts as closed. Forwards from 0 to 2 is 5 + 6 = 11; backwards it is the closing edge
// from (0, 0) to (3, 10) alone.
TEST(IbaCurve, CurveLengthWalksEitherWayAndWraps)
{
    Curve curve;
    curve.add(0, 0);
    curve.add(3, 4);
    curve.add(3, 10);
    EXPECT_EQ(11, ibadata_get_curve_length(&curve.line, 0, 2, 1));
    EXPECT_EQ(10, ibadata_get_curve_length(&curve.line, 0, 2, -1)); // sqrt(109), whole units
    EXPECT_EQ(10, ibadata_get_curve_length(&curve.line, 0, 2, 0)) << "only a positive direction walks forwards";
    EXPECT_EQ(11, ibadata_get_curve_length(&curve.line, 0, 2, 2));
    // From the middle point 6 units to the last one, then the closing edge of 10.44 back to the
    // first: 16.44, answered in whole units.
    EXPECT_EQ(16, ibadata_get_curve_length(&curve.line, 1, 0, 1));
    EXPECT_EQ(0, ibadata_get_curve_length(&curve.line, 1, 1, 1));
    // Index 3 is one past the last point and gives 0, the same answer as for two equal indices.
    EXPECT_EQ(0, ibadata_get_curve_length(&curve.line, 0, 3, 1));
}

TEST(IbaCurve, CircleChordAndRotationHelpers)
{
    long double cx = 0, cy = 0, r2 = 0;
    // The last output is the squared radius, not the radius: the centre (1, 1) is sqrt(2) away
    // from the three points, so 2 is expected.
    ASSERT_EQ(0, ibadata_get_circle(0, 0, 2, 0, 0, 2, &cx, &cy, &r2));
    EXPECT_NEAR(1, double(cx), 1e-12);
    EXPECT_NEAR(1, double(cy), 1e-12);
    EXPECT_NEAR(2, double(r2), 1e-12);
    // Off the origin, the centre 3 and 4 away from the first point: r² = 25.
    ASSERT_EQ(0, ibadata_get_circle(10, 10, 16, 10, 10, 18, &cx, &cy, &r2));
    EXPECT_NEAR(13, double(cx), 1e-12);
    EXPECT_NEAR(14, double(cy), 1e-12);
    EXPECT_NEAR(25, double(r2), 1e-12);
    EXPECT_EQ(-1, ibadata_get_circle(0, 0, 1, 1, 3, 3, &cx, &cy, &r2));

    long double length = 0;
    ASSERT_EQ(0, ibadata_get_length_delta(2, 5, &length)); // half chord sqrt(5² - 3²)
    EXPECT_NEAR(8, double(length), 1e-12);
    // A chord height of 10 at radius 5 is the whole diameter, which leaves no chord.
    EXPECT_EQ(-1, ibadata_get_length_delta(10, 5, &length));

    // In the rows that turn the point, 1 - b / c is the cosine of the angle and a / (2c) its sine;
    // for 45 degrees both are 0.7071.
    long double const s = std::sqrt(0.5L);
    struct Case
    {
        int direction;
        long double a, b, c;
        int x, y;
    } const cases[] = {
        {-1, 2, 1, 1, 10, 20}, // a quarter turn counter-clockwise about (10, 10)
        {1, 2, 1, 1, 10, 0},
        {0, 2, 1, 1, 10, 0}, // any direction but -1 turns clockwise
        {-1, 2 * s, 1 - s, 1, 17, 17}, // 45 degrees: 10 + 7.07, truncated
        {1, 2 * s, 1 - s, 1, 17, 2},
        {1, 2, 1, 0, 20, 10}, // no angle: the point stays
    };
    for (Case const& c : cases) {
        int x = 0, y = 0;
        // The centre is added before truncating: clockwise by 45 degrees y is 10 - 7.07 = 2.93 and
        // becomes 2, where truncating the offset first would give 3.
        ibadata_rotate_point(20, 10, 10, 10, c.direction, c.a, c.b, c.c, &x, &y);
        EXPECT_EQ(c.x, x) << c.direction << " " << double(c.a);
        EXPECT_EQ(c.y, y) << c.direction << " " << double(c.a);
    }
}

TEST(IbaCurve, PointOnLineWithinTenUnits)
{
    EXPECT_EQ(1, ibadata_is_point_on_line(0, 0, 100, 0, 50, 9));
    EXPECT_EQ(0, ibadata_is_point_on_line(0, 0, 100, 0, 50, 11));
    EXPECT_EQ(1, ibadata_is_point_on_line(0, 0, 100, 0, 100, 10)); // exactly 10 units
    EXPECT_EQ(1, ibadata_is_point_on_line(0, 0, 100, 0, 300, -9)); // the line, not the segment
    EXPECT_EQ(1, ibadata_is_point_on_line(7, 7, 7, 7, 7, 7));
    // With coinciding ends the margin of ten units does not apply: one unit away is already off
    // the line.
    EXPECT_EQ(0, ibadata_is_point_on_line(7, 7, 7, 7, 7, 8));
    // A negative argument, as rounding may produce for a difference near zero, gives 0 instead of
    // NaN.
    EXPECT_EQ(0, ibadata_safe_sqrt(-4));
    EXPECT_EQ(2, ibadata_safe_sqrt(4));
    EXPECT_EQ(5, ibadata_get_ddistance(1, 1, 4, 5));
}

} // namespace
