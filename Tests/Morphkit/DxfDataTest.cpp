// The AAMA DXF drawing model: names, size sets, rules, grading and extents.
#include "DxfTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace QorSystem;
using QorSystem::Testing::Drawing;

TEST(DxfModel, PieceNamesAreMadeUniqueWithoutRegardToCase)
{
    Drawing d;
    EXPECT_EQ(d.piece("FRONT"), 0);
    EXPECT_EQ(d.piece("front_1"), 1);
    // "Front" clashes with "FRONT", and the suffix _1 is already taken by "front_1" once case is
    // ignored, so the next free name is "Front_2". The caller's own spelling is kept in front of
    // the suffix.
    EXPECT_EQ(d.piece("Front"), 2);
    char* name = nullptr;
    ASSERT_EQ(DXFGetPieceAttributes(d.h, 2, &name, nullptr, nullptr, nullptr), kDxfOk);
    EXPECT_STREQ(name, "Front_2");
}

// The second name is 255 letters plus "_1", 257 characters in all, so a fixed buffer of 256 would
// cut off the suffix that makes it unique.
TEST(DxfModel, LongPieceNamesAreKeptWhole)
{
    Drawing d;
    std::string const longName(255, 'A');
    d.piece(longName.c_str());
    d.piece(longName.c_str());
    char* name = nullptr;
    DXFGetPieceAttributes(d.h, 1, &name, nullptr, nullptr, nullptr);
    EXPECT_EQ(std::string(name), longName + "_1");
}

TEST(DxfModel, NewPieceDefaultsAndTexts)
{
    Drawing d;
    // A null name is accepted and reads back as an empty string, not as a null pointer.
    int piece = d.piece(nullptr);
    char *name = nullptr, *fabric = nullptr, *description = nullptr, *category = nullptr;
    int q1 = -1, q2 = -1, fx = -1, fy = -1, fxy = -1;
    DXFGetPieceAttributes(d.h, piece, &name, &q1, &q2, &fabric);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(q1, 1);
    EXPECT_EQ(q2, 0);
    EXPECT_STREQ(fabric, "");
    EXPECT_EQ(DXFSetPieceAttributesEx(d.h, piece, "Desc", nullptr, 2, 2, 1, 0, 1, "Denim"), kDxfOk);
    DXFGetPieceAttributesEx(d.h, piece, &description, &category, &q1, &q2, &fx, &fy, &fxy, &fabric);
    EXPECT_STREQ(description, "Desc");
    EXPECT_STREQ(category, "");
    EXPECT_STREQ(fabric, "Denim");
    // Several values are folded into one number so that a single check covers them: 2 * 100 + 2 *
    // 10 + 1 = 221, and below 0 * 10 + 1 = 1. A swapped flag changes the result.
    EXPECT_EQ(q1 * 100 + q2 * 10 + fx, 221);
    EXPECT_EQ(fy * 10 + fxy, 1);
    EXPECT_EQ(dxf_get_piece(static_cast<dxf_file*>(d.h), piece)->annotation, 0x3FE0);
}

