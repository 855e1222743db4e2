#include "QorStCollarPat.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace QorSystem;

namespace {

const double kPi = 3.141592653589793;

// The point at the angle (degrees) and radius around the centre: t = 0 is straight up
// (smaller y), t = 90 to the left.
GeoPoint2D at(double degrees, double radius, GeoPoint2D const& centre = GeoPoint2D())
{
    double t = degrees * kPi / 180.0;
    return GeoPoint2D(centre.x() - radius * std::sin(t), centre.y() - radius * std::cos(t));
}

// d of the last step: the part of one pi / 8 step still needed after `steps` steps, as degrees.
double lastAngle(int steps, double length)
{
    double step = kPi / 8.0;
    return 22.0 * (step - (steps * step - length)) / step;
}

struct Band
{
    std::vector<GeoPoint2D> first;
    std::vector<GeoPoint2D> second;
};

Band build(double a, double b, double length, GeoPoint2D const& origin = GeoPoint2D())
{
    Band band;
    EXPECT_TRUE(CollarObjectPat::getHeYeLingPointShape2(&band.first, &band.second, origin, a, b, length, 0.0, 0));
    return band;
}

void expectPoints(std::vector<GeoPoint2D> const& actual, std::vector<GeoPoint2D> const& expected)
{
    ASSERT_EQ(expected.size(), actual.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(expected[i].x(), actual[i].x(), 1e-9) << "point " << i;
        EXPECT_NEAR(expected[i].y(), actual[i].y(), 1e-9) << "point " << i;
    }
}

struct WorkedExample
{
    char const* name;
    double length;
    std::vector<double> angles; // of the first ring, around the origin
};

TEST(CollarGeometry, WorkedExamplesWithUnitRadius)
{
    double d1 = lastAngle(3, 1.0);
    double d2 = lastAngle(6, 2.0);
    double d0 = lastAngle(1, 0.2);
    WorkedExample const examples[] = {
        {"length 1: ends on an odd count", 1.0, {0, 22, 45, 45 + d1 / 2, 45 + d1}},
        {"length 2: middle point replaced", 2.0, {0, 22, 45, 67, 90, 90 + (22 + d2) / 2, 112 + d2}},
        {"below the first step", 0.2, {0, d0 / 2, d0}},
    };
    EXPECT_NEAR(12.0, d1, 0.5);
    EXPECT_NEAR(2.0, d2, 0.5);
    for (WorkedExample const& example : examples) {
        SCOPED_TRACE(example.name);
        Band band = build(1.0, 0.0, example.length);
        std::vector<GeoPoint2D> inner, outer;
        for (double angle : example.angles) {
            inner.push_back(at(angle, 1.0));
            outer.push_back(at(angle, 3.0));
        }
        expectPoints(band.first, inner);
        expectPoints(band.second, outer);
    }
}

TEST(CollarGeometry, ExactlyReachedLengthEndsOneDegreeShortOfTheTurn)
{
    Band band = build(1.0, 0.0, 3.0 * kPi);
    ASSERT_EQ(17u, band.first.size());
    // Ring 1 is centred one radius unit above the origin, with radius 2.
    GeoPoint2D centre(0.0, -1.0);
    expectPoints({band.first[15], band.first[16]}, {at(337.0, 2.0, centre), at(359.0, 2.0, centre)});
    expectPoints({band.second[15], band.second[16]}, {at(337.0, 4.0, centre), at(359.0, 4.0, centre)});
}

TEST(CollarGeometry, GapMovesOddRingsAndWidensThem)
{
    Band band = build(1.0, 0.5, 100.0, GeoPoint2D(3.0, 4.0));
    ASSERT_GT(band.first.size(), 9u);
    // Ring 1 begins at 180 degrees around (3, 4 - 1.25) with radius 2.25.
    expectPoints({band.first[8]}, {at(180.0, 2.25, GeoPoint2D(3.0, 2.75))});
    expectPoints({band.second[8]}, {at(180.0, 4.25, GeoPoint2D(3.0, 2.75))});
    // Rings 0 and 2 (the first and a later even one) around (3, 4): radii 1 and 0.5 + 3 = 3.5.
    ASSERT_GT(band.first.size(), 17u);
    expectPoints({band.first[0], band.first[16]}, {at(0.0, 1.0, GeoPoint2D(3.0, 4.0)), at(0.0, 3.5, GeoPoint2D(3.0, 4.0))});
}

TEST(CollarGeometry, EdgesAreOddAndShareRaysOneHeightApart)
{
    struct Case { double a, b, length; };
    Case const cases[] = {{1.0, 0.0, 30.0}, {0.5, 0.2, 7.3}, {2.0, 1.0, 250.0}, {0.1, 0.0, 0.05}};
    for (Case const& c : cases) {
        Band band = build(c.a, c.b, c.length);
        ASSERT_EQ(band.first.size(), band.second.size());
        EXPECT_EQ(1u, band.first.size() % 2);
        EXPECT_GE(band.first.size(), 3u);
        for (std::size_t j = 0; j < band.first.size(); ++j) {
            double dx = band.second[j].x() - band.first[j].x();
            double dy = band.second[j].y() - band.first[j].y();
            EXPECT_NEAR(2.0 * c.a, std::hypot(dx, dy), 1e-9) << "point " << j;
        }
    }
}

TEST(CollarGeometry, BuildingTwiceAppendsASecondBand)
{
    Band once = build(1.0, 0.0, 1.0);
    Band twice = once;
    ASSERT_TRUE(CollarObjectPat::getHeYeLingPointShape2(&twice.first, &twice.second, GeoPoint2D(), 1.0, 0.0, 1.0,
                                                        0.0, 0));
    // The end-point test counts the whole vector, so the second band's end may differ.
    ASSERT_GT(twice.first.size(), once.first.size() + 2);
    expectPoints(std::vector<GeoPoint2D>(twice.first.begin(), twice.first.begin() + 5), once.first);
    EXPECT_NEAR(0.0, twice.first[5].x(), 1e-12);
    EXPECT_NEAR(-1.0, twice.first[5].y(), 1e-12);
}

TEST(CollarGeometry, OneEdgeSpiralIsTheFirstEdgeWithoutGap)
{
    std::vector<GeoPoint2D> edge;
    ASSERT_TRUE(CollarObjectPat::getHeYeLingPoint(&edge, GeoPoint2D(1.0, 2.0), 0.7, 40.0, 0.0, 0));
    expectPoints(edge, build(0.7, 0.0, 40.0, GeoPoint2D(1.0, 2.0)).first);
}

TEST(CollarGeometry, LongBandIsBuiltWithoutRecursion)
{
    // Thousands of rings: a call per ring would run deep.
    Band band = build(0.05, 0.0, 1500000.0);
    EXPECT_GT(band.first.size() / 8, 4000u);
    EXPECT_EQ(1u, band.first.size() % 2);
}

TEST(CollarGeometry, HugeBandIsRefusedAndAppendsNothing)
{
    std::vector<GeoPoint2D> first(1), second(1);
    EXPECT_FALSE(CollarObjectPat::getHeYeLingPointShape2(&first, &second, GeoPoint2D(), 1e-6 / 2, 0.0, 2147483647.0,
                                                         0.0, 0));
    EXPECT_EQ(1u, first.size());
    EXPECT_EQ(1u, second.size());
    EXPECT_FALSE(CollarObjectPat::getHeYeLingPointShape2(&first, &second, GeoPoint2D(), 1.0, 0.0, NAN, 0.0, 0));
}

TEST(CollarGeometry, BoundingRectIsEmptyEvenWithPoints)
{
    CollarObjectPat band;
    // A new band: no edges, numbers 0, flags off.
    EXPECT_TRUE(band.firstEdge.empty() && band.secondEdge.empty());
    EXPECT_EQ(0.0, band.length);
    EXPECT_EQ(0.0, band.height);
    EXPECT_EQ(0.0, band.gap);
    EXPECT_FALSE(band.internalSegments || band.drawInPiecesView);
    CollarObjectPat::getHeYeLingPointShape2(&band.firstEdge, &band.secondEdge, GeoPoint2D(5, 5), 1.0, 0.0, 10.0, 0.0,
                                            0);
    GeoRectangle rect(1.0, 2.0, 3.0, 4.0);
    band.getBoundingRect(&rect);
    EXPECT_EQ(0.0, rect.minX());
    EXPECT_EQ(0.0, rect.maxX());
    EXPECT_EQ(0.0, rect.minY());
    EXPECT_EQ(0.0, rect.maxY());
    EXPECT_EQ(0.0, rect.width());
    EXPECT_EQ(0.0, rect.height());
}

} // namespace

