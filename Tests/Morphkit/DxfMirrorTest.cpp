// Unfolding half pieces about their mirror line.
#include "DxfTesting.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace QorSystem;
using QorSystem::Testing::Drawing;

namespace {

struct Pos
{
    double x, y;
};

// Walks the linked list of points directly. A null element gives an empty vector, which then fails
// the size check in expectPositions instead of crashing here.
std::vector<Pos> positions(Drawing const& d, int piece, int element)
{
    std::vector<Pos> out;
    tag_dxf_element* e = dxf_get_element(dxf_get_piece(d.file(), piece), element);
    for (tag_dxf_point* p = e ? e->points : nullptr; p; p = p->next)
        out.push_back({p->x, p->y});
    return out;
}

// The ASSERT on the sizes leaves this helper before got could be indexed past its end; the calling
// test itself runs on. SCOPED_TRACE puts the point's index into the failure text.
void expectPositions(std::vector<Pos> const& got, std::vector<Pos> const& want)
{
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE("point " + std::to_string(i));
        EXPECT_NEAR(got[i].x, want[i].x, 1e-9);
        EXPECT_NEAR(got[i].y, want[i].y, 1e-9);
    }
}

// Starting from -1 keeps a call that wrote nothing apart from a piece that really has 0 elements.
int elementCount(Drawing& d, int piece)
{
    int n = -1;
    DXFGetNumElements(d.h, piece, &n);
    return n;
}

// The attribute getter fills both type and closed flag; a null pointer is passed for the one not
// wanted.
int elementType(Drawing& d, int piece, int element)
{
    int type = -1;
    DXFGetElementAttributes(d.h, piece, element, &type, nullptr);
    return type;
}

// A piece whose mirror line runs from (x1, y1) to (x2, y2), given as its second element.
struct HalfPiece : Drawing
{
    // The Drawing base is built before this member, so piece() can already be called in the
    // initializer. Each HalfPiece therefore starts with one piece, and p is its index.
    int p = piece("HALF");

    // Appends one element with its points and returns the element's index. The -1 stands where
    // other tests pass a number from rule(), so these points refer to no grading rule. The index
    // can go stale: unfolding removes the mirror line, and elements after it move down by one.
    int line(std::vector<Pos> const& points, int type = 1, int closed = 0)
    {
        int e = element(p, type, closed);
        for (Pos const& q : points)
            point(p, e, q.x, q.y, -1);
        return e;
    }
};

} // namespace

TEST(DxfMirror, PieceWithoutMirrorLineIsLeftAlone)
{
    HalfPiece d;
    d.line({{10, 0}, {20, 0}});
    EXPECT_EQ(DXFProcessMirrorLine(d.h, d.p), kDxfOk);
    EXPECT_EQ(elementCount(d, d.p), 1);
    expectPositions(positions(d, d.p, 0), {{10, 0}, {20, 0}});
    // The drawing holds one piece, so index 5 is out of range. A null handle gets the same status
    // as a bad index.
    EXPECT_EQ(DXFProcessMirrorLine(d.h, 5), kDxfBadIndex);
    EXPECT_EQ(DXFProcessMirrorLine(nullptr, 0), kDxfBadIndex);
}

// One point gives no direction to reflect about, so there is nothing to unfold. The lone point
// still counts as a mirror line and is taken out, which brings the count from 2 to 1, and the
// status stays kDxfOk.
TEST(DxfMirror, OnePointMirrorLineIsRemovedAndNothingElseChanges)
{
    HalfPiece d;
    d.line({{0, 0}, {20, 0}, {0, 10}});
    d.line({{0, 0}}, kDxfMirrorLineType);
    EXPECT_EQ(DXFProcessMirrorLine(d.h, d.p), kDxfOk);
    ASSERT_EQ(elementCount(d, d.p), 1);
    expectPositions(positions(d, d.p, 0), {{0, 0}, {20, 0}, {0, 10}});
}

