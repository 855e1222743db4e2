/*
 * Compares PointGrid lookups with a plain distance test over the same points. The points live in a
 * VertexList and the grid is given their addresses, so the list must keep its elements in place
 * while it grows. A lookup comes in two forms: nearIndexes gives positions in order of adding,
 * near gives the addresses themselves. The second test covers coordinates that are huge or no
 * number, and the restart of the count after clear.
 */
#include "TIIP/PointGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <list>

using namespace QorSystem;
using namespace QorSystem::Import;

namespace {

Point at(double x, double y)
{
    Point point;
    point.x = x;
    point.y = y;
    return point;
}

} // namespace

// Every point within the tolerance is found, whichever cell it falls in, and none beyond it;
// in the order the points were added.
TEST(PointGrid, FindsExactlyThePointsWithinTheTolerance)
{
    double const tolerance = 0.001;
    double const places[][2] = {{0, 0},          {0.0019999, 0.002}, {0.001, -0.001}, {-5.0005, 7.9999},
                                {1234.5678, -1}, {0.0009, 0.0011},   {2000, 2000},    {-2000.0004, 4000},
                                {0.0091, -0.0091}};
    // The offsets straddle the tolerance on both axes. With 0.00099 and 0.0004 each axis is
    // inside, but the squares sum to about 1.14e-6, above 1e-6, so a square search alone would
    // report too much.
    double const offsets[] = {-0.0011, -0.001, -0.0007, 0.0, 0.0004, 0.00099, 0.00101, 0.0015};
    for (auto const& place : places) {
        SCOPED_TRACE(std::to_string(place[0]) + ", " + std::to_string(place[1]));
        VertexList points;
        PointGrid grid(tolerance);
        for (double dx : offsets)
            for (double dy : offsets) {
                points.push_back(at(place[0] + dx, place[1] + dy));
                grid.add(&points.back());
            }
        Point const centre = at(place[0], place[1]);
        std::vector<std::size_t> expected;
        std::size_t index = 0;
        // The expectation is computed from the stored coordinates, not from the offsets: at an
        // offset of exactly 0.001 the rounding of the sum decides on which side the point lies.
        for (Point const& point : points) {
            double dx = point.x - centre.x;
            double dy = point.y - centre.y;
            if (dx * dx + dy * dy <= tolerance * tolerance)
                expected.push_back(index);
            ++index;
        }
        EXPECT_EQ(expected, grid.nearIndexes(centre));
        std::vector<Point*> found = grid.near(centre);
        // The offsets 0, 0 put a point on the centre itself, so the list is never empty and
        // front() below is valid once the sizes agree.
        ASSERT_EQ(expected.size(), found.size());
        EXPECT_EQ(&*std::next(points.begin(), long(expected.front())), found.front());
    }
}

TEST(PointGrid, FarAndInvalidPlacesAndClear)
{
    // Divided by 0.001, even 1e20 gives 1e23, more than a 64-bit integer holds, so cell numbers
    // cannot simply be cast.
    VertexList points = {at(1e300, 1e300), at(std::numeric_limits<double>::quiet_NaN(), 0),
                               at(-std::numeric_limits<double>::infinity(), 0), at(1e20, 1e20)};
    PointGrid grid(0.001);
    for (Point& point : points)
        grid.add(&point);
    EXPECT_EQ(std::vector<std::size_t>({0}), grid.nearIndexes(at(1e300, 1e300)));
    // Each comparison with NaN is false, so the NaN point is not even near itself.
    EXPECT_TRUE(grid.nearIndexes(at(std::numeric_limits<double>::quiet_NaN(), 0)).empty());
    EXPECT_EQ(std::vector<std::size_t>({3}), grid.nearIndexes(at(1e20, 1e20)));
    grid.clear();
    EXPECT_TRUE(grid.near(at(1e20, 1e20)).empty());
    // After clear the places count from 0 again.
    grid.add(&points.back());
    EXPECT_EQ(std::vector<std::size_t>({0}), grid.nearIndexes(at(1e20, 1e20)));
}