TEST(DxfModel, BadHandlesAndIndicesAnswerTwo)
{
    Drawing d;
    // One set of two sizes makes 0 and 1 the valid size indices, and 0 the valid set index, for
    // all the limits tested below.
    d.sizes({{"S", "M"}});
    int piece = d.piece("P");
    int count = 0;
    EXPECT_EQ(DXFGetNumPieces(nullptr, &count), kDxfBadIndex);
    EXPECT_EQ(DXFGetNumElements(d.h, 1, &count), kDxfBadIndex);
    EXPECT_EQ(DXFGetNumElements(d.h, -1, &count), kDxfBadIndex);
    // The piece exists but has no element yet, so element 0 is already out of range. The same
    // holds for rule 0 two lines further down.
    EXPECT_EQ(DXFGetNumPoints(d.h, piece, 0, &count), kDxfBadIndex);
    EXPECT_EQ(DXFSetBaseSize(d.h, 0, 2), kDxfBadIndex);
    EXPECT_EQ(DXFSetDelta(d.h, 0, 0, 0, 1, 1), kDxfBadIndex);
    // Offsets: the last size of the set and no further; a point without a rule has (0, 0).
    int rule = d.rule({{{1, 2}, {3, 4}}});
    int element = d.element(piece, 1, 0);
    d.point(piece, element, 0, 0, rule);
    d.point(piece, element, 5, 0, -1);
    // NaN equals nothing, itself included, so an output that the call leaves unwritten fails the
    // comparison.
    double dx = NAN, dy = NAN;
    EXPECT_EQ(DXFGetDelta(d.h, piece, element, 0, 0, 1, &dx, &dy), kDxfOk);
    EXPECT_EQ(std::make_pair(3.0, 4.0), std::make_pair(dx, dy));
    EXPECT_EQ(DXFGetDelta(d.h, piece, element, 0, 0, 2, &dx, &dy), kDxfBadIndex);
    EXPECT_EQ(DXFGetDelta(d.h, piece, element, 0, 1, 0, &dx, &dy), kDxfBadIndex);
    EXPECT_EQ(DXFGetDelta(d.h, piece, element, 1, 0, 1, &dx, &dy), kDxfOk);
    EXPECT_EQ(std::make_pair(0.0, 0.0), std::make_pair(dx, dy));
    // The first and the last size of a set can be made base or active; no further.
    for (auto set : {DXFSetBaseSize, DXFSetActiveSize}) {
        EXPECT_EQ(set(d.h, 0, 0), kDxfOk);
        EXPECT_EQ(set(d.h, 0, 1), kDxfOk);
        EXPECT_EQ(set(d.h, 0, 2), kDxfBadIndex);
        EXPECT_EQ(set(d.h, 0, -1), kDxfBadIndex);
    }
    // A rule's last set and last size take a pair; one past either, or before the first, does not.
    EXPECT_EQ(DXFSetDelta(d.h, rule, 0, 1, 5, 6), kDxfOk);
    // The point refers to its rule by number, so an offset changed after the point was added shows
    // up in the point's grading at once.
    DXFGetDelta(d.h, piece, element, 0, 0, 1, &dx, &dy);
    EXPECT_EQ(std::make_pair(5.0, 6.0), std::make_pair(dx, dy));
    EXPECT_EQ(DXFSetDelta(d.h, rule, 0, 2, 5, 6), kDxfBadIndex);
    EXPECT_EQ(DXFSetDelta(d.h, rule, 0, -1, 5, 6), kDxfBadIndex);
    EXPECT_EQ(DXFSetDelta(d.h, rule, 1, 0, 5, 6), kDxfBadIndex);
    EXPECT_EQ(DXFSetDelta(d.h, rule, -1, 0, 5, 6), kDxfBadIndex);
    EXPECT_EQ(DXFSetDelta(d.h, rule + 1, 0, 0, 5, 6), kDxfBadIndex);
    EXPECT_EQ(DXFSetDelta(d.h, -1, 0, 0, 5, 6), kDxfBadIndex);
    // Releasing a handle that is already null counts as success, unlike the other calls on a null
    // handle tested above.
    void* none = nullptr;
    EXPECT_EQ(DXFReleaseFile(&none), kDxfOk);
}

// A rule takes its number of dimensions from the size sets present when it is created. With no set
// it has none, which is still a valid rule.
TEST(DxfModel, ARuleHasOneDimensionPerSizeSet)
{
    for (int sets : {0, 1, 2}) {
        SCOPED_TRACE(sets);
        Drawing d;
        if (sets == 1)
            d.sizes({{"S", "M"}});
        if (sets == 2)
            d.sizes({{"S", "M"}, {"A", "B", "C"}});
        int number = -1;
        ASSERT_EQ(DXFCreateGradeRule(d.h, &number), kDxfOk);
        EXPECT_EQ(sets, dxf_get_rule(d.file(), number)->num_dims);
    }
}

// Trimming works on the end of the name alone: "M   " becomes "M", a name of blanks becomes empty
// but still holds its place in the set, and " L" keeps its leading blank.
TEST(DxfModel, SizeNamesLoseTrailingBlanks)
{
    Drawing d;
    d.sizes({{"M   ", "   ", " L"}});
    char* name = nullptr;
    DXFGetSizeName(d.h, 0, 0, &name);
    EXPECT_STREQ(name, "M");
    DXFGetSizeName(d.h, 0, 1, &name);
    EXPECT_STREQ(name, "");
    DXFGetSizeName(d.h, 0, 2, &name);
    EXPECT_STREQ(name, " L");
    EXPECT_EQ(DXFGetSizeName(d.h, 0, 3, &name), kDxfBadIndex) << "one past the last size";
    EXPECT_EQ(DXFGetSizeName(d.h, 0, -1, &name), kDxfBadIndex);
}