TEST(DxfMirror, ElementOffTheLineGetsAMirroredCopyAppended)
{
    HalfPiece d;
    d.line({{10, 0}, {20, 0}, {20, 10}}, 8);
    d.line({{0, 0}, {0, 100}}, kDxfMirrorLineType);
    d.line({{30, 5}}, 9);
    EXPECT_EQ(DXFProcessMirrorLine(d.h, d.p), kDxfOk);
    // Three elements lose the mirror line and gain two copies: 3 - 1 + 2 = 4. The line stood at
    // index 1, so (30, 5) moves from index 2 to 1, and the copies follow at 2 and 3 in the order
    // of their originals, each with its original's type.
    ASSERT_EQ(elementCount(d, d.p), 4);
    expectPositions(positions(d, d.p, 0), {{10, 0}, {20, 0}, {20, 10}});
    expectPositions(positions(d, d.p, 1), {{30, 5}});
    expectPositions(positions(d, d.p, 2), {{-10, 0}, {-20, 0}, {-20, 10}});
    expectPositions(positions(d, d.p, 3), {{-30, 5}});
    EXPECT_EQ(elementType(d, d.p, 2), 8);
    EXPECT_EQ(elementType(d, d.p, 3), 9);
}

// The half outline P0 (on the line), P1..P3 (off), Q (on the line, where a neckline dips to
// the fold) closes into one ring that keeps both contacts with the line.
TEST(DxfMirror, HalfOutlineIsCompletedOnTheOtherSide)
{
    Drawing d;
    d.sizes({{"S", "M"}});
    int slides = d.rule({{{0.5, -4}, {0, 0}}}); // stays within 1 mm of the line
    // One inner list is one size set, with an offset for S and then for M. Rule (2, 1) belongs to
    // a point off the line, so its mirror image must be graded by (-2, 1).
    int off = d.rule({{{2, 1}, {0, 0}}});
    int p = d.piece("FRONT");
    int e = d.element(p, 1, 0);
    d.point(p, e, 0, 100, slides, 1, 0, 1, 5, 45);
    d.point(p, e, 30, 100, off);
    d.point(p, e, 40, 50, -1);
    d.point(p, e, 30, 0, -1);
    d.point(p, e, 0, -10, -1);
    int m = d.element(p, kDxfMirrorLineType, 0);
    d.point(p, m, 0, 0, -1);
    d.point(p, m, 0, 100, -1);

    EXPECT_EQ(DXFProcessMirrorLine(d.h, p), kDxfOk);
    ASSERT_EQ(elementCount(d, p), 1);
    // The five given points stay in order, then the three that lie off the line follow reflected
    // and in reverse, so that the ring runs back from Q to P0: 5 + 3 = 8 points. P0 and Q lie on
    // the line and are not repeated.
    expectPositions(positions(d, p, 0),
                    {{0, 100}, {30, 100}, {40, 50}, {30, 0}, {0, -10}, {-30, 0}, {-40, 50}, {-30, 100}});
    int closed = 0;
    DXFGetElementAttributes(d.h, p, 0, nullptr, &closed);
    EXPECT_EQ(closed, 1);

    tag_dxf_element* ring = dxf_get_element(dxf_get_piece(d.file(), p), 0);
    tag_dxf_point* p0 = ring->points;
    // P0 was given notch depth 5 and angle 45. On the line the angle is set to 0 while the depth
    // is kept.
    EXPECT_EQ(p0->notch_angle, 0.0);
    EXPECT_EQ(p0->notch_depth, 5.0);
    // 9 is none of the expected offsets, so a DXFGetDelta that wrote nothing would fail the checks
    // below.
    double dx = 9, dy = 9;
    DXFGetDelta(d.h, p, 0, 0, 0, 0, &dx, &dy);
    // Of the offset (0.5, -4) only the part along the vertical line is left, (0, -4); the 0.5
    // across it is dropped. Otherwise the two halves would part or overlap at the fold in size S.
    EXPECT_NEAR(dx, 0.0, 1e-12) << "the grading slides along the line";
    EXPECT_NEAR(dy, -4.0, 1e-12);
    // Point 7 is the last of the ring, the image of point 1 at (30, 100). Point 1 itself keeps its
    // +2, as the last check shows.
    DXFGetDelta(d.h, p, 0, 7, 0, 0, &dx, &dy);
    EXPECT_NEAR(dx, -2.0, 1e-12) << "the mirror's grading is mirrored";
    EXPECT_NEAR(dy, 1.0, 1e-12);
    DXFGetDelta(d.h, p, 0, 1, 0, 0, &dx, &dy);
    EXPECT_NEAR(dx, 2.0, 1e-12);
}