TEST(CollarGeometry, NoBandBuiltHasMorePointsThanTheBound)
{
    // Lengths across the refusal, about a point apart: every band built keeps each edge within
    // the bound, and the refusal does not start far below it.
    std::size_t const bound = CollarObjectPat::kMaximumPoints;
    std::size_t largest = 0;
    bool refused = false;
    for (double length = 1.95e6; length < 1.98e6; length += 100.0) {
        std::vector<GeoPoint2D> first, second;
        if (!CollarObjectPat::getHeYeLingPointShape2(&first, &second, GeoPoint2D(), 0.05, 0.0, length, 0.0, 0)) {
            refused = true;
            continue;
        }
        SCOPED_TRACE(length);
        EXPECT_LE(first.size(), bound);
        EXPECT_LE(second.size(), bound);
        largest = std::max(largest, std::max(first.size(), second.size()));
    }
    EXPECT_TRUE(refused);
    EXPECT_GT(largest, bound - 40);
}

// Both builders refuse a value they cannot use and append nothing: a height that is not
// above 0, a gap below 0, a number that is not finite, a ring before the first; a hair
// inside each bound builds.
TEST(CollarGeometry, BothBuildersRefuseUnusableValuesAndTakeAHairInside)
{
    struct Case { char const* what; double a, b, length, covered; int k; bool built; };
    Case const cases[] = {
        {"height 0", 0.0, 0.0, 1.0, 0.0, 0, false},
        {"height a hair above 0", 1e-3, 0.0, 0.01, 0.0, 0, true},
        {"height below 0", -1.0, 0.0, 1.0, 0.0, 0, false},
        {"height not a number", NAN, 0.0, 1.0, 0.0, 0, false},
        {"length infinite", 1.0, 0.0, INFINITY, 0.0, 0, false},
        {"covered not a number", 1.0, 0.0, 1.0, NAN, 0, false},
        {"ring -1", 1.0, 0.0, 1.0, 0.0, -1, false},
        {"ring 0", 1.0, 0.0, 1.0, 0.0, 0, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<GeoPoint2D> first(1), second(1), edge(1);
        EXPECT_EQ(c.built, CollarObjectPat::getHeYeLingPointShape2(&first, &second, GeoPoint2D(), c.a, c.b, c.length,
                                                                   c.covered, c.k));
        EXPECT_EQ(c.built, first.size() > 1);
        EXPECT_EQ(c.built, CollarObjectPat::getHeYeLingPoint(&edge, GeoPoint2D(), c.a, c.length, c.covered, c.k));
        EXPECT_EQ(c.built, edge.size() > 1);
    }
    // The gap: 0 builds, a hair below it does not.
    std::vector<GeoPoint2D> first, second;
    EXPECT_TRUE(CollarObjectPat::getHeYeLingPointShape2(&first, &second, GeoPoint2D(), 1.0, 0.0, 1.0, 0.0, 0));
    first.clear();
    EXPECT_FALSE(CollarObjectPat::getHeYeLingPointShape2(&first, &second, GeoPoint2D(), 1.0, -1e-12, 1.0, 0.0, 0));
    EXPECT_TRUE(first.empty());

    // A band shorter than a centimetre keeps its own length in the estimate of its points:
    // half a centimetre of a ruffle 5e-8 cm high stays within the bound and is built (a whole
    // centimetre of it would not).
    first.clear();
    second.clear();
    ASSERT_TRUE(CollarObjectPat::getHeYeLingPointShape2(&first, &second, GeoPoint2D(), 2.5e-8, 0.0, 0.5, 0.0, 0));
    EXPECT_LE(first.size(), std::size_t(CollarObjectPat::kMaximumPoints));
}