// Either one is enough to fix the sets: the first drawing has a piece and no rule, the second a
// rule and no piece. Rules hold one offset per size, so their shape depends on the sets staying as
// they are.
TEST(DxfModel, SizeSetsAreFixedOncePiecesOrRulesExist)
{
    Drawing withPiece;
    withPiece.sizes({{"S"}});
    withPiece.piece("P");
    EXPECT_EQ(DXFAddSize(withPiece.h, 0, "M"), kDxfSizesFixed);
    int set = -1;
    EXPECT_EQ(DXFAddSizeSet(withPiece.h, &set), kDxfSizesFixed);
    int count = 0;
    // The refused calls must also leave nothing behind, so both counts are still 1.
    DXFGetSizesNum(withPiece.h, 0, &count);
    EXPECT_EQ(count, 1);
    DXFGetSizeSetsNum(withPiece.h, &count);
    EXPECT_EQ(count, 1);

    Drawing withRule;
    withRule.sizes({{"S"}});
    withRule.rule({{{1, 1}}});
    EXPECT_EQ(DXFAddSize(withRule.h, 0, "M"), kDxfSizesFixed);
}

TEST(DxfModel, TwinRulesAreMergedAndTheNumberReused)
{
    Drawing d;
    d.sizes({{"S", "M"}, {"R", "T"}});
    int a = d.rule({{{0, 0}, {1, 2}}, {{3, 4}, {5, 6}}});
    // The twin is first created as rule 1, then found equal to rule 0 and dropped. That frees
    // number 1, which the next rule takes although it differs in just one value, 7 instead of 6.
    int b = d.rule({{{0, 0}, {1, 2}}, {{3, 4}, {5, 6}}});
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 0);
    int c = d.rule({{{0, 0}, {1, 2}}, {{3, 4}, {5, 7}}});
    EXPECT_EQ(c, 1);
    int next = -1;
    DXFCreateGradeRule(d.h, &next);
    EXPECT_EQ(next, 2);
    EXPECT_EQ(d.ruleCount(), 3);
    // A fresh zero rule is its own; a second zero rule merges into it.
    int merged = -1;
    DXFFixupGradeRule(d.h, next, &merged);
    EXPECT_EQ(merged, 2);
    // The new zero rule gets number 3 and merges into rule 2, so the count goes back to 3.
    int again = -1;
    DXFCreateGradeRule(d.h, &again);
    EXPECT_EQ(again, 3);
    DXFFixupGradeRule(d.h, again, &merged);
    EXPECT_EQ(merged, 2);
    EXPECT_EQ(d.ruleCount(), 3);
    EXPECT_EQ(DXFFixupGradeRule(d.h, 7, &merged), kDxfBadIndex);
}

// The search for a twin has to leave out the rule being merged. Otherwise the rule would match
// itself and be removed while points still use its number.
TEST(DxfModel, ARuleMergedAgainIsNoTwinOfItself)
{
    Drawing d;
    d.sizes({{"S", "M"}});
    int rule = d.rule({{{1, 2}, {0, 0}}});
    int merged = -1;
    ASSERT_EQ(DXFFixupGradeRule(d.h, rule, &merged), kDxfOk);
    EXPECT_EQ(rule, merged);
    EXPECT_EQ(1, d.ruleCount());
    EXPECT_EQ(rule, d.rule({{{1, 2}, {0, 0}}})) << "still there to merge into";
}

// Merging has to compare the offsets as they stand at that moment. A lookup built when a rule was
// merged would miss later changes and rules that were filled but not merged.
TEST(DxfModel, TwinsAreFoundByTheirOffsetsOfNow)
{
    Drawing d;
    d.sizes({{"S", "M"}});
    int changed = d.rule({{{1, 1}, {0, 0}}});
    DXFSetDelta(d.h, changed, 0, 0, 2, 2); // after its merge
    // Rule 0 was merged as (1, 1) and now holds (2, 2), so a new (2, 2) joins it, while a new (1,
    // 1) finds no match and becomes rule 1.
    EXPECT_EQ(d.rule({{{2, 2}, {0, 0}}}), changed);
    EXPECT_EQ(d.rule({{{1, 1}, {0, 0}}}), 1) << "the old offsets are no twin any more";
    int unmerged = -1;
    DXFCreateGradeRule(d.h, &unmerged); // filled, never merged
    DXFSetDelta(d.h, unmerged, 0, 0, 5, 5);
    EXPECT_EQ(d.rule({{{5, 5}, {0, 0}}}), unmerged);
    // The two zeros differ in their sign bit, so comparing or hashing raw bytes would keep them
    // apart. The first becomes rule 3 and the second must join it.
    EXPECT_EQ(d.rule({{{-0.0, 0}, {0, 0}}}), 3) << "a zero rule of its own";
    EXPECT_EQ(d.rule({{{0.0, 0}, {0, 0}}}), 3) << "0.0 and -0.0 are equal";
    EXPECT_EQ(d.ruleCount(), 4);
}