// One point on the line unfolds the element but leaves it open; two close it.
TEST(DxfMirror, AnElementTouchingTheLineOnceStaysOpen)
{
    for (bool twice : {false, true}) {
        SCOPED_TRACE(twice);
        HalfPiece h;
        h.sizes({{"S", "M"}});
        std::vector<Pos> points = {{30, 100}, {40, 50}, {0, 20}};
        // With (0, 100) in front, the half both begins and ends on the line, so its image can join
        // it at both ends.
        if (twice)
            points.insert(points.begin(), Pos{0, 100});
        // The half is given before the mirror line, so e still names it once the line has been
        // removed.
        int e = h.line(points, 8, 0);
        h.line({{0, 0}, {0, 100}}, kDxfMirrorLineType);
        EXPECT_EQ(DXFProcessMirrorLine(h.h, h.p), kDxfOk);
        int closed = -1;
        DXFGetElementAttributes(h.h, h.p, e, nullptr, &closed);
        EXPECT_EQ(twice ? 1 : 0, closed);
    }
}

TEST(DxfMirror, ContactsAreReported)
{
    struct Case
    {
        char const* name;
        std::vector<Pos> points;
        int status;
    };
    // The points are taken as a ring. In the first case the last point (0, 0) and the first (0,
    // 100) are neighbours and make one run. In the second case they do so again, but (0, 60) in
    // the middle is a run of its own, which makes two.
    Case const cases[] = {
        {"one contact run", {{0, 100}, {30, 50}, {0, 0}}, kDxfOk},
        {"two contact runs", {{0, 100}, {30, 80}, {0, 60}, {30, 40}, {0, 20}}, kDxfSeveralContacts},
        {"both sides", {{0, 100}, {30, 80}, {-30, 60}, {0, 20}}, kDxfBothSides},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        HalfPiece d;
        d.line(c.points);
        d.line({{0, 0}, {0, 100}}, kDxfMirrorLineType);
        EXPECT_EQ(DXFProcessMirrorLine(d.h, d.p), c.status);
        // The count is 1 whatever the status: the mirror line has gone and no copy was appended,
        // even where the contacts are reported.
        EXPECT_EQ(elementCount(d, d.p), 1);
    }
}

TEST(DxfMirror, GradingThatLeavesTheLineIsReportedAndStillUnfolded)
{
    Drawing d;
    d.sizes({{"S", "M"}});
    // The line is vertical, so 3 is the distance across it and 4 the slide along it. 3 mm is past
    // the 1 mm limit for staying on the line.
    int leaves = d.rule({{{3, 4}, {0, 0}}});
    int p = d.piece("P");
    int e = d.element(p, 1, 0);
    d.point(p, e, 0, 100, leaves);
    d.point(p, e, 30, 50, -1);
    d.point(p, e, 0, 0, -1);
    int m = d.element(p, kDxfMirrorLineType, 0);
    d.point(p, m, 0, 0, -1);
    d.point(p, m, 0, 100, -1);
    // This status is a report and not a refusal: the ring is still built, with (-30, 50) as the
    // image of the one point off the line.
    EXPECT_EQ(DXFProcessMirrorLine(d.h, p), kDxfGradingLeaves);
    expectPositions(positions(d, p, 0), {{0, 100}, {30, 50}, {0, 0}, {-30, 50}});
}

// On the line y = x a point graded by (5, 5) stays on it; by (5, -5) it leaves.
TEST(DxfMirror, GradingAlongASlopedLineStaysOnIt)
{
    for (bool along : {true, false}) {
        SCOPED_TRACE(along);
        Drawing d;
        d.sizes({{"S", "M"}});
        // (5, 5) is parallel to the line and moves the point 0 mm away from it; (5, -5) is at
        // right angles to it and moves the point about 7.07 mm away.
        int rule = d.rule({{{5, along ? 5.0 : -5.0}, {0, 0}}});
        int p = d.piece("P");
        int e = d.element(p, 1, 0);
        d.point(p, e, 100, 100, rule);
        d.point(p, e, 100, 50, -1);
        d.point(p, e, 0, 0, -1);
        int m = d.element(p, kDxfMirrorLineType, 0);
        d.point(p, m, 0, 0, -1);
        d.point(p, m, 100, 100, -1);
        EXPECT_EQ(along ? kDxfOk : kDxfGradingLeaves, DXFProcessMirrorLine(d.h, p));
    }
}

