// The polygon template as the checks use it, and its other operations.
#include <QorCore/AssertionError.h>
#include <QorGeo/Polygon2D.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace QorSystem;

namespace {
typedef GeoPolygon2D<GeoPoint2D> Polygon;

Polygon polygon(std::vector<std::pair<double, double>> const& points, bool open = false)
{
    std::vector<GeoPoint2D> vertices;
    for (auto const& p : points)
        vertices.push_back(GeoPoint2D(p.first, p.second));
    return Polygon(vertices, open);
}

Polygon square() { return polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}); }
} // namespace

TEST(Polygon2D, ContainsPointCountsTopAndRightEdgesInside)
{
    struct Case
    {
        double x, y;
        bool inside;
    } const cases[] = {{5, 5, true}, {5, 0, false}, {5, 10, true}, {0, 5, false}, {10, 5, true}, {15, 5, false}};
    Polygon const shape = square();
    for (Case const& c : cases)
        EXPECT_EQ(c.inside, shape.containsPoint(GeoPoint2D(c.x, c.y))) << c.x << "," << c.y;
    EXPECT_FALSE(Polygon().containsPoint(GeoPoint2D(0, 0)));
}

TEST(Polygon2D, ContainsWithinToleranceTestsTheClosingEdgeUnlessOpen)
{
    EXPECT_TRUE(square().contains(GeoPoint2D(5, 0), kEpsilonMinus6));
    EXPECT_TRUE(square().contains(GeoPoint2D(5, 1e-7), kEpsilonMinus6));
    EXPECT_FALSE(square().contains(GeoPoint2D(5, 1e-5), kEpsilonMinus6));
    // (0, 5) lies on the closing edge from (0, 10) back to (0, 0).
    EXPECT_TRUE(square().contains(GeoPoint2D(0, 5), kEpsilonMinus6));
    Polygon open = polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true);
    EXPECT_FALSE(open.contains(GeoPoint2D(0, 5), kEpsilonMinus6));
    EXPECT_FALSE(polygon({{5, 0}}).contains(GeoPoint2D(5, 0), kEpsilonMinus6));
}

TEST(Polygon2D, SelfIntersection)
{
    EXPECT_TRUE(polygon({{0, 0}, {10, 10}, {10, 0}, {0, 10}, {0, 0}}).selfIntersection());
    EXPECT_FALSE(polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}).selfIntersection());
    // A closed triangle has no pair to test; nor has an empty polygon.
    EXPECT_FALSE(polygon({{0, 0}, {10, 0}, {0, 10}, {0, 0}}).selfIntersection());
    EXPECT_FALSE(Polygon().selfIntersection());
    // The first and the last segment are not tested against each other: they cross here.
    EXPECT_FALSE(polygon({{0, 0}, {10, 0}, {10, 10}, {5, -5}}).selfIntersection());
}

TEST(Polygon2D, AreaLeavesOutTheClosingEdge)
{
    EXPECT_DOUBLE_EQ(100.0, polygon({{1, 1}, {11, 1}, {11, 11}, {1, 11}, {1, 1}}).area());
    EXPECT_DOUBLE_EQ(105.0, polygon({{1, 1}, {11, 1}, {11, 11}, {1, 11}}).area());
    EXPECT_DOUBLE_EQ(30.0, square().perimeter());
}

TEST(Polygon2D, BoundingRectOfOneVertexIsWidened)
{
    GeoRectangle rect = polygon({{2, 3}}).boundingRect();
    EXPECT_DOUBLE_EQ(2 - 6e-05, rect.minX());
    EXPECT_DOUBLE_EQ(2 + 6e-05, rect.maxX());
    EXPECT_DOUBLE_EQ(3 - 6e-05, rect.minY());
    EXPECT_DOUBLE_EQ(3 + 6e-05, rect.maxY());
}

TEST(Polygon2D, EndPointsTakeTheFirstExtremeVertex)
{
    Polygon::EndPoints ends = polygon({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}).endPoints();
    EXPECT_EQ(0, ends.minX);
    EXPECT_EQ(1, ends.maxX);
    EXPECT_EQ(2, ends.maxY);
    EXPECT_EQ(0, ends.minY);
    EXPECT_EQ(GeoPoint2D(10, 10), ends.maxYPoint);
}

