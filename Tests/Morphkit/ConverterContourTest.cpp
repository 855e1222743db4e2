/*
 * Checks how loose polylines are put together into longer ones and into contours. Chaining with
 * sortPolyline follows one direction, from the end of the chain to the start of another polyline,
 * bridges small gaps and takes the used polylines out of the map. G_ConnectLine works in place,
 * also turns polylines round, and asks for ends at the same position. The contour list is built
 * from such chains, one contour for each. Small helpers for closure, enclosing rectangle and
 * iterator steps are tried at their limits.
 */
#include "ConverterTesting.h"

#include <Shapebase/GradingNest.h>

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace QorSystem::Converter;
using Testing::at;
using Testing::polyline;
using Testing::shape;

namespace {

TEST(ConverterChaining, JoinsEndToStartFromTheFirstPolyline)
{
    Testing::Maths maths;
    PolylineMap empty;
    EXPECT_TRUE(maths.sortPolyline(empty).empty());

    // The chain starts at the smallest key and passes over key 2 to reach key 3, whose start meets
    // its end. Key 2 is left in the map, so that a further call can start a new chain from it.
    PolylineMap lines{{1, polyline({at(0, 0), at(1, 0)})}, {2, polyline({at(5, 5), at(6, 5)})},
                      {3, polyline({at(1, 0), at(2, 0)})}};
    std::vector<Polyline> chain = maths.sortPolyline(lines);
    ASSERT_EQ(1u, chain.size());
    EXPECT_EQ("0,0 1,0 2,0", shape(chain.front().vertices));
    EXPECT_EQ("2: 5,5 6,5", shape(lines));
}

TEST(ConverterChaining, CandidatesByDistanceDirectionAndKey)
{
    // The square of the distance is compared with 0.001: 0.02 gives 0.0004 and joins, 0.04 gives
    // 0.0016 and does not. When a gap is bridged, both vertices are kept, so 1,0 is followed by
    // 1.02,0.
    struct Case
    {
        char const* name;
        Polyline candidate;
        char const* chain;
    } const cases[] = {
        {"0.02 away joins with its first vertex", polyline({at(1.02, 0), at(2, 0)}), "0,0 1,0 1.02,0 2,0"},
        {"0.04 away does not join", polyline({at(1.04, 0), at(2, 0)}), "0,0 1,0"},
        // A hair either side of the squared limit 0.001 (a distance of 0.031623).
        {"0.0316 away joins", polyline({at(1.0316, 0), at(2, 0)}), "0,0 1,0 1.0316,0 2,0"},
        {"0.0317 away does not join", polyline({at(1, 0.0317), at(2, 0)}), "0,0 1,0"},
        {"reversed does not join", polyline({at(2, 0), at(1, 0)}), "0,0 1,0"},
    };
    for (Case const& c : cases) {
        Testing::Maths maths;
        PolylineMap lines{{1, polyline({at(0, 0), at(1, 0)})}, {2, c.candidate}};
        EXPECT_EQ(c.chain, shape(maths.sortPolyline(lines).front().vertices)) << c.name;
    }

    Testing::Maths maths;
    PolylineMap lines{{1, polyline({at(0, 0), at(1, 0)})},
                      {5, polyline({at(1, 0), at(1, 1)})},
                      {3, polyline({at(1, 0), at(2, 0)})}};
    EXPECT_EQ("0,0 1,0 2,0", shape(maths.sortPolyline(lines).front().vertices)) << "the smallest key wins";
}

TEST(ConverterChaining, FollowsTheChainWhateverTheKeysOrder)
{
    // Segment i runs from (i, 0) to (i + 1, 0) and is filed under a scrambled key; segment 0
    // has the smallest. A second segment from (100.03, 5) under a larger key than the one
    // from (100, 0) must lose to it, one from (50.03, 0) under a smaller key must win.
    PolylineMap lines;
    int const count = 400;
    // 7919 and 400 have no common factor, so the products modulo 400 take each value from 0 to 399
    // once and no segment overwrites another. The keys are the even numbers from 1000 to 1798,
    // which leaves the odd ones free.
    for (int i = 0; i < count; ++i)
        lines[1000 + 2 * ((i * 7919) % count)] = polyline({at(i, 0), at(i + 1, 0)});
    lines[100000] = polyline({at(100.03, 0), at(100.03, 5)});
    // 50 * 7919 modulo 400 is 350, so segment 50 has key 1700 and its rival gets the free key
    // 1699. The smaller key wins although its start is 0.03 away and that of segment 50 meets the
    // chain exactly.
    int const fiftieth = 1000 + 2 * ((50 * 7919) % count);
    lines[fiftieth - 1] = polyline({at(50.03, 0), at(50.03, 7)});
    Testing::Maths maths;
    VertexList chain = maths.sortPolyline(lines).front().vertices;
    std::vector<Point> points(chain.begin(), chain.end());
    // Segments 0 to 49 give the 51 points from x = 0 to 50, and the rival adds its two. Nothing
    // starts at (50.03, 7), so the chain ends there.
    ASSERT_EQ(53u, points.size());
    EXPECT_EQ(50.0, points[50].x);
    EXPECT_EQ(50.03, points[51].x);
    EXPECT_EQ(7.0, points[52].y);
    // What stays behind is the 350 segments from number 50 on and the polyline at 100.03.
    EXPECT_EQ(std::size_t(count - 50 + 1), lines.size());
}

TEST(ConverterChaining, AJoiningCurvePointOrNotchReplacesTheChainsEnd)
{
    for (int type : {0, 1, 2, 3}) {
        Testing::Maths maths;
        Point joining = at(1, 0, type);
        // Unset angles are 720, so 45 tells which of the two vertices at (1, 0) survived, even
        // where their types are equal.
        joining.notchAngle = 45.0;
        PolylineMap lines{{1, polyline({at(0, 0), at(1, 0, Point::TurnPoint)})}, {2, polyline({joining, at(2, 0)})}};
        VertexList chain = maths.sortPolyline(lines).front().vertices;
        ASSERT_EQ(3u, chain.size());
        Point const& end = *std::next(chain.begin());
        bool const taken = type == Point::CurvePoint || type == Point::Notch;
        EXPECT_EQ(taken ? type : int(Point::TurnPoint), end.type) << type;
        EXPECT_EQ(taken ? 45.0 : 720.0, end.notchAngle) << type;
    }
}

TEST(ConverterChaining, OneContourPerChainInKeyOrder)
{
    Testing::Maths maths;
    GradingNest nest;
    EXPECT_TRUE(maths.convertToContourList(PolylineMap(), PolylineMap(), nest, false).empty());

    // The end (1, 0) and the start (3, 0) are 2 apart, far beyond the chaining limit, so two
    // chains arise.
    PolylineMap lines{{1, polyline({at(0, 0), at(1, 0)})}, {2, polyline({at(3, 0), at(4, 0)})}};
    std::list<QorContourPtr> contours = maths.convertToContourList(PolylineMap(), lines, nest, false);
    ASSERT_EQ(2u, contours.size());
    EXPECT_EQ("0,0 1,0", Testing::shapeOf(contours.front()->points()));
    EXPECT_EQ("3,0 4,0", Testing::shapeOf(contours.back()->points()));
    EXPECT_EQ(2u, lines.size()) << "the caller's map is not changed";
}

// The back end adjusts the end types of internal lines only; sewing lines keep theirs.
TEST(ConverterChaining, OnlyInternalLinesHaveTheirEndTypesAdjusted)
{
    Testing::Maths maths;
    PolylineMap const lines{{1, polyline({at(0, 0), at(5, 1, Point::CurvePoint), at(10, 0, Point::CurvePoint)})}};
    std::vector<Polyline> adjusted{lines.at(1)};
    Import::changeLineEndPointType(adjusted);
    // If the adjustment left this end as it was, both passes of the loop below would expect the
    // same types and could not tell sewing from internal lines.
    ASSERT_NE(Point::CurvePoint, adjusted.front().vertices.back().type) << "the fixture shows the adjustment";

    for (bool sewing : {false, true}) {
        std::vector<std::vector<Polyline>> groups = maths.contourChains(lines, sewing);
        ASSERT_EQ(1u, groups.size());
        ASSERT_EQ(1u, groups.front().size());
        VertexList const& ends = groups.front().front().vertices;
        Polyline const& expected = sewing ? lines.at(1) : adjusted.front();
        EXPECT_EQ(expected.vertices.front().type, ends.front().type) << sewing;
        EXPECT_EQ(expected.vertices.back().type, ends.back().type) << sewing;
    }
}

TEST(ConverterConnect, JoinsCoincidingEndsIntoTheSmallerKey)
{
    // In the second case polyline 1 first looks at 2, which it does not meet, and then takes in 3.
    // Its end is now (2, 0), where 2 starts, but it does not go back to 2. So the result depends
    // on the order of the keys, and a faster search has to keep to it.
    struct Case
    {
        char const* name;
        PolylineMap lines;
        char const* joined;
    } const cases[] = {
        {"start meets the other's end", {{1, polyline({at(1, 0), at(2, 0)})}, {2, polyline({at(0, 0), at(1, 0)})}},
         "1: 0,0 1,0 2,0"},
        {"a polyline passed before a join stays",
         {{1, polyline({at(0, 0), at(1, 0)})}, {2, polyline({at(2, 0), at(3, 0)})}, {3, polyline({at(1, 0), at(2, 0)})}},
         "1: 0,0 1,0 2,0; 2: 2,0 3,0"},
        {"ends meet, the other reversed", {{1, polyline({at(0, 0), at(1, 0)})}, {2, polyline({at(2, 0), at(1, 0)})}},
         "1: 0,0 1,0 2,0"},
        {"starts meet", {{1, polyline({at(1, 0), at(2, 0)})}, {2, polyline({at(1, 0), at(0, 0)})}},
         "1: 0,0 1,0 2,0"},
        {"one polyline", {{4, polyline({at(1, 0), at(2, 0)})}}, "4: 1,0 2,0"},
        {"each polyline joins the later ones it meets",
         {{1, polyline({at(0, 0), at(1, 0)})}, {2, polyline({at(5, 0), at(6, 0)})}, {3, polyline({at(1, 0), at(2, 0)})},
          {4, polyline({at(6, 0), at(7, 0)})}},
         "1: 0,0 1,0 2,0; 2: 5,0 6,0 7,0"},
    };
    for (Case const& c : cases) {
        // The lines are joined in place, so each case works on a copy.
        PolylineMap lines = c.lines;
        G_ConnectLine(lines);
        EXPECT_EQ(c.joined, shape(lines)) << c.name;
    }

    // A long chain of segments, every other one drawn backwards.
    PolylineMap chain;
    int const count = 2000;
    // Odd segments run from i + 1 back to i, so every second join has to reverse a polyline. The
    // whole chain gathers under key 0, and 2000 segments sharing their ends leave 2001 vertices.
    for (int i = 0; i < count; ++i)
        chain[i] = i % 2 ? polyline({at(i + 1, 0), at(i, 0)}) : polyline({at(i, 0), at(i + 1, 0)});
    G_ConnectLine(chain);
    ASSERT_EQ(1u, chain.size());
    EXPECT_EQ(std::size_t(count + 1), chain.at(0).vertices.size());
    EXPECT_EQ(double(count), chain.at(0).vertices.back().x);

    // Polyline 1 starts where 2 ends, so 2 comes first in the joined line and passes on its
    // number, while the key stays the smaller one.
    PolylineMap lines{{1, polyline({at(1, 0), at(2, 0)}, 7)}, {2, polyline({at(0, 0), at(1, 0)}, 8)}};
    G_ConnectLine(lines);
    EXPECT_EQ(8, lines.at(1).number) << "the attributes of the former polyline 2";
}

// Ends 2e-13 apart coincide (isSamePos, 1e-12) also when 0 lies between them, in x or in y,
// whichever end is the lower.
TEST(ConverterConnect, EndsThatCoincideAcrossZeroJoin)
{
    double const e = 1e-13;
    struct Case
    {
        char const* name;
        Point end, start;
    } const cases[] = {
        {"x rising", at(-e, 3), at(e, 3)},
        {"x falling", at(e, 3), at(-e, 3)},
        {"y rising", at(3, -e), at(3, e)},
        {"y falling", at(3, e), at(3, -e)},
    };
    for (Case const& c : cases) {
        // The outer ends lie far from everything else, so the inner ends are the one place where
        // the two can meet.
        PolylineMap lines{{1, polyline({at(-5, -5), c.end})}, {2, polyline({c.start, at(5, 5)})}};
        G_ConnectLine(lines);
        ASSERT_EQ(1u, lines.size()) << c.name;
        EXPECT_EQ(3u, lines.at(1).vertices.size()) << c.name;
    }
}

// The same position within 1e-12, a hair either side: ends 0.9e-12 apart are joined into one
// vertex, 1.1e-12 apart are not joined (G_ConnectLine) or bridged with both kept (chaining).
TEST(ConverterConnect, TheSamePositionWithin1e12)
{
    for (double gap : {0.9e-12, 1.1e-12}) {
        SCOPED_TRACE(gap);
        bool const same = gap < 1e-12;
        PolylineMap lines{{1, polyline({at(-5, -5), at(0, 0)})}, {2, polyline({at(gap, 0), at(5, 5)})}};
        G_ConnectLine(lines);
        EXPECT_EQ(same ? 1u : 2u, lines.size());

        Testing::Maths maths;
        // A gap of 1.1e-12 is too wide for one shared vertex but far below the chaining distance.
        // So the polylines are still chained, with 4 vertices in place of 3, and the map is
        // emptied in both cases.
        PolylineMap chained{{1, polyline({at(-5, -5), at(0, 0)})}, {2, polyline({at(gap, 0), at(5, 5)})}};
        EXPECT_EQ(same ? 3u : 4u, maths.sortPolyline(chained).front().vertices.size());
        EXPECT_TRUE(chained.empty());
    }
}

TEST(ConverterContourHelpers, ClosureRectangleAndStepping)
{
    Testing::Maths maths;
    // Two vertices do not make a closed polyline, even at the same position. With three, the first
    // and last have to be less than 0.1 apart.
    EXPECT_FALSE(maths.isPolylineClosed(polyline({at(0, 0), at(0, 0)})));
    EXPECT_TRUE(maths.isPolylineClosed(polyline({at(0, 0), at(1, 0), at(0.05, 0)})));
    EXPECT_FALSE(maths.isPolylineClosed(polyline({at(0, 0), at(1, 0), at(0.2, 0)})));
    // 0.06² + 0.08² is exactly 0.01 in doubles: not below the limit.
    EXPECT_FALSE(maths.isPolylineClosed(polyline({at(0, 0), at(1, 0), at(0.06, 0.08)})));

    // Four different values, so that an empty list can be seen to leave them alone.
    double minX = -1, minY = -2, maxX = -3, maxY = -4;
    EXPECT_FALSE(G_GetEnclosingRectangle(VertexList(), minX, minY, maxX, maxY));
    EXPECT_EQ(-1, minX);
    EXPECT_EQ(-4, maxY);
    // The old minima -1 and -2 are lower than the vertex (2, 3) and still give way to it: the
    // rectangle is computed afresh and not widened from the values passed in.
    EXPECT_TRUE(G_GetEnclosingRectangle(VertexList{at(2, 3)}, minX, minY, maxX, maxY));
    EXPECT_EQ(2, minX);
    EXPECT_EQ(3, minY);
    EXPECT_EQ(2, maxX);
    EXPECT_EQ(3, maxY);
    EXPECT_TRUE(G_GetEnclosingRectangle(VertexList{at(2, 3), at(-1, 5), at(4, -2)}, minX, minY, maxX, maxY));
    EXPECT_EQ(-1, minX);
    EXPECT_EQ(-2, minY);
    EXPECT_EQ(4, maxX);
    EXPECT_EQ(5, maxY);

    PolylineMap lines{{1, Polyline()}, {2, Polyline()}, {3, Polyline()}};
    // Steps beyond either side stop at end() or begin(), where plain stepping would be undefined.
    EXPECT_EQ(lines.end(), moveIterator(lines, lines.begin(), 5));
    EXPECT_EQ(3, moveIterator(lines, lines.begin(), 2)->first);
    EXPECT_EQ(lines.begin(), moveIterator(lines, std::next(lines.begin()), -4));
    EXPECT_EQ(2, moveIterator(lines, std::next(lines.begin()), 0)->first);
    EXPECT_EQ(2, moveIterator(lines, std::prev(lines.end()), -1)->first);
    EXPECT_EQ(2, moveIterator(lines, lines.begin(), 1)->first);
}

} // namespace