TEST(DxfMirror, BothSidesLeaveThatElementAndUnfoldTheOthers)
{
    HalfPiece d;
    d.line({{10, 0}, {-10, 10}});
    d.line({{0, 0}, {0, 100}}, kDxfMirrorLineType);
    d.line({{10, 50}, {20, 50}}, 8);
    EXPECT_EQ(DXFProcessMirrorLine(d.h, d.p), kDxfBothSides);
    // The first element straddles x = 0 and stays as it is. The last one moves from index 2 to 1
    // when the mirror line goes, and its copy lands at 2.
    ASSERT_EQ(elementCount(d, d.p), 3);
    expectPositions(positions(d, d.p, 0), {{10, 0}, {-10, 10}});
    expectPositions(positions(d, d.p, 2), {{-10, 50}, {-20, 50}});
}

// The contacts stand at the start and the element ends off the line, so there is no ring to build
// in place. The original stays untouched and the copy repeats (0, 0) and (0, 50), which are their
// own images.
TEST(DxfMirror, PointsOnTheLineBeforeAllOthersGiveAWholeCopy)
{
    HalfPiece d;
    d.line({{0, 0}, {0, 50}, {20, 50}});
    d.line({{0, 0}, {0, 100}}, kDxfMirrorLineType);
    EXPECT_EQ(DXFProcessMirrorLine(d.h, d.p), kDxfOk);
    ASSERT_EQ(elementCount(d, d.p), 2);
    expectPositions(positions(d, d.p, 0), {{0, 0}, {0, 50}, {20, 50}});
    expectPositions(positions(d, d.p, 1), {{0, 0}, {0, 50}, {-20, 50}});
}

TEST(DxfMirror, OnTheLineMeansCloserThanOneMillimetre)
{
    // The comparison is strict: 0.9999 is on the line, 1.0 is not. At 1.0 the last point is no
    // contact any more, which leaves the one at the start, and so the result changes from a ring
    // to a separate copy.
    for (double x : {0.9, 0.9999, 1.0}) {
        SCOPED_TRACE(x);
        HalfPiece d;
        d.line({{0, 100}, {30, 50}, {x, 0}});
        d.line({{0, 0}, {0, 100}}, kDxfMirrorLineType);
        EXPECT_EQ(DXFProcessMirrorLine(d.h, d.p), kDxfOk);
        if (x < 1.0) {
            ASSERT_EQ(elementCount(d, d.p), 1) << "unfolded in place";
            // The near point keeps its x; it is not pulled onto the line.
            expectPositions(positions(d, d.p, 0), {{0, 100}, {30, 50}, {x, 0}, {-30, 50}});
        } else {
            ASSERT_EQ(elementCount(d, d.p), 2) << "copied whole";
            expectPositions(positions(d, d.p, 1), {{0, 100}, {-30, 50}, {-x, 0}});
        }
    }
}

// Sides are told apart at the mirror line itself, not at its parallel through the origin.
TEST(DxfMirror, LineAwayFromTheOrigin)
{
    // Measured from x = 0, -10 and 50 would lie on different sides, but both are left of x = 100.
    // Reflection takes x to 200 - x, so 50 becomes 150 and -10 becomes 210. The second element
    // does cross x = 100, which gives the status, and it stays single.
    HalfPiece d;
    d.line({{100, 100}, {-10, 80}, {50, 20}, {100, 0}});
    d.line({{100, 0}, {100, 100}}, kDxfMirrorLineType);
    d.line({{150, 10}, {50, 10}}, 8);
    EXPECT_EQ(DXFProcessMirrorLine(d.h, d.p), kDxfBothSides);
    ASSERT_EQ(elementCount(d, d.p), 2);
    expectPositions(positions(d, d.p, 0), {{100, 100}, {-10, 80}, {50, 20}, {100, 0}, {150, 20}, {210, 80}});
    expectPositions(positions(d, d.p, 1), {{150, 10}, {50, 10}});
}

