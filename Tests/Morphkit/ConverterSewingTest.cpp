/*
 * Checks how sew lines are tied to a pattern outline: joining their ends to it, sorting them by
 * its rectangle, swapping an enclosing one with it and filing lines under free keys. The calls
 * change the outline, sewing and internal maps and the mirror line in place, so a test builds
 * fresh ones, makes one call and then compares the result, mostly as text made by shape. The
 * polygon check and the handling of several sew lines go through answers and counters shared by
 * the whole process in thinAnswers. A test must set such an answer before the call and read the
 * counters before the fixture resets them.
 */
#include "ConverterTesting.h"

#include <gtest/gtest.h>

using namespace QorSystem;
using namespace QorSystem::Converter;
using Testing::at;
using Testing::polyline;
using Testing::shape;

namespace {

// Closed by repeating its first vertex, so it has five vertices and four segments. The expected
// texts rely on this order: bottom side first, then right, top and left, with (10, 0) at index 1
// and (0, 10) at index 3.
Polyline square()
{
    return polyline({at(0, 0), at(10, 0), at(10, 10), at(0, 10), at(0, 0)});
}

// The answers outlive a test, so they are replaced on both sides of it. Without this, an
// isPolygone set to false would reach the next test, and the call counters would not start from a
// fresh value.
class SewingLines : public testing::Test
{
protected:
    void SetUp() override { Import::ImpExpMaths::thinAnswers() = Import::ImpExpMaths::ThinAnswers(); }
    void TearDown() override { Import::ImpExpMaths::thinAnswers() = Import::ImpExpMaths::ThinAnswers(); }
};

// One row of the joining table: the input lines, the mirror flag, and what the call must return
// and leave behind. The lines are held by value, so a row stays intact while the call works on
// copies.
struct JoinCase
{
    char const* name;
    Polyline outline;
    PolylineMap sewing;
    bool mirror;
    // The expected return value, which counts joined ends. An end already lying on an outline
    // vertex counts too, though it adds no vertex: with a start 0.2 away and an end on (10, 10)
    // the result is 1.
    int joined;
    char const* outlineAfter;
    // The whole map as text, the key before the vertices. An empty text means that no sew line is
    // left, as when a repetition of the outline is erased.
    char const* sewingAfter;
};

TEST_F(SewingLines, EndsAreJoinedToTheOutline)
{
    JoinCase const cases[] = {
        {"no sew line: the outline is closed", polyline({at(0, 0), at(10, 0), at(10, 10)}), {}, false, 0,
         "0,0 10,0 10,10 0,0", ""},
        {"two vertices count as open", polyline({at(0, 0), at(10, 0)}), {}, false, 0, "0,0 10,0 0,0", ""},
        {"a repetition of the outline is erased", square(), {{1, square()}}, false, 0, "0,0 10,0 10,10 0,10 0,0", ""},
        {"the same vertices from the second on stay", square(),
         {{1, polyline({at(10, 0), at(10, 10), at(0, 10), at(0, 0)})}}, false, 2, "0,0 10,0 10,10 0,10 0,0",
         "1: 10,0 10,10 0,10 0,0"},
        {"a closed sew line without mirror line", square(),
         {{1, polyline({at(1, 1), at(9, 1), at(9, 9), at(1, 1)})}}, false, 0, "0,0 10,0 10,10 0,10 0,0",
         "1: 1,1 9,1 9,9 1,1"},
        {"a closed sew line beside a mirror line is opened and joined", square(),
         {{1, polyline({at(0, 10), at(5, 5), at(0, 0), at(0, 10)})}}, true, 2, "0,0 10,0 10,10 0,10 0,0",
         "1: 0,10 5,5 0,0"},
        {"ends nearer than 0.01 are inserted where they are", square(),
         {{1, polyline({at(3, 0.005), at(5, 5), at(7, 0.005)})}}, false, 2,
         "0,0 3,0.005 7,0.005 10,0 10,10 0,10 0,0", "1: 3,0.005 5,5 7,0.005"},
        {"an end farther from the segment's second vertex goes before the start", square(),
         {{1, polyline({at(7, 0.005), at(5, 5), at(3, 0.005)})}}, false, 2,
         "0,0 3,0.005 7,0.005 10,0 10,10 0,10 0,0", "1: 7,0.005 5,5 3,0.005"},
        {"an end exactly 0.01 away is replaced by its foot", square(),
         {{1, polyline({at(3, 0.005), at(5, 5), at(7, 0.01)})}}, false, 2,
         "0,0 3,0.005 7,0 10,0 10,10 0,10 0,0", "1: 3,0.005 5,5 7,0.01 7,0"},
        {"an end 0.05 away is replaced by its foot", square(), {{1, polyline({at(3, 0.05), at(5, 5), at(10, 10)})}},
         false, 2, "0,0 3,0 10,0 10,10 0,10 0,0", "1: 3,0 3,0.05 5,5 10,10"},
        {"an end 0.2 away is not joined", square(), {{1, polyline({at(3, 0.2), at(5, 5), at(10, 10)})}}, false, 1,
         "0,0 10,0 10,10 0,10 0,0", "1: 3,0.2 5,5 10,10"},
        // A hair either side of the reach 0.1.
        {"an end 0.0999 away is replaced by its foot", square(), {{1, polyline({at(3, 0.0999), at(5, 5), at(10, 10)})}},
         false, 2, "0,0 3,0 10,0 10,10 0,10 0,0", "1: 3,0 3,0.0999 5,5 10,10"},
        {"an end 0.1 away is not joined", square(), {{1, polyline({at(3, 0.1), at(5, 5), at(10, 10)})}}, false, 1,
         "0,0 10,0 10,10 0,10 0,0", "1: 3,0.1 5,5 10,10"},
        // On a vertex within 1e-12, a hair either side: on it nothing is inserted; off it the
        // end is inserted where it is.
        {"an end 0.9e-12 from a vertex is on it", square(), {{1, polyline({at(10, 0.9e-12), at(5, 5), at(5, 10)})}},
         false, 2, "0,0 10,0 10,10 5,10 0,10 0,0", "1: 10,9e-13 5,5 5,10"},
        {"an end 1.1e-12 from a vertex is inserted", square(), {{1, polyline({at(10, 1.1e-12), at(5, 5), at(5, 10)})}},
         false, 2, "0,0 10,0 10,1.1e-12 10,10 5,10 0,10 0,0", "1: 10,1.1e-12 5,5 5,10"},
        // A hair either side of the squared distance 0.001 between the ends (0.031623 apart).
        {"ends 0.0316 apart count as closed", square(), {{1, polyline({at(3, 0.005), at(5, 5), at(3.0316, 0.005)})}},
         false, 0, "0,0 10,0 10,10 0,10 0,0", "1: 3,0.005 5,5 3.0316,0.005"},
        {"ends 0.0317 apart are joined", square(), {{1, polyline({at(3, 0.005), at(5, 5), at(3.0317, 0.005)})}},
         false, 2, "0,0 3,0.005 3.0317,0.005 10,0 10,10 0,10 0,0", "1: 3,0.005 5,5 3.0317,0.005"},
        {"both ends projected", square(), {{1, polyline({at(3, 0.05), at(5, 5), at(10.05, 5)})}}, false, 2,
         "0,0 3,0 10,0 10,5 10,10 0,10 0,0", "1: 3,0 3,0.05 5,5 10.05,5 10,5"},
        {"the end's own segment after an insertion before it", square(),
         {{1, polyline({at(3, 0.005), at(5, 5), at(10.05, 5)})}}, false, 2, "0,0 3,0.005 10,0 10,5 10,10 0,10 0,0",
         "1: 3,0.005 5,5 10.05,5 10,5"},
        {"no same-segment order when the start was not inserted", square(),
         {{1, polyline({at(7, 0.5), at(5, 5), at(3, 0.005)})}}, false, 1, "0,0 3,0.005 10,0 10,10 0,10 0,0",
         "1: 7,0.5 5,5 3,0.005"},
        {"an end within 0.1 of a vertex on that vertex's side stays where it is", square(),
         {{1, polyline({at(10, 0.05), at(5, 5), at(5, 10)})}}, false, 2, "0,0 10,0 10,0.05 10,10 5,10 0,10 0,0",
         "1: 10,0.05 5,5 5,10"},
        {"a last end within 0.1 of a vertex on that vertex's side stays where it is", square(),
         {{1, polyline({at(5, 10), at(5, 5), at(0, 9.95)})}}, false, 2, "0,0 10,0 10,10 5,10 0,10 0,9.95 0,0",
         "1: 5,10 5,5 0,9.95"},
        {"a closed sew line of two vertices beside a mirror line keeps one", square(),
         {{1, polyline({at(5, 5), at(5, 5)})}}, true, 0, "0,0 10,0 10,10 0,10 0,0", "1: 5,5"},
        {"sew lines meeting end to end are one", square(),
         {{1, polyline({at(0, 0), at(5, 5)})}, {2, polyline({at(5, 5), at(10, 0)})}}, false, 2,
         "0,0 10,0 10,10 0,10 0,0", "1: 0,0 5,5 10,0"},
    };
    // EXPECT lets the remaining rows run after a failure, so the row's name has to go with each
    // check.
    for (JoinCase const& c : cases) {
        Testing::Maths maths;
        PolylineMap outline{{1, c.outline}};
        PolylineMap sewing = c.sewing;
        // The tolerance 0.00001 does not shrink the limits in proportion: ends 0.005 away are
        // still inserted and ends 0.0999 away still reached. The last argument says whether there
        // is a mirror line, which decides if a closed sew line is opened.
        EXPECT_EQ(c.joined, maths.sewPointToBorderPoint(outline, sewing, 0.00001, c.mirror)) << c.name;
        EXPECT_EQ(c.outlineAfter, shape(outline.at(1).vertices)) << c.name;
        EXPECT_EQ(c.sewingAfter, shape(sewing)) << c.name;
    }
}

// Q exactly 0.01 away is not projected together with P: it takes its own foot afterwards, the
// polygon being asked once for P and once for Q.
TEST_F(SewingLines, AnEndExactlySmallAwayIsNotProjectedWithTheStart)
{
    Testing::Maths maths;
    PolylineMap outline{{1, square()}};
    // The start is 0.05 from the bottom side and the end exactly 0.01, so both need a foot, (3, 0)
    // and (7, 0), on the same segment.
    PolylineMap sewing{{1, polyline({at(3, 0.05), at(5, 5), at(7, 0.01)})}};
    EXPECT_EQ(2, maths.sewPointToBorderPoint(outline, sewing, 0.00001, false));
    EXPECT_EQ("0,0 3,0 7,0 10,0 10,10 0,10 0,0", shape(outline.at(1).vertices));
    EXPECT_EQ("1: 3,0 3,0.05 5,5 7,0.01 7,0", shape(sewing));
    // The count shows that the feet were taken in two steps. It relies on SetUp having replaced
    // the answers before this test.
    EXPECT_EQ(2, Import::ImpExpMaths::thinAnswers().isPolygoneCalls);
}

// A tolerance of 2 makes the insertion limit 2 * 0.01 = 0.02 and the reach 2.
TEST_F(SewingLines, ALargerToleranceWidensTheInsertionLimitAndTheReach)
{
    // Just the start varies. The other end sits on the vertex (10, 10) and joins in both rows, so
    // a result of 2 depends on the start. Under the limits of the small tolerance, 0.015 would
    // give the foot (3, 0) and 1.5 would be out of reach.
    struct Case
    {
        char const* name;
        Point start;
        char const* outlineAfter;
        char const* sewingAfter;
    } const cases[] = {
        {"0.015 away: inserted where it is", at(3, 0.015), "0,0 3,0.015 10,0 10,10 0,10 0,0", "1: 3,0.015 5,5 10,10"},
        {"1.5 away: its foot", at(3, 1.5), "0,0 3,0 10,0 10,10 0,10 0,0", "1: 3,0 3,1.5 5,5 10,10"},
    };
    for (Case const& c : cases) {
        Testing::Maths maths;
        PolylineMap outline{{1, square()}};
        PolylineMap sewing{{1, polyline({c.start, at(5, 5), at(10, 10)})}};
        EXPECT_EQ(2, maths.sewPointToBorderPoint(outline, sewing, 2.0, false)) << c.name;
        EXPECT_EQ(c.outlineAfter, shape(outline.at(1).vertices)) << c.name;
        EXPECT_EQ(c.sewingAfter, shape(sewing)) << c.name;
    }
}

// Joining on a vertex leaves the coordinates alone but changes the vertex type, which the texts
// from shape do not show. The types are therefore read directly.
TEST_F(SewingLines, AnEndOnAVertexMakesItATurnPoint)
{
    Testing::Maths maths;
    PolylineMap outline{{1, square()}};
    PolylineMap sewing{{1, polyline({at(10, 0), at(5, 5), at(0, 10)})}};
    EXPECT_EQ(2, maths.sewPointToBorderPoint(outline, sewing, 0.00001, false));
    // Copied after the call, for access by index. Nothing was inserted, so the indices are still
    // those of square().
    std::vector<Point> vertices(outline.at(1).vertices.begin(), outline.at(1).vertices.end());
    EXPECT_EQ(int(Point::TurnPoint), vertices[1].type);
    EXPECT_EQ(int(Point::TurnPoint), vertices[3].type);
    // The vertex (10, 10) lies between the two joined ones and touches no sew line end, so it
    // shows that the type change stays local.
    EXPECT_EQ(int(Point::PlainPoint), vertices[2].type);
}

// Both ends are 0.05 off the outline and need a foot, which is where the polygon is asked. With a
// positive answer the same input returns 2 and inserts (3, 0) and (10, 5), as a row of the joining
// table shows.
TEST_F(SewingLines, AnUnsoundPolygonStopsBeforeAnythingIsInserted)
{
    // Must come before the call, which reads the answer while joining.
    Import::ImpExpMaths::thinAnswers().isPolygone = false;
    Testing::Maths maths;
    PolylineMap outline{{1, square()}};
    PolylineMap sewing{{1, polyline({at(3, 0.05), at(5, 5), at(10.05, 5)})}};
    EXPECT_EQ(0, maths.sewPointToBorderPoint(outline, sewing, 0.00001, false));
    EXPECT_EQ("0,0 10,0 10,10 0,10 0,0", shape(outline.at(1).vertices));
    EXPECT_EQ("1: 3,0.05 5,5 10.05,5", shape(sewing));
    // One question is enough: the first negative answer ends the work, and the second end is not
    // tried.
    EXPECT_EQ(1, Import::ImpExpMaths::thinAnswers().isPolygoneCalls);
}

// The lines end at (4, 4) and begin at (6, 6), so they cannot be merged into one as lines sharing
// (5, 5) are. The result is 0 although (0, 0) and (10, 0) lie on outline vertices, because the
// pair is handed on instead of being joined here.
TEST_F(SewingLines, SeveralSewLinesGoToTheBackEndsJoining)
{
    Testing::Maths maths;
    PolylineMap outline{{1, square()}};
    PolylineMap sewing{{1, polyline({at(0, 0), at(4, 4)})}, {2, polyline({at(6, 6), at(10, 0)})}};
    EXPECT_EQ(0, maths.sewPointToBorderPoint(outline, sewing, 0.00001, false));
    EXPECT_EQ(1, Import::ImpExpMaths::thinAnswers().multiSewCalls);
    EXPECT_EQ(2u, sewing.size());
}

// The rectangle compared with is that of square(), 0 to 10 both ways. An open line reaching to x =
// 11 leaves it and moves to the internal lines; a closed one spanning -1 to 11 encloses it and
// becomes the outline under key 0, while the old outline takes its place among the sew lines.
TEST_F(SewingLines, SortingAgainstTheOutlinesRectangle)
{
    struct Case
    {
        char const* name;
        // Map key and line number differ in some rows on purpose. A line moved to the internal map
        // is filed by its own number: the one stored under key 1 with number 4 comes out as "4:
        // 1,1 11,9".
        PolylineMap sewing;
        int mirrorNumber;
        char const* outline;
        char const* sewingAfter;
        char const* internal;
    } const cases[] = {
        {"open inside stays", {{1, polyline({at(1, 1), at(9, 9)})}}, -1, "1: 0,0 10,0 10,10 0,10 0,0",
         "1: 1,1 9,9", ""},
        {"open partly outside becomes internal", {{1, polyline({at(1, 1), at(11, 9)}, 4)}}, -1,
         "1: 0,0 10,0 10,10 0,10 0,0", "", "4: 1,1 11,9"},
        {"a closed one enclosing the outline swaps with it",
         {{1, polyline({at(-1, -1), at(11, -1), at(11, 11), at(-1, 11), at(-1, -1)})},
          {2, polyline({at(2, 2), at(3, 2), at(3, 3), at(2, 2)}, 6)}},
         -1, "0: -1,-1 11,-1 11,11 -1,11 -1,-1", "1: 0,0 10,0 10,10 0,10 0,0", "6: 2,2 3,2 3,3 2,2"},
        // Differing from the outline's rectangle in one bound is enough.
        {"a closed one enclosing the outline, wider on the right only, swaps with it",
         {{1, polyline({at(0, 0), at(20, 0), at(20, 10), at(0, 10), at(0, 0)})}},
         -1, "0: 0,0 20,0 20,10 0,10 0,0", "1: 0,0 10,0 10,10 0,10 0,0", ""},
        {"a closed one with the outline's own rectangle stays",
         {{1, polyline({at(0, 0), at(10, 10), at(0, 10), at(10, 0), at(0, 0)})}},
         -1, "1: 0,0 10,0 10,10 0,10 0,0", "1: 0,0 10,10 0,10 10,0 0,0", ""},
        {"open lines outside go, the largest closed one stays, the other closed ones go",
         {{1, polyline({at(2, 2), at(3, 2), at(3, 3), at(2, 2)}, 1)},
          {2, polyline({at(1, 1), at(11, 9)}, 2)},
          {3, polyline({at(1, 1), at(9, 1), at(9, 9), at(1, 1)}, 3)},
          {4, polyline({at(-5, 1), at(1, 1)}, 4)}},
         -1, "1: 0,0 10,0 10,10 0,10 0,0", "3: 1,1 9,1 9,9 1,1", "1: 2,2 3,2 3,3 2,2; 2: 1,1 11,9; 4: -5,1 1,1"},
        // With a mirror line the open one would be the kept candidate and the closed one would go.
        {"a mirror line numbered 0 counts as absent",
         {{1, polyline({at(1, 1), at(9, 9)})}, {2, polyline({at(2, 2), at(3, 2), at(3, 3), at(2, 2)}, 6)}}, 0,
         "1: 0,0 10,0 10,10 0,10 0,0", "1: 1,1 9,9; 2: 2,2 3,2 3,3 2,2", ""},
        {"the largest candidate reaching beyond becomes internal",
         {{1, polyline({at(5, 5), at(12, 5), at(12, 8), at(5, 5)}, 3)}}, -1, "1: 0,0 10,0 10,10 0,10 0,0", "",
         "3: 5,5 12,5 12,8 5,5"},
    };
    for (Case const& c : cases) {
        Testing::Maths maths;
        PolylineMap outline{{1, square()}};
        // A copy, since the rows are const and the call removes lines from the map or swaps them.
        PolylineMap sewing = c.sewing;
        PolylineMap internal;
        Line mirror = convertedLine();
        mirror.number = c.mirrorNumber;
        // Lines may move between the three maps, so all three are compared; a line lost or left in
        // two places would show up.
        maths.handleOverSewline(outline, sewing, internal, mirror);
        EXPECT_EQ(c.outline, shape(outline)) << c.name;
        EXPECT_EQ(c.sewingAfter, shape(sewing)) << c.name;
        EXPECT_EQ(c.internal, shape(internal)) << c.name;
    }
}

// The mirror line is vertical at x = 0, so the new outline's vertices at x = -1 are nearest, 1
// away against 11. Its direction is kept: the start was above the end, 10 against 0, and stays
// above it, 11 against -1.
TEST_F(SewingLines, TheMirrorLineMovesOntoTheNewOutline)
{
    // The second entry is there to show that the outline map is emptied: afterwards it holds just
    // the new outline under key 0.
    PolylineMap outline{{1, square()}, {2, polyline({at(20, 0), at(21, 0)})}};
    PolylineMap sewing{{5, polyline({at(-1, -1), at(-1, 11), at(11, 11), at(11, -1), at(-1, -1)})}};
    Line mirror = convertedLine();
    mirror.number = 1;
    mirror.start = at(0, 10);
    mirror.end = at(0, 0);
    G_ReverseBorderSew(outline, sewing, 5, mirror);
    EXPECT_EQ("0: -1,-1 -1,11 11,11 11,-1 -1,-1", shape(outline));
    // The old outline is filed under 5, the key the new outline came from.
    EXPECT_EQ("5: 0,0 10,0 10,10 0,10 0,0", shape(sewing));
    EXPECT_EQ(-1.0, mirror.start.x);
    EXPECT_EQ(-1.0, mirror.end.x);
    EXPECT_EQ(11.0, mirror.start.y);
    EXPECT_EQ(-1.0, mirror.end.y);
}

TEST_F(SewingLines, ASlopedMirrorLineMovesOntoTheVerticesOnItsSlope)
{
    // Slope 1 from (0, 0): of the new outline's vertices (-1, -1) and (11, 11) lie on it (the
    // measure 0), (11, -1) and (-1, 11) do not (1.09 and 12). With s - e = -10 and
    // e - p = 11 the start takes the best one.
    PolylineMap outline{{1, square()}};
    // The measures agree with the gap between slope 1 and the slope from (0, 0) to the vertex:
    // (11, -1) has slope -1/11, a gap of 1.09, and (-1, 11) has slope -11, a gap of 12.
    PolylineMap sewing{{5, polyline({at(-1, -1), at(11, -1), at(11, 11), at(-1, 11), at(-1, -1)})}};
    Line mirror = convertedLine();
    mirror.number = 1;
    mirror.start = at(0, 0);
    mirror.end = at(10, 10);
    G_ReverseBorderSew(outline, sewing, 5, mirror);
    EXPECT_EQ(-1.0, mirror.start.x);
    EXPECT_EQ(-1.0, mirror.start.y);
    EXPECT_EQ(11.0, mirror.end.x);
    EXPECT_EQ(11.0, mirror.end.y);
}

// Of two segments as far from an end, the later one takes it.
TEST_F(SewingLines, OfTwoSegmentsAsFarTheLaterTakesTheEnd)
{
    Testing::Maths maths;
    // A strip of height 1 around y = 0, so the start (5, 0) is 0.5 from both long sides. The upper
    // side comes later in the vertex order, and the foot is (5, 0.5), not (5, -0.5).
    PolylineMap outline{{1, polyline({at(0, -0.5), at(10, -0.5), at(10, 0.5), at(0, 0.5), at(0, -0.5)})}};
    PolylineMap sewing{{1, polyline({at(5, 0), at(20, 20), at(0, 0.5)})}};
    // The tolerance 2 is needed for the reach: 0.5 would be too far with the small tolerance of
    // the other tests.
    EXPECT_EQ(2, maths.sewPointToBorderPoint(outline, sewing, 2.0, false));
    EXPECT_EQ("0,-0.5 10,-0.5 10,0.5 5,0.5 0,0.5 0,-0.5", shape(outline.at(1).vertices));
    EXPECT_EQ("1: 5,0.5 5,0 20,20 0,0.5", shape(sewing));
}

// A closed sew line opened beside a mirror line ends on a plain point.
TEST_F(SewingLines, AnOpenedSewLineEndsOnAPlainPoint)
{
    Testing::Maths maths;
    PolylineMap outline{{1, square()}};
    Point last = at(0, 0);
    // Set to a curve point so that the change to a plain one can be seen. Opening drops the
    // repeated (0, 10), which makes this vertex the last.
    last.type = Point::CurvePoint;
    PolylineMap sewing{{1, polyline({at(0, 10), at(5, 5), last, at(0, 10)})}};
    EXPECT_EQ(2, maths.sewPointToBorderPoint(outline, sewing, 0.00001, true));
    EXPECT_EQ("1: 0,10 5,5 0,0", shape(sewing));
    EXPECT_EQ(int(Point::PlainPoint), sewing.at(1).vertices.back().type);
}

// Two vertices as near the mirror line, then a nearer one: the second best is the later of
// the two, as the best moves down only when the second best was worse than it.
TEST_F(SewingLines, TheSecondBestMirrorVertexIsTakenOnlyWhenWorse)
{
    PolylineMap outline{{1, square()}};
    // Distances from x = 0 are 0.5, 0.5 and 0.1. The third vertex becomes the best, but the old
    // best (0.5, 1) does not push out (-0.5, 2), which is equally far; so the start gets (0.1, 3)
    // and the end (-0.5, 2).
    PolylineMap sewing{{5, polyline({at(0.5, 1), at(-0.5, 2), at(0.1, 3)})}};
    Line mirror = convertedLine();
    mirror.number = 1;
    mirror.start = at(0, 0);
    mirror.end = at(0, 10);
    G_ReverseBorderSew(outline, sewing, 5, mirror);
    EXPECT_EQ(0.1, mirror.start.x);
    EXPECT_EQ(3.0, mirror.start.y);
    EXPECT_EQ(-0.5, mirror.end.x);
    EXPECT_EQ(2.0, mirror.end.y);
}

// Ends 1e-12 apart in x make the mirror line vertical (measured by x alone); 2e-12 give it a
// slope of 5e12, which every vertex misses by more than the starting measures: both ends
// then take the starting place (0, 0).
TEST_F(SewingLines, AMirrorLineIsVerticalWithin1e12)
{
    struct Case
    {
        double endX;
        // The place expected for both ends. endX2 is the x of the moved end, not to be confused
        // with the input endX.
        double startX, startY, endX2, endY;
    } const cases[] = {{1e-12, 0.5, 1, 3, 100}, {2e-12, 0, 0, 0, 0}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.endX);
        PolylineMap outline{{1, square()}};
        // Measured by x alone, the distances are 0.5, 3 and 4, so the first two vertices win
        // however far up (3, 100) lies.
        PolylineMap sewing{{5, polyline({at(0.5, 1), at(3, 100), at(4, 200)})}};
        Line mirror = convertedLine();
        mirror.number = 1;
        mirror.start = at(0, 0);
        mirror.end = at(c.endX, 10);
        G_ReverseBorderSew(outline, sewing, 5, mirror);
        EXPECT_EQ(c.startX, mirror.start.x);
        EXPECT_EQ(c.startY, mirror.start.y);
        EXPECT_EQ(c.endX2, mirror.end.x);
        EXPECT_EQ(c.endY, mirror.end.y);
    }
}

// The line's number 5 is taken and so is 4, which leaves 3. The size of 3 shows that neither
// existing entry was overwritten.
TEST_F(SewingLines, FilingTakesTheNextFreeKeyBelow)
{
    Testing::Maths maths;
    PolylineMap map{{4, Polyline()}, {5, Polyline()}};
    Polyline line = polyline({at(1, 1)}, 5);
    maths.add2PolylineMap(map, line);
    EXPECT_EQ(1u, map.count(3));
    EXPECT_EQ(3u, map.size());
}

} // namespace
