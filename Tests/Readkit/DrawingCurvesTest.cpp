// The plain drawing's maps and splines: expected values are hand computations (singular values
// of 2 by 2 matrices, the ends of a clamped spline) and the DXF defaults ezdxf also takes.
#include "Basic/DrawingCurves.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

using namespace QorSystem;
using namespace QorSystem::Import;

namespace {

DrawingMap mapOf(double a, double b, double c, double d)
{
    DrawingMap m;
    m.a = a;
    m.b = b;
    m.c = c;
    m.d = d;
    return m;
}

void addPoint(ParseState& state, int k, double x, double y)
{
    state.numbers.push_back({10 + k, x});
    state.numbers.push_back({20 + k, y});
}

} // namespace

// The stretch is the largest factor the map gives a length: its largest singular value.
TEST(DrawingMap, StretchIsTheLargestSingularValue)
{
    struct Case
    {
        char const* name;
        DrawingMap map;
        double stretch;
    };
    const Case cases[] = {
        { "identity", DrawingMap(), 1.0 },
        { "2 along x, 3 along y", mapOf(2.0, 0.0, 0.0, 3.0), 3.0 },
        { "3 along x, 2 along y", mapOf(3.0, 0.0, 0.0, 2.0), 3.0 },
        { "mirrored, 0.5 along y", mapOf(-1.0, 0.0, 0.0, 0.5), 1.0 },
        { "turned 30 degrees, scaled 2", insertMap(5.0, 7.0, 2.0, 2.0, 30.0, 1.0, 1.0), 2.0 },
        { "shear", mapOf(1.0, 1.0, 0.0, 1.0), (1.0 + std::sqrt(5.0)) / 2.0 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(c.stretch, c.map.stretch(), 1e-12);
    }
}

// Without its degree (group 71) a SPLINE is cubic, as DXF readers take it: four controls and
// eight knots make one clamped cubic from the first control to the last.
TEST(DrawingSpline, WithoutADegreeIsCubic)
{
    ParseState state;
    addPoint(state, 0, 0.0, 0.0);
    addPoint(state, 0, 10.0, 20.0);
    addPoint(state, 0, 30.0, 20.0);
    addPoint(state, 0, 40.0, 0.0);
    for (double knot : { 0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0 })
        state.numbers.push_back({40, knot});
    Polyline chain;
    bool approximated = true;
    ASSERT_TRUE(splineChain(state, 0.01, chain, approximated));
    EXPECT_FALSE(approximated);
    ASSERT_GE(chain.vertices.size(), 3u);
    EXPECT_NEAR(0.0, chain.vertices.front().x, 1e-12);
    EXPECT_NEAR(0.0, chain.vertices.front().y, 1e-12);
    EXPECT_NEAR(40.0, chain.vertices.back().x, 1e-12);
    EXPECT_NEAR(0.0, chain.vertices.back().y, 1e-12);

    // The same groups stated as degree 2 do not fit (a quadratic of four controls has seven knots).
    state.numbers.push_back({71, 2.0});
    EXPECT_FALSE(splineChain(state, 0.01, chain, approximated));
}

// A SPLINE by fit points alone is a curve from two distinct fit points on, from the first to
// the last; one fit point draws nothing, and fit points all on one spot keep the straight road.
TEST(DrawingSpline, ByFitPointsFromTwoOn)
{
    ParseState state;
    addPoint(state, 1, 0.0, 0.0);
    Polyline chain;
    bool approximated = false;
    EXPECT_FALSE(splineChain(state, 0.01, chain, approximated));
    addPoint(state, 1, 10.0, 5.0);
    ASSERT_TRUE(splineChain(state, 0.01, chain, approximated));
    EXPECT_FALSE(approximated);
    EXPECT_NEAR(0.0, chain.vertices.front().x, 1e-12);
    EXPECT_NEAR(0.0, chain.vertices.front().y, 1e-12);
    EXPECT_NEAR(10.0, chain.vertices.back().x, 1e-12);
    EXPECT_NEAR(5.0, chain.vertices.back().y, 1e-12);

    ParseState spot;
    addPoint(spot, 1, 3.0, 4.0);
    addPoint(spot, 1, 3.0, 4.0);
    ASSERT_TRUE(splineChain(spot, 0.01, chain, approximated));
    EXPECT_TRUE(approximated);
    EXPECT_EQ(2u, chain.vertices.size());

    // A fit point repeated inside: two conditions at one parameter, no cubic (ezdxf fails too).
    ParseState repeated;
    for (auto const& fit : std::vector<std::pair<double, double>>{{0, 0}, {10, 0}, {10, 0}, {20, 5}, {30, 0}})
        addPoint(repeated, 1, fit.first, fit.second);
    ASSERT_TRUE(splineChain(repeated, 0.01, chain, approximated));
    EXPECT_TRUE(approximated);
    EXPECT_EQ(5u, chain.vertices.size());
}

// Where a curve is drawn changes nothing of how it comes in: the same cubic moved by
// (1000, -500) gives the same vertices, moved, with the same curve points.
TEST(DrawingSpline, FarFromTheOriginAsNearIt)
{
    auto chainAt = [](double dx, double dy) {
        ParseState state;
        addPoint(state, 0, 0.0 + dx, 0.0 + dy);
        addPoint(state, 0, 10.0 + dx, 20.0 + dy);
        addPoint(state, 0, 30.0 + dx, 20.0 + dy);
        addPoint(state, 0, 40.0 + dx, 0.0 + dy);
        for (double knot : {0.0, 0.0, 0.0, 0.0, 1.0, 1.0, 1.0, 1.0})
            state.numbers.push_back({40, knot});
        Polyline chain;
        bool approximated = true;
        EXPECT_TRUE(splineChain(state, 0.01, chain, approximated));
        return chain;
    };
    Polyline const near = chainAt(0.0, 0.0);
    Polyline const far = chainAt(1000.0, -500.0);
    ASSERT_EQ(near.vertices.size(), far.vertices.size());
    auto n = near.vertices.begin();
    int curvePoints = 0;
    for (auto f = far.vertices.begin(); f != far.vertices.end(); ++f, ++n) {
        EXPECT_EQ(n->type, f->type);
        EXPECT_NEAR(n->x + 1000.0, f->x, 1e-6);
        EXPECT_NEAR(n->y - 500.0, f->y, 1e-6);
        curvePoints += n->type == Point::CurvePoint;
    }
    EXPECT_LT(0, curvePoints);
}

// The plane of a normal by the arbitrary axis rule, seen from above: where ezdxf's OCS puts
// the object point (2, 3), a hair each side of 1/64 in x and in y among the cases.
TEST(DrawingMap, PlaneOfANormalIsEzdxfsObjectSystem)
{
    struct Case
    {
        double normal[3];
        double x, y;
    };
    const Case cases[] = {
        { { 0.0, 0.0, -1.0 }, -2.0, 3.0 },
        { { 0.6, 0.0, 0.8 }, -2.4, 2.0 },
        { { 0.0, 0.6, 0.8 }, -2.0, -2.4 },
        { { 0.0156, 0.0, 1.0 }, 1.9997566844090613, 3.0 },
        { { 0.0157, 0.0, 1.0 }, -2.9996303333379486, 2.0 },
        { { 0.0, 0.0156, 1.0 }, 2.0, 2.999635026613592 },
        { { 0.0, 0.0157, 1.0 }, -2.0, -2.9996303333379486 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.normal[0] << ", " << c.normal[1] << ", " << c.normal[2]);
        double x = 2.0, y = 3.0;
        planeOf(c.normal).apply(x, y);
        EXPECT_NEAR(c.x, x, 1e-12);
        EXPECT_NEAR(c.y, y, 1e-12);
    }
}

// An ELLIPSE's minor axis is the normal times its major axis: seen from below (normal -z) the
// quarter from (2, 0) ends at (0, -1), where ezdxf puts its end point.
TEST(DrawingSpline, EllipseSeenFromBelowTurnsTheOtherWay)
{
    ParseState state;
    addPoint(state, 0, 0.0, 0.0);
    addPoint(state, 1, 2.0, 0.0);
    state.numbers.push_back({40, 0.5});
    state.numbers.push_back({41, 0.0});
    state.numbers.push_back({42, std::acos(-1.0) / 2.0});
    state.extrusion[0] = 0.0;
    state.extrusion[1] = 0.0;
    state.extrusion[2] = -1.0;
    Polyline chain;
    ASSERT_TRUE(ellipseChain(state, 0.001, chain));
    ASSERT_FALSE(chain.vertices.empty());
    EXPECT_NEAR(2.0, chain.vertices.front().x, 1e-12);
    EXPECT_NEAR(0.0, chain.vertices.front().y, 1e-12);
    EXPECT_NEAR(0.0, chain.vertices.back().x, 1e-9);
    EXPECT_NEAR(-1.0, chain.vertices.back().y, 1e-9);
}

// An ELLIPSE's ratio of its axes is above 0: 0 or a negative ratio draws nothing.
TEST(DrawingSpline, EllipseNeedsAPositiveRatio)
{
    for (double ratio : {-0.5, 0.0, 1e-6, 0.5}) {
        SCOPED_TRACE(ratio);
        ParseState state;
        addPoint(state, 0, 0.0, 0.0);
        addPoint(state, 1, 2.0, 0.0);
        state.numbers.push_back({40, ratio});
        Polyline chain;
        EXPECT_EQ(ratio > 0.0, ellipseChain(state, 0.001, chain));
    }
}

// An ELLIPSE runs counterclockwise from its start to its end parameter. Its parameter span is
// ezdxf's: 2 pi, a whole ellipse (a closed chain), for the defaults 0 and 2 pi, for (pi, -pi)
// and for (2 pi, 0); pi for (0, pi) and for (pi, 0), an open chain.
TEST(DrawingSpline, EllipseSpansAreEzdxfs)
{
    double const pi = std::acos(-1.0);
    struct Case
    {
        bool given;
        double start, end;
        bool whole;
        double endX; // of the last vertex, for an open chain
        double lowY; // the lowest vertex
    };
    const Case cases[] = {
        {false, 0.0, 0.0, true, 0.0, -1.0}, {true, 0.0, 2 * pi, true, 0.0, -1.0}, {true, pi, -pi, true, 0.0, -1.0},
        {true, 2 * pi, 0.0, true, 0.0, -1.0}, {true, 0.0, pi, false, -2.0, 0.0},   {true, pi, 0.0, false, 2.0, -1.0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.given ? "" : "defaults ") << c.start << " to " << c.end);
        ParseState state;
        addPoint(state, 0, 0.0, 0.0);
        addPoint(state, 1, 2.0, 0.0);
        state.numbers.push_back({40, 0.5});
        if (c.given) {
            state.numbers.push_back({41, c.start});
            state.numbers.push_back({42, c.end});
        }
        Polyline chain;
        ASSERT_TRUE(ellipseChain(state, 0.001, chain));
        ASSERT_GT(chain.vertices.size(), 4u);
        EXPECT_EQ(c.whole ? 1 : 0, chain.flags);
        double low = 0.0, left = 0.0, right = 0.0;
        for (Point const& vertex : chain.vertices) {
            low = std::min(low, vertex.y);
            left = std::min(left, vertex.x);
            right = std::max(right, vertex.x);
        }
        EXPECT_NEAR(c.lowY, low, 1e-3);
        EXPECT_NEAR(-2.0, left, 1e-3);
        EXPECT_NEAR(2.0, right, 1e-3);
        if (!c.whole) {
            EXPECT_NEAR(c.endX, chain.vertices.back().x, 1e-9);
        }
    }
}