TEST(Polygon2D, InvertReversesInPlace)
{
    Polygon five = polygon({{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}});
    five.invert();
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(5.0 - i, five.vertice(i).x());
}

TEST(Polygon2D, SegmentOutsideDoesNotTestTheClosingEdge)
{
    Polygon shape = square();
    EXPECT_FALSE(shape.segmentOutsidePolygon(GeoSegment2D(GeoPoint2D(5, -5), GeoPoint2D(5, 5))));
    // Crosses only the closing edge from (0, 10) to (0, 0).
    EXPECT_TRUE(shape.segmentOutsidePolygon(GeoSegment2D(GeoPoint2D(-5, 5), GeoPoint2D(5, 5))));
    EXPECT_TRUE(shape.segmentOutsidePolygon(GeoSegment2D(GeoPoint2D(2, 2), GeoPoint2D(8, 8))));
}

TEST(Polygon2D, ContainsAnotherPolygonByItsVertices)
{
    EXPECT_TRUE(square().contains(&static_cast<Polygon const&>(polygon({{2, 2}, {8, 2}, {5, 8}}))));
    Polygon sticking = polygon({{2, 2}, {12, 2}, {5, 8}});
    EXPECT_FALSE(square().contains(&sticking));
    EXPECT_FALSE(Polygon().contains(&sticking));
}

TEST(Polygon2D, TransformsEveryVertex)
{
    Polygon shape = polygon({{1, 2}, {3, 4}});
    shape.translate(GeoPoint2D(1, 1));
    EXPECT_EQ(GeoPoint2D(2, 3), shape.vertice(0));
    shape.scale(2, 3, GeoPoint2D(0, 0));
    EXPECT_EQ(GeoPoint2D(4, 9), shape.vertice(0));
    shape.verticalSymmetry(1);
    EXPECT_EQ(GeoPoint2D(4, -7), shape.vertice(0));
    shape.rotate(90.0, GeoPoint2D(0, 0));
    EXPECT_EQ(GeoPoint2D(7, 4), shape.vertice(0));
}

TEST(Polygon2D, AVertexOutsideThrows)
{
    Polygon shape = square();
    Polygon const& constant = shape;
    for (int index : {-1, 4}) {
        EXPECT_THROW(shape.vertice(index), AssertionError);
        EXPECT_THROW(constant.vertice(index), AssertionError);
    }
    EXPECT_THROW(Polygon().vertice(0), AssertionError);
}

TEST(Polygon2D, LargePolygonsPastSixteenBitIndices)
{
    const int n = 40000;
    std::vector<GeoPoint2D> zigzag;
    // A comb along x that never crosses itself.
    for (int i = 0; i < n; ++i)
        zigzag.push_back(GeoPoint2D(i, (i % 2) ? 1.0 : 0.0));
    Polygon comb(zigzag);
    EXPECT_FALSE(comb.selfIntersection());
    comb.invert();
    for (int i : {0, 1, 19999, 20000, n - 1})
        EXPECT_EQ(double(n - 1 - i), comb.vertice(i).x()) << i;
    // Segment 35000 is pulled back across the first segment.
    zigzag[34999] = GeoPoint2D(0.5, -1.0);
    zigzag[35000] = GeoPoint2D(0.5, 2.0);
    EXPECT_TRUE(Polygon(zigzag).selfIntersection());
}

TEST(Polygon2D, ContainsWithinToleranceNeedsTwoVertices)
{
    // Two vertices make one edge, taken there and back.
    EXPECT_TRUE(polygon({{0, 0}, {10, 0}}).contains(GeoPoint2D(5, 0), kEpsilonMinus6));
    EXPECT_FALSE(polygon({{0, 0}}).contains(GeoPoint2D(0, 0), kEpsilonMinus6));
    EXPECT_FALSE(Polygon().contains(GeoPoint2D(0, 0), kEpsilonMinus6));
}

TEST(Polygon2D, SelfIntersectionTestsTheLastPairsOfEachRow)
{
    // Segment 2 crosses the last segment (the closing edge of the ring), and nothing else.
    EXPECT_TRUE(polygon({{0, 0}, {10, 0}, {10, 5}, {20, 2.5}, {0, 0}}).selfIntersection());
    // Segment 1 crosses segment 4, the last one tested against it, and nothing else.
    EXPECT_TRUE(polygon({{0, 0}, {10, 0}, {10, 5}, {5, 5}, {5, -5}, {0, 0}}).selfIntersection());
    // Segment 3 crosses the closing edge only: a row after the second.
    EXPECT_TRUE(polygon({{0, 0}, {0, -1}, {10, -1}, {10, 5}, {20, 5}, {15, 0}, {0, 0}}).selfIntersection());
}