// Each neighbour's weight is the other's share of the total distance. At distances 1 and 3 the
// near one gets 3/4 and the far one 1/4, so dx = -3 + 3 = 0 and dy = 6 - 1 = 5.
TEST(DxfModel, MarkedPointIsGradedFromItsNeighboursByDistance)
{
    Drawing d;
    d.sizes({{"S", "M"}});
    int near = d.rule({{{-4, 8}, {0, 0}}});
    int far = d.rule({{{12, -4}, {0, 0}}});
    int piece = d.piece("P");
    int element = d.element(piece, 1, 0);
    d.point(piece, element, 0, 0, near);   // distance 1 from the marked point
    d.point(piece, element, 1, 0, -1);     // marked
    d.point(piece, element, 4, 0, far);    // distance 3
    DXFMarkPointForGrading(d.h, piece, element, 1);
    ASSERT_EQ(DXFFixupGrading(d.h, piece, element), kDxfOk);
    double dx = 0, dy = 0;
    DXFGetDelta(d.h, piece, element, 1, 0, 0, &dx, &dy);
    EXPECT_DOUBLE_EQ(dx, 0.75 * -4 + 0.25 * 12);
    EXPECT_DOUBLE_EQ(dy, 0.75 * 8 + 0.25 * -4);
    // The mark is cleared once the point is graded, so a further fix-up does not treat it as open.
    EXPECT_EQ(dxf_get_point(dxf_get_element(dxf_get_piece(d.file(), piece), element), 1)->grading_mark, 0);
}

// At distance 0 from a neighbour the marked point takes that neighbour's pair, the one
// before it first.
TEST(DxfModel, AMarkedPointOnANeighbourTakesThatNeighboursPair)
{
    // The marked point sits at x = 0, and beforeX and nextX place its neighbours. When both are 0
    // the total distance is 0 too, so weighting by distance would divide zero by zero.
    struct Case
    {
        char const* name;
        double beforeX, nextX;
        double dx, dy;
    } const cases[] = {
        {"on the one before", 0, 4, -4, 8},
        {"on the next", -4, 0, 12, -4},
        {"on both", 0, 0, -4, 8},
    };
    for (Case const& c : cases) {
        Drawing d;
        d.sizes({{"S", "M"}});
        int before = d.rule({{{-4, 8}, {0, 0}}});
        int next = d.rule({{{12, -4}, {0, 0}}});
        int piece = d.piece("P");
        int element = d.element(piece, 1, 0);
        d.point(piece, element, c.beforeX, 0, before);
        d.point(piece, element, 0, 0, -1);
        d.point(piece, element, c.nextX, 0, next);
        DXFMarkPointForGrading(d.h, piece, element, 1);
        ASSERT_EQ(DXFFixupGrading(d.h, piece, element), kDxfOk) << c.name;
        double dx = 0, dy = 0;
        DXFGetDelta(d.h, piece, element, 1, 0, 0, &dx, &dy);
        EXPECT_DOUBLE_EQ(c.dx, dx) << c.name;
        EXPECT_DOUBLE_EQ(c.dy, dy) << c.name;
    }
}

// With all three points marked, no neighbour has settled grading to work from. The points keep
// their rule, the marks are still cleared and no new rule is added.
TEST(DxfModel, MarkedPointAmongMarkedNeighboursKeepsItsRule)
{
    Drawing d;
    d.sizes({{"S", "M"}});
    int rule = d.rule({{{2, 3}, {0, 0}}});
    int piece = d.piece("P");
    int element = d.element(piece, 1, 0);
    for (int i = 0; i < 3; ++i) {
        d.point(piece, element, i, 0, rule);
        DXFMarkPointForGrading(d.h, piece, element, i);
    }
    DXFFixupGrading(d.h, piece, element);
    tag_dxf_element* e = dxf_get_element(dxf_get_piece(d.file(), piece), element);
    for (tag_dxf_point* p = e->points; p; p = p->next) {
        EXPECT_EQ(p->rule, rule);
        EXPECT_EQ(p->grading_mark, 0);
    }
    EXPECT_EQ(d.ruleCount(), 1);
}

