/*
 * Runs checkOverlapPoint on small pieces and compares the pairs it finds, reduced to point
 * numbers, with an expected list. The table gives each case a fresh CheckPiece, whose points are
 * numbered from 1 in the order they are added, and asks with a tolerance of 0.02. The second test
 * covers arguments that can find nothing, and a tolerance of 0.
 */
#include "CheckTesting.h"
#include "PointState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace QorSystem;

namespace {
typedef std::vector<std::pair<int, int>> NumberPairs;

// Keeps the order of the pairs and of the two points in each, so a comparison of the result also
// checks both orders.
NumberPairs numbersOf(QList<CAssistantState::PointPair> const& pairs)
{
    NumberPairs numbers;
    for (CAssistantState::PointPair const& pair : pairs)
        numbers.push_back(std::make_pair(pair.first->number(), pair.second->number()));
    return numbers;
}
} // namespace

TEST(CheckOverlapPoint, PairsPointsWithinTheToleranceInChainOrder)
{
    struct Case
    {
        char const* name;
        std::vector<std::pair<double, double>> points;
        NumberPairs pairs;
    };
    // In the first case points 2 and 3 both pair with 1 but not with each other: they are 0.02
    // apart in x and 0.005 in y, about 0.0206. The points at 0.039 and 0.041 lie on two sides of
    // 0.04, yet only about 0.003 apart.
    Case const cases[] = {
        {"two runs: the first point with two others, then another pair",
         {{1, 1}, {1.01, 1}, {0.99, 1.005}, {5, 5}, {5, 5.01}, {9, 9}},
         {{1, 2}, {1, 3}, {4, 5}}},
        {"three points on one place pair each with each", {{2, 2}, {2, 2}, {2, 2}}, {{1, 2}, {1, 3}, {2, 3}}},
        {"the later point in the chain is the second", {{5, 5}, {0, 0}, {5, 5}}, {{1, 3}}},
        {"at the tolerance", {{0, 0}, {0, 0.02}}, {{1, 2}}},
        {"just beyond the tolerance", {{0, 0}, {0, 0.0201}}, NumberPairs()},
        {"either side of a multiple of the tolerance", {{0.039, 0.059}, {0.041, 0.061}}, {{1, 2}}},
        {"diagonal neighbours", {{-0.001, -0.001}, {0.01, 0.01}}, {{1, 2}}},
        {"far apart on one vertical", {{3, 0}, {3, 10}, {3, 20}}, NumberPairs()},
        {"a point that is not a number pairs with nothing", {{NAN, 0}, {NAN, 0}, {1, 1}}, NumberPairs()},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Testing::CheckPiece piece;
        for (std::pair<double, double> const& p : c.points)
            piece.point(p.first, p.second);
        CPointState check;
        EXPECT_EQ(c.pairs, numbersOf(check.checkOverlapPoint(piece.group(), 0.02)));
    }
}

TEST(CheckOverlapPoint, NoPieceOrNoToleranceGivesNoPairs)
{
    // Both points share one place, so an empty answer below comes from the argument and not from
    // the piece.
    Testing::CheckPiece piece;
    piece.point(0, 0);
    piece.point(0, 0);
    CPointState check;
    EXPECT_TRUE(check.checkOverlapPoint(nullptr, 0.02).isEmpty());
    EXPECT_TRUE(check.checkOverlapPoint(piece.group(), -1.0).isEmpty());
    EXPECT_TRUE(check.checkOverlapPoint(piece.group(), NAN).isEmpty());
    // A tolerance of 0 still finds points on the very same place.
    EXPECT_EQ(NumberPairs({{1, 2}}), numbersOf(check.checkOverlapPoint(piece.group(), 0.0)));
}