TEST(Polygon2D, AreaIsSigned)
{
    // The square of 100 listed clockwise.
    EXPECT_DOUBLE_EQ(-100.0, polygon({{1, 1}, {1, 11}, {11, 11}, {11, 1}, {1, 1}}).area());
    EXPECT_DOUBLE_EQ(0.0, polygon({{1, 1}}).area());
    EXPECT_DOUBLE_EQ(0.0, polygon({{1, 1}}).perimeter());
}

TEST(Polygon2D, BoundingRectSpansEveryVertex)
{
    // No vertex is extreme in two directions.
    GeoRectangle rect = polygon({{1, 0}, {-1, 2}, {4, 1}, {2, 5}, {3, -3}}).boundingRect();
    EXPECT_DOUBLE_EQ(-1 - 6e-05, rect.minX());
    EXPECT_DOUBLE_EQ(4 + 6e-05, rect.maxX());
    EXPECT_DOUBLE_EQ(-3 - 6e-05, rect.minY());
    EXPECT_DOUBLE_EQ(5 + 6e-05, rect.maxY());
    GeoRectangle none = Polygon().boundingRect();
    GeoRectangle const defaultBuilt;
    EXPECT_EQ(defaultBuilt.minX(), none.minX());
    EXPECT_EQ(defaultBuilt.maxX(), none.maxX());
    EXPECT_EQ(defaultBuilt.minY(), none.minY());
    EXPECT_EQ(defaultBuilt.maxY(), none.maxY());
}

TEST(Polygon2D, EndPointsGiveEachExtremeVertex)
{
    Polygon::EndPoints ends = polygon({{1, 0}, {-1, 2}, {4, 1}, {2, 5}, {3, -3}}).endPoints();
    EXPECT_EQ(1, ends.minX);
    EXPECT_EQ(2, ends.maxX);
    EXPECT_EQ(3, ends.maxY);
    EXPECT_EQ(4, ends.minY);
    EXPECT_EQ(GeoPoint2D(-1, 2), ends.minXPoint);
    EXPECT_EQ(GeoPoint2D(4, 1), ends.maxXPoint);
    EXPECT_EQ(GeoPoint2D(2, 5), ends.maxYPoint);
    EXPECT_EQ(GeoPoint2D(3, -3), ends.minYPoint);
    Polygon::EndPoints none = Polygon().endPoints();
    EXPECT_EQ(0, none.minX + none.maxX + none.maxY + none.minY);
    for (GeoPoint2D const& p : {none.minXPoint, none.maxXPoint, none.maxYPoint, none.minYPoint})
        EXPECT_EQ(GeoPoint2D(0, 0), p);
}

TEST(Polygon2D, TransformsAboutACentreOtherThanTheOrigin)
{
    GeoPoint2D const centre(1, 2);
    Polygon scaled = polygon({{3, 5}, {0, 0}});
    scaled.scale(2, -0.5, centre);
    EXPECT_EQ(GeoPoint2D(5, 0.5), scaled.vertice(0));
    EXPECT_EQ(GeoPoint2D(-1, 3), scaled.vertice(1));
    // Each vertex turns as the point type turns itself.
    for (double degrees : {90.0, -30.0}) {
        Polygon turned = polygon({{3, 5}, {0, 0}});
        turned.rotate(degrees, centre);
        EXPECT_EQ(GeoPoint2D(3, 5).rotated(degrees, centre), turned.vertice(0)) << degrees;
        EXPECT_EQ(GeoPoint2D(0, 0).rotated(degrees, centre), turned.vertice(1)) << degrees;
    }
    Polygon quarter = polygon({{3, 5}, {0, 0}});
    quarter.rotate(1.0, 0.0, centre);
    GeoPoint2D first(3, 5), second(0, 0);
    first.rotate(1.0, 0.0, centre);
    second.rotate(1.0, 0.0, centre);
    EXPECT_EQ(first, quarter.vertice(0));
    EXPECT_EQ(second, quarter.vertice(1));
    EXPECT_NE(GeoPoint2D(3, 5), first);
}