TEST(DxfMirror, NewRulesAreNumberedAfterTheLargestAndNotMerged)
{
    Drawing d;
    d.sizes({{"S", "M"}});
    int rule = d.rule({{{1, 0}, {0, 0}}});
    int p = d.piece("P");
    int e = d.element(p, 8, 0);
    d.point(p, e, 10, 10, rule);
    d.point(p, e, 20, 10, rule);
    int m = d.element(p, kDxfMirrorLineType, 0);
    d.point(p, m, 0, 0, -1);
    d.point(p, m, 0, 100, -1);
    EXPECT_EQ(DXFProcessMirrorLine(d.h, p), kDxfOk);
    // Both points share rule 0, yet each copied point gets a rule of its own, 1 and 2, although
    // the two hold the same offsets. Code that counts rules must expect this growth.
    EXPECT_EQ(d.ruleCount(), 3);
    tag_dxf_element* copy = dxf_get_element(dxf_get_piece(d.file(), p), 1);
    EXPECT_EQ(copy->points->rule, 1);
    EXPECT_EQ(copy->points->next->rule, 2);
    double dx = 0, dy = 0;
    DXFGetDelta(d.h, p, 1, 1, 0, 0, &dx, &dy);
    EXPECT_NEAR(dx, -1.0, 1e-12);
}

TEST(DxfMirror, CopiedGradingFlipsAcrossTheLineAndSlidesAlongItOnIt)
{
    // A line left of the mirror line, its first point on it: a whole copy. The point on the
    // line keeps the part of its offset along the line, (0, 1); the others flip to (-1, 1).
    Drawing d;
    d.sizes({{"S", "M"}});
    int rule = d.rule({{{1, 1}, {0, 0}}});
    int p = d.piece("P");
    int e = d.element(p, 8, 0);
    d.point(p, e, 0, 10, rule);
    d.point(p, e, -10, 10, rule);
    d.point(p, e, -20, 10, rule);
    int m = d.element(p, kDxfMirrorLineType, 0);
    d.point(p, m, 0, 0, -1);
    d.point(p, m, 0, 100, -1);
    EXPECT_EQ(DXFProcessMirrorLine(d.h, p), kDxfOk);
    ASSERT_EQ(elementCount(d, p), 2);
    expectPositions(positions(d, p, 1), {{0, 10}, {10, 10}, {20, 10}});
    double const want[3][2] = {{0, 1}, {-1, 1}, {-1, 1}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // EXPECT_NEAR fails on NaN, so an offset that the call left unwritten can't pass.
        double dx = NAN, dy = NAN;
        ASSERT_EQ(DXFGetDelta(d.h, p, 1, i, 0, 0, &dx, &dy), kDxfOk);
        EXPECT_NEAR(want[i][0], dx, 1e-12);
        EXPECT_NEAR(want[i][1], dy, 1e-12);
    }
}

TEST(DxfMirror, PointsOnTheLineBetweenTheUnfoldStartAndTheLinesEndAreDropped)
{
    // (0, 100) and (0, 90) on the line start the ring, (0, -10) on it ends it: the line ends
    // at (0, 90), and (0, 100) between the two is dropped.
    HalfPiece d;
    d.line({{0, 100}, {0, 90}, {30, 100}, {40, 50}, {30, 0}, {0, -10}});
    d.line({{0, 0}, {0, 100}}, kDxfMirrorLineType);
    EXPECT_EQ(DXFProcessMirrorLine(d.h, d.p), kDxfOk);
    ASSERT_EQ(elementCount(d, d.p), 1);
    // Five points are kept and the three off the line come back in reverse: 5 + 3 = 8.
    expectPositions(positions(d, d.p, 0),
                    {{0, 90}, {30, 100}, {40, 50}, {30, 0}, {0, -10}, {-30, 0}, {-40, 50}, {-30, 100}});
}

