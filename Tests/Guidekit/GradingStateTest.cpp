#include "CheckTesting.h"

#include "GradingState.h"

#include <gtest/gtest.h>

using namespace QorSystem;

// A piece outside any document has no grading data: there is no size to grade it into.
TEST(GradingState, APieceWithoutGradingDataPassesAndKeepsTheReport)
{
    Testing::CheckPiece piece;
    piece.point(0, 0);
    piece.point(10, 0);
    ASSERT_EQ(nullptr, piece.group()->getGradingData());
    CGradingState check;
    EXPECT_TRUE(check.isValid(piece.group()));
    EXPECT_TRUE(check.report().isEmpty());
}