TEST(Polygon2D, SegmentOutsideAnEmptyPolygonIsNot)
{
    GeoSegment2D const segment(GeoPoint2D(0, 0), GeoPoint2D(1, 1));
    EXPECT_FALSE(Polygon().segmentOutsidePolygon(segment));
    // One vertex has no edge for the segment to cross.
    EXPECT_TRUE(polygon({{0.5, 0.5}}).segmentOutsidePolygon(segment));
}

TEST(Polygon2D, AnEmptyPolygonIsContainedWhereTheOriginIs)
{
    // Its extreme vertices are four points at the origin.
    Polygon const empty;
    EXPECT_FALSE(square().contains(&empty));
    EXPECT_TRUE(polygon({{-1, -1}, {1, -1}, {1, 1}, {-1, 1}}).contains(&empty));
}

TEST(Polygon2D, AVertexOutsideThrowsInvalidOperation)
{
    Polygon const shape = square();
    try {
        shape.vertice(4);
        ADD_FAILURE() << "no exception";
    } catch (AssertionError const& error) {
        EXPECT_STREQ("Invalid Operation", error.what());
    }
    EXPECT_EQ(GeoPoint2D(0, 10), shape.vertice(3));
    EXPECT_EQ(GeoPoint2D(0, 0), shape.vertice(0));
}

TEST(Polygon2D, ContainsPointAHairEachSideOfASlopedEdge)
{
    struct Case
    {
        double x, y;
        bool inside;
    };
    // The edge from (10, 0) to (0, 10) runs through (5, 5); the one from (10, 10) back to
    // (0, 0) through (5, 5) the other way.
    Polygon const falling = polygon({{0, 0}, {10, 0}, {0, 10}});
    for (Case const& c : {Case{4.99, 5, true}, Case{5, 5, true}, Case{5.01, 5, false}})
        EXPECT_EQ(c.inside, falling.containsPoint(GeoPoint2D(c.x, c.y))) << c.x << "," << c.y;
    Polygon const rising = polygon({{0, 0}, {10, 0}, {10, 10}});
    for (Case const& c : {Case{5, 4.99, true}, Case{5, 5.01, false}, Case{4.99, 5, false}})
        EXPECT_EQ(c.inside, rising.containsPoint(GeoPoint2D(c.x, c.y))) << c.x << "," << c.y;
}

TEST(Polygon2D, ContainsAnotherPolygonNeedsEveryVertexNotOnlyTheExtremeOnes)
{
    // A U open at the top; the other polygon's extreme vertices lie in its arms and on its
    // floor, its vertex (5, 6) in the gap between the arms.
    Polygon const u = polygon({{0, 0}, {10, 0}, {10, 10}, {7, 10}, {7, 3}, {3, 3}, {3, 10}, {0, 10}});
    Polygon const spanning = polygon({{1, 1}, {9, 1}, {9, 8}, {5, 6}, {1, 8}});
    EXPECT_FALSE(u.contains(&spanning));
    Polygon const floor = polygon({{1, 1}, {9, 1}, {9, 2}, {5, 2.5}, {1, 2}});
    EXPECT_TRUE(u.contains(&floor));
}

TEST(Polygon2D, SelfIntersectionTakesEveryPairTheSegmentTestAccepts)
{
    // Segment 5 runs 1.5e-10 past the end of segment 1, a 200 long edge: within the segment
    // test's tolerance, so a hit, though their extents do not overlap.
    double const x = 200 + 1.5e-10;
    std::vector<std::pair<double, double>> const ring = {{0, 0},   {200, 0},   {200, 50}, {250, 50}, {x, 1},
                                                         {x, -1},  {250, -50}, {0, -50},  {0, 0}};
    ASSERT_TRUE(GeoSegment2D::absoluteIntersection(GeoSegment2D(GeoPoint2D(0, 0), GeoPoint2D(200, 0)),
                                                   GeoSegment2D(GeoPoint2D(x, 1), GeoPoint2D(x, -1))));
    EXPECT_TRUE(polygon(ring).selfIntersection());
    // The same ring with segment 5 a little further off.
    std::vector<std::pair<double, double>> apart = ring;
    apart[4].first = apart[5].first = 200.001;
    EXPECT_FALSE(polygon(apart).selfIntersection());
}