// A point on the line whose offset in any set and size, the first or the last, takes it 1 mm
// off the line is reported; 0.9999 mm stays on it.
TEST(DxfMirror, GradingLeavesTheLineFromOneMillimetreInAnySetAndSize)
{
    struct Case
    {
        char const* name;
        // Indexed by set, then by size; each pair is (dx, dy). The number of inner lists has to
        // match the sets given to sizes() below: one for S and M, two when A, B and C are added.
        std::vector<std::vector<std::pair<double, double>>> pairs;
        int status;
    };
    // The mirror line is vertical, so just the first number of each pair can take the point off
    // it. The 5 in the second set slides along the line and must not count.
    Case const cases[] = {
        {"0.9999 in the last size", {{{0, 0}, {0.9999, 0}}}, kDxfOk},
        {"1.0 in the last size", {{{0, 0}, {1.0, 0}}}, kDxfGradingLeaves},
        {"1.0 in the first size", {{{-1.0, 0}, {0, 0}}}, kDxfGradingLeaves},
        {"1.0 in the second set's last size", {{{0, 0}, {0, 0}}, {{0, 5}, {0, 0}, {1.0, 0}}}, kDxfGradingLeaves},
        {"0.9999 in the second set's last size", {{{0, 0}, {0, 0}}, {{0, 5}, {0, 0}, {0.9999, 0}}}, kDxfOk},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Drawing d;
        if (c.pairs.size() == 1)
            d.sizes({{"S", "M"}});
        else
            d.sizes({{"S", "M"}, {"A", "B", "C"}});
        int rule = d.rule(c.pairs);
        int p = d.piece("P");
        int e = d.element(p, 1, 0);
        d.point(p, e, 0, 100, rule);
        d.point(p, e, 30, 50, -1);
        d.point(p, e, 0, 0, -1);
        int m = d.element(p, kDxfMirrorLineType, 0);
        d.point(p, m, 0, 0, -1);
        d.point(p, m, 0, 100, -1);
        EXPECT_EQ(DXFProcessMirrorLine(d.h, p), c.status);
    }
}

// About y = x + 20, (x, y) goes to (y - 20, x + 20) and an offset (dx, dy) to (dy, dx).
TEST(DxfMirror, ASlopedLineAwayFromTheOriginReflectsPointsAndOffsets)
{
    Drawing d;
    d.sizes({{"S", "M"}});
    int rule = d.rule({{{0, 0}, {1, 0}}});
    int p = d.piece("P");
    int e = d.element(p, 8, 0);
    d.point(p, e, 50, 0, rule);
    d.point(p, e, 60, 10, rule);
    int m = d.element(p, kDxfMirrorLineType, 0);
    d.point(p, m, 0, 20, -1);
    d.point(p, m, 100, 120, -1);
    EXPECT_EQ(DXFProcessMirrorLine(d.h, p), kDxfOk);
    ASSERT_EQ(elementCount(d, p), 2);
    // (50, 0) goes to (0 - 20, 50 + 20) = (-20, 70), and (60, 10) to (-10, 80).
    expectPositions(positions(d, p, 1), {{-20, 70}, {-10, 80}});
    double dx = NAN, dy = NAN;
    // Size 1 is M, where the rule holds (1, 0). The reflected offset is (0, 1): the line's
    // distance from the origin moves points but must not enter into offsets.
    ASSERT_EQ(DXFGetDelta(d.h, p, 1, 1, 0, 1, &dx, &dy), kDxfOk);
    EXPECT_NEAR(0.0, dx, 1e-12);
    EXPECT_NEAR(1.0, dy, 1e-12);
}

// On a sloped line the two sides are told apart by the sign of the cross product, whatever
// the distance: (50, 10) and (10, 50) lie on either side of y = x.
TEST(DxfMirror, BothSidesOfASlopedLine)
{
    HalfPiece d;
    // With the direction (100, 100) the cross product is 100 * 10 - 100 * 50 = -4000 for the first
    // point and +4000 for the second.
    d.line({{50, 10}, {10, 50}});
    d.line({{0, 0}, {100, 100}}, kDxfMirrorLineType);
    EXPECT_EQ(DXFProcessMirrorLine(d.h, d.p), kDxfBothSides);
    EXPECT_EQ(elementCount(d, d.p), 1);
}