// The extremes of the sets add up because a garment size picks one size from each. The least x is
// 100 - 1 - 10 = 89 and the greatest 100 + 3 + 20 = 123. The point without a rule stays inside
// this range.
TEST(DxfModel, ExtentAddsTheOffsetRangesOfEverySizeSet)
{
    Drawing d;
    d.sizes({{"S", "M", "L"}, {"R", "T"}});
    int rule = d.rule({{{-1, -2}, {0, 0}, {3, 4}}, {{-10, 0}, {20, 30}}});
    int piece = d.piece("P");
    int element = d.element(piece, 1, 1);
    d.point(piece, element, 100, 50, rule);
    d.point(piece, element, 110, 60, -1);
    double minX = 0, maxX = 0, minY = 0, maxY = 0;
    ASSERT_EQ(DXFGetPieceMinMaxInfo(d.h, piece, &minX, &maxX, &minY, &maxY), kDxfOk);
    EXPECT_DOUBLE_EQ(minX, 100 - 1 - 10);
    EXPECT_DOUBLE_EQ(maxX, 100 + 3 + 20);
    EXPECT_DOUBLE_EQ(minY, 50 - 2 + 0);
    EXPECT_DOUBLE_EQ(maxY, 50 + 4 + 30);
    tag_dxf_piece* p = dxf_get_piece(d.file(), piece);
    // The piece's half width agrees with the extent just asked for: (123 - 89) / 2 = 17.
    EXPECT_DOUBLE_EQ(p->half_width, (123 - 89) * 0.5);

    int empty = d.piece("Empty");
    // Starting from 7 shows that the call writes zeros for a piece without points and does not
    // leave the outputs alone.
    minX = maxX = minY = maxY = 7;
    DXFGetPieceMinMaxInfo(d.h, empty, &minX, &maxX, &minY, &maxY);
    EXPECT_EQ(minX + maxX + minY + maxY, 0.0);
}

// One offset per set is added to the stored position: x = 5 + 1 + 10 = 16 and y = 5 + 2 + 20 = 27.
// Resetting the second set takes its share away again, which leaves x = 5 + 1 = 6.
TEST(DxfModel, ActivePositionAddsTheActiveSizesOfAllSets)
{
    Drawing d;
    d.sizes({{"S", "M"}, {"R", "T"}});
    int rule = d.rule({{{0, 0}, {1, 2}}, {{0, 0}, {10, 20}}});
    int piece = d.piece("P");
    int element = d.element(piece, 1, 0);
    d.point(piece, element, 5, 5, rule);
    DXFSetActiveSize(d.h, 0, 1);
    DXFSetActiveSize(d.h, 1, 1);
    double x = 0, y = 0;
    // Outputs the caller does not want may be null.
    DXFGetPointAttributes(d.h, piece, element, 0, nullptr, nullptr, &x, &y, nullptr, nullptr, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(x, 16);
    EXPECT_DOUBLE_EQ(y, 27);
    DXFResetActiveSize(d.h, 1);
    DXFGetPointAttributes(d.h, piece, element, 0, nullptr, nullptr, &x, &y, nullptr, nullptr, nullptr, nullptr);
    EXPECT_DOUBLE_EQ(x, 6);
}

// The constant 3.1415926 is about 5.4e-8 below pi, so 90 degrees falls short by half of that.
// Times the depth of 10 this gives x near 2.68e-7. With full pi x would be about 6e-16, and the
// lower bound would fail.
TEST(DxfModel, NotchEndpointUsesTheShortPi)
{
    double x = 0, y = 0;
    EXPECT_EQ(DXFGetNotchEndpoint(0, 0, 10, 90, &x, &y), 0);
    EXPECT_NEAR(x, 10 * std::cos(3.1415926 / 2), 1e-15);
    EXPECT_GT(x, 2.6e-7);
    EXPECT_LT(x, 2.7e-7);
    EXPECT_DOUBLE_EQ(y, 10);
}
