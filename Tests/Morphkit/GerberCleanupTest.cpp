/*
 * Exercises GerberParser::cleanUpLines, which changes a piece in place: it joins lines that
 * continue each other, sorts inner dots into corners and curve points, drops curve points that lie
 * too close, marks end dots and sets the B-spline flag. The tests build a small piece in memory,
 * run the clean-up on it and read the result back from that same piece. The first entry of
 * piece.lines stands for the piece's own point list, so the lines under test normally follow it
 * and the helpers skip it. Merging is also compared with a slow reference version on pseudo-random
 * lines.
 */
#include "GerberTesting.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSystem;
using namespace QorSystem::Gerber;

namespace {

using Testing::lineOf;

// Without the last two arguments this gives a plain dot with an empty text. Other fields, such as
// rule, interpolated and kind, are set by the tests on the returned copy.
tag_ggtpiece_dot at(int x, int y, int type = kPlainDot, std::string const& attribute = std::string())
{
    tag_ggtpiece_dot dot = Testing::parsedDot(x, y, 0, type);
    dot.attribute = attribute;
    return dot;
}

// A piece whose own point list is one dot far away, followed by the lines.
ggtpiece_piece pieceOf(std::initializer_list<tag_ggtpiece_line> lines)
{
    // The far-off dot keeps the own point list from touching or lying near any dot under test.
    // With an empty argument the piece holds just this list, and lines can be appended later.
    ggtpiece_piece piece;
    piece.lines.push_back(lineOf(kOwnPointsId, 0, {at(-100000, -100000)}));
    piece.lines.insert(piece.lines.end(), lines.begin(), lines.end());
    return piece;
}

// Writes the coordinates in order, such as "0,0 100,0", and an empty string for a line without
// dots. Type, rule, text and corner state are left out, so tests of those must read the dots
// themselves.
std::string shape(tag_ggtpiece_line const& line)
{
    std::string text;
    for (tag_ggtpiece_dot const& dot : line.dots)
        text += (text.empty() ? "" : " ") + std::to_string(dot.x) + "," + std::to_string(dot.y);
    return text;
}

// Leaves out the first entry, the own point list, and keeps the list order, so a comparison also
// notices lines that swapped places. The piece needs at least one line, because stepping past the
// start of an empty list is undefined.
std::vector<std::string> shapes(ggtpiece_piece const& piece)
{
    std::vector<std::string> result;
    for (auto line = std::next(piece.lines.begin()); line != piece.lines.end(); ++line)
        result.push_back(shape(*line));
    return result;
}

TEST(GerberCleanup, ContinuingLinesMergeAgainAndAgain)
{
    ggtpiece_piece piece = pieceOf({lineOf(1, 'I', {at(0, 0), at(100, 0)}), lineOf(2, 'I', {at(200, 0), at(300, 0)}),
                                    lineOf(3, 'I', {at(100, 0), at(200, 0)})});
    GerberParser::cleanUpLines(piece);
    EXPECT_EQ((std::vector<std::string>{"0,0 100,0 200,0 300,0"}), shapes(piece));
}

// Merging as plainly stated: merge the first continuing pair in list order, then start again.
void mergeByRestarting(std::list<tag_ggtpiece_line>& lines)
{
    // The test for dots has to come first: the loop calls back() and front() only on lines that
    // passed here, and both are undefined on an empty line.
    auto mergeable = [](tag_ggtpiece_line const& l) {
        return !l.dots.empty() && !l.isClosed() && (l.id & 0x8000) == 0;
    };
    // Every merge removes one line, so the passes end after at most as many merges as there are
    // lines. Mergeability is tested afresh each time, so a line that a merge has closed takes no
    // further part.
    for (bool merged = true; merged;) {
        merged = false;
        for (auto a = std::next(lines.begin()); a != lines.end() && !merged; ++a)
            for (auto b = std::next(lines.begin()); b != lines.end(); ++b) {
                if (a == b || !mergeable(*a) || !mergeable(*b) || a->kindCode != b->kindCode)
                    continue;
                tag_ggtpiece_dot const& last = a->dots.back();
                tag_ggtpiece_dot const& first = b->dots.front();
                if (last.x != first.x || last.y != first.y || last.rule != first.rule || last.type != first.type
                    || last.interpolated != first.interpolated)
                    continue;
                // The first dot of b equals the last of a and is skipped, so 0,0 100,0 and 100,0
                // 200,0 give 0,0 100,0 200,0. The result stays at a's place in the list with a's
                // id, which affects which pair is found next.
                a->dots.insert(a->dots.end(), std::next(b->dots.begin()), b->dots.end());
                lines.erase(b); // b is gone: leave before the loop steps it
                merged = true;
                break;
            }
    }
}

// Only coordinates and line order are compared. They are enough to tell a different choice of
// partner from the expected one.
TEST(GerberCleanup, MergingMatchesRestartingAfterEveryMerge)
{
    // Short lines along one axis between five points far apart (so no dot becomes a curve
    // point or is close to another), with shared starts so that the order decides, grade
    // rules that may differ at a joint, and rings that close.
    unsigned seed = 12345;
    // A small generator with a fixed seed, so each run sees the same lines and a failing round can
    // be repeated. Unsigned arithmetic wraps in a defined way, and the upper bits are used because
    // the low bits of such a generator repeat after short periods.
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 16) % static_cast<unsigned>(range));
    };
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        ggtpiece_piece piece = pieceOf({});
        for (int i = 0; i < 30; ++i) {
            tag_ggtpiece_line l = lineOf(1 + i, next(3) == 0 ? 'S' : 'I', {});
            for (int d = 0, count = 2 + next(2); d < count; ++d) {
                // The coordinates are 0, 5000, 10000, 15000 or 20000. With 30 lines of two or
                // three dots, many ends and starts coincide.
                l.dots.push_back(at(next(5) * 5000, 0));
                l.dots.back().rule = next(4) == 0 ? 1 : 0;
            }
            piece.lines.push_back(l);
        }
        // The copy must be taken before the clean-up, which changes the piece itself.
        std::list<tag_ggtpiece_line> expected = piece.lines;
        mergeByRestarting(expected);
        GerberParser::cleanUpLines(piece);
        ggtpiece_piece reference;
        reference.lines = expected;
        EXPECT_EQ(shapes(reference), shapes(piece));
    }
}

// Each pair would join at 100,0 but for the one property its name gives. A refused merge leaves
// three entries: the own point list and both lines.
TEST(GerberCleanup, MergingRefusals)
{
    struct Case
    {
        char const* name;
        tag_ggtpiece_line first;
        tag_ggtpiece_line second;
    };
    tag_ggtpiece_dot graded = at(100, 0);
    graded.rule = 4;
    tag_ggtpiece_dot notch = at(100, 0, kNotchDot);
    tag_ggtpiece_dot interpolated = at(100, 0);
    interpolated.interpolated = 1;
    Case const cases[] = {
        {"kind codes differ", lineOf(1, 'I', {at(0, 0), at(100, 0)}), lineOf(2, 'S', {at(100, 0), at(200, 0)})},
        {"never-merge bit", lineOf(1 | 0x8000, 'I', {at(0, 0), at(100, 0)}), lineOf(2, 'I', {at(100, 0), at(200, 0)})},
        {"closed line", lineOf(1, 'I', {at(100, 0), at(100, 100), at(100, 0)}), lineOf(2, 'I', {at(100, 0), at(200, 0)})},
        {"other grade rule", lineOf(1, 'I', {at(0, 0), at(100, 0)}), lineOf(2, 'I', {graded, at(200, 0)})},
        {"other point type", lineOf(1, 'I', {at(0, 0), at(100, 0)}), lineOf(2, 'I', {notch, at(200, 0)})},
        {"other interpolated flag", lineOf(1, 'I', {at(0, 0), at(100, 0)}), lineOf(2, 'I', {interpolated, at(200, 0)})},
        {"ends apart in y only", lineOf(1, 'I', {at(0, 0), at(100, 0)}), lineOf(2, 'I', {at(100, 1), at(200, 0)})},
        {"ends apart in x only", lineOf(1, 'I', {at(0, 0), at(100, 0)}), lineOf(2, 'I', {at(101, 0), at(200, 0)})},
        {"a line without dots", lineOf(1, 'I', {at(0, 0), at(100, 0)}), lineOf(2, 'I', {})},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ggtpiece_piece piece = pieceOf({c.first, c.second});
        GerberParser::cleanUpLines(piece);
        EXPECT_EQ(3u, piece.lines.size());
    }
    // The piece's own point list never takes part.
    ggtpiece_piece own = pieceOf({lineOf(1, 0, {at(-100000, -100000), at(5, 5)})});
    GerberParser::cleanUpLines(own);
    EXPECT_EQ(2u, own.lines.size());
}

// A plain dot becomes a curve point when the line bends there by less than 80 degrees. With no
// bend at all it stays a corner, as do a notch and a dot whose text carries the tab mark, whatever
// the angle.
TEST(GerberCleanup, TheTurnAtADotMakesItACornerOrACurvePoint)
{
    struct Case
    {
        char const* name;
        tag_ggtpiece_dot middle;
        int next[2];
        int type;
        bool corner;
    };
    // From (0, 0) to (10000, 0), then on to `next`.
    Case const cases[] = {
        {"90 degrees", at(10000, 0), {10000, 10000}, kPlainDot, true},
        {"straight on", at(10000, 0), {20000, 0}, kPlainDot, true},
        {"30 degrees", at(10000, 0), {18660, 5000}, kCurveDot, false},
        // Half a degree either side of the corner angle of 80.
        {"80.5 degrees", at(10000, 0), {11651, 9863}, kPlainDot, true},
        {"79.5 degrees", at(10000, 0), {11822, 9833}, kCurveDot, false},
        // A hair either side of it: 80.003 and 79.997 degrees.
        {"80.003 degrees", at(10000, 0), {11736, 9848}, kPlainDot, true},
        {"79.997 degrees", at(10000, 0), {11737, 9848}, kCurveDot, false},
        {"0.011 degrees off straight", at(10000, 0), {20000, 2}, kCurveDot, false},
        {"30 degrees at a notch", at(10000, 0, kNotchDot), {18660, 5000}, kNotchDot, true},
        {"30 degrees at a marked dot", at(10000, 0, kPlainDot, "x\t"), {18660, 5000}, kPlainDot, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ggtpiece_piece piece = pieceOf({lineOf(1, 'I', {at(0, 0), c.middle, at(c.next[0], c.next[1])})});
        GerberParser::cleanUpLines(piece);
        // The neighbours are about 10000 units away, so the middle dot is not dropped as too close
        // and is still the second one.
        tag_ggtpiece_dot const& middle = *std::next(piece.lines.back().dots.begin());
        EXPECT_EQ(c.type, middle.type);
        EXPECT_EQ(c.corner, middle.isCorner());
    }
    // With pi taken as 3.1415926 a right angle comes out as about 90.0000015, hence the tolerance.
    EXPECT_NEAR(90.0, GerberParser::Avoir_Angle(1, 0, 0, 1), 1e-5);
    // A vector of length zero has no direction. The result is exactly 0, not the NaN that dividing
    // by its length would give.
    EXPECT_EQ(0.0, GerberParser::Avoir_Angle(0, 0, 0, 1));
    // A U-turn: the cosine is exactly -1, still within the bound; pi is taken as 3.1415926.
    EXPECT_DOUBLE_EQ(std::acos(-1.0) * 180.0 / 3.1415926, GerberParser::Avoir_Angle(1, 0, -1, 0));
}

// In a closed line the last dot becomes a corner when it is a notch, and only then.
TEST(GerberCleanup, TheLastDotOfAClosedLineIsACornerWhenANotch)
{
    for (int type : {kNotchDot, kPlainDot}) {
        SCOPED_TRACE(type);
        // Only the closing dot gets the type under test; the first dot at the same place stays
        // plain in both rounds.
        ggtpiece_piece piece =
            pieceOf({lineOf(1, 'I', {at(0, 0), at(10000, 0), at(10000, 10000), at(0, 0, type)})});
        GerberParser::cleanUpLines(piece);
        EXPECT_EQ(type == kNotchDot, piece.lines.back().dots.back().isCorner());
    }
}

// With no inner dot there is no turn to judge. The tab is appended to a text already there, so "A"
// becomes "A\t", and the type stays as it was.
TEST(GerberCleanup, TwoDotLinesAndOpenEnds)
{
    ggtpiece_piece piece = pieceOf({lineOf(1, 'I', {at(0, 0), at(1000, 0, kPlainDot, "A")})});
    GerberParser::cleanUpLines(piece);
    tag_ggtpiece_line const& line = piece.lines.back();
    EXPECT_EQ("\t", line.dots.front().attribute);
    EXPECT_EQ("A\t", line.dots.back().attribute);
    EXPECT_EQ(kPlainDot, line.dots.back().type);
}

// Only the ends of open lines other than the piece's own point list are marked, and only
// when they carry a text; a first dot without text is marked in every line.
TEST(GerberCleanup, EndDotsOfOpenLinesWithATextAreMarked)
{
    struct Case
    {
        char const* name;
        bool own;
        tag_ggtpiece_line line;
        char const* first;
        char const* last;
    };
    Case const cases[] = {
        {"open, the last without text", false, lineOf(1, 'I', {at(0, 0), at(1000, 0)}), "\t", ""},
        {"open, both with a text", false, lineOf(1, 'I', {at(0, 0, kPlainDot, "A"), at(1000, 0, kPlainDot, "B")}),
         "A\t", "B\t"},
        {"closed", false,
         lineOf(1, 'I', {at(0, 0, kPlainDot, "A"), at(10000, 0), at(10000, 10000), at(0, 0, kPlainDot, "B")}), "A",
         "B"},
        {"the piece's own point list", true, lineOf(kOwnPointsId, 0, {at(0, 0, kPlainDot, "A"), at(1000, 0, kPlainDot, "B")}),
         "A", "B"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ggtpiece_piece piece;
        if (!c.own)
            piece.lines.push_back(lineOf(kOwnPointsId, 0, {at(-100000, -100000)}));
        piece.lines.push_back(c.line);
        GerberParser::cleanUpLines(piece);
        EXPECT_EQ(c.first, piece.lines.back().dots.front().attribute);
        EXPECT_EQ(c.last, piece.lines.back().dots.back().attribute);
    }
}

TEST(GerberCleanup, CloseCurvePointsGo)
{
    struct Case
    {
        char const* name;
        tag_ggtpiece_line line;
        char const* kept;
    };
    // A gentle arc whose inner dots become curve points, 300 or 400 units apart.
    Case const cases[] = {
        {"300 units apart", lineOf(1, 'I', {at(0, 0), at(2000, 200), at(2300, 200), at(5000, 1000)}),
         "0,0 2000,200 5000,1000"},
        {"400 units apart", lineOf(1, 'I', {at(0, 0), at(2000, 200), at(2400, 200), at(5000, 1000)}),
         "0,0 2000,200 2400,200 5000,1000"},
        // Close below 0.1 * 3937.5 = 393.75 whole units: 393 is, 394 is not.
        {"393 units apart", lineOf(1, 'I', {at(0, 0), at(2000, 200), at(2393, 200), at(5000, 1000)}),
         "0,0 2000,200 5000,1000"},
        {"394 units apart", lineOf(1, 'I', {at(0, 0), at(2000, 200), at(2394, 200), at(5000, 1000)}),
         "0,0 2000,200 2394,200 5000,1000"},
        {"380 units apart, the later one to the left", lineOf(1, 'I', {at(5000, 1000), at(2380, 200), at(2000, 200), at(0, 0)}),
         "5000,1000 2380,200 0,0"},
        {"100 units from a corner", lineOf(1, 'I', {at(0, 0), at(100, 5), at(3000, 400), at(3000, 5000)}),
         "0,0 3000,400 3000,5000"},
        // The same, turned and moved so that the corner lies just across a multiple of 788
        // units from the curve point, in x and in y, either way.
        {"100 units from a corner across 2364 in y", lineOf(1, 'I', {at(0, 2400), at(5, 2300), at(400, -600), at(5000, -600)}),
         "0,2400 400,-600 5000,-600"},
        {"100 units from a corner across 2364 in x", lineOf(1, 'I', {at(2400, 0), at(2300, 5), at(-600, 400), at(-600, 5000)}),
         "2400,0 -600,400 -600,5000"},
        {"100 units from a corner across 2364 in y, downwards", lineOf(1, 'I', {at(0, 2300), at(5, 2400), at(400, 5300), at(5000, 5300)}),
         "0,2300 400,5300 5000,5300"},
        {"the closing dot stays", lineOf(1, 'I', {at(0, 0), at(3000, 300), at(6000, 1200), at(4000, 4000),
                                                  at(100, 200), at(0, 0)}),
         "0,0 3000,300 6000,1200 4000,4000 0,0"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ggtpiece_piece piece = pieceOf({c.line});
        GerberParser::cleanUpLines(piece);
        EXPECT_EQ(c.kept, shape(piece.lines.back()));
    }
}

// Both conditions are needed. 0x147 and 0x47 share their low byte and differ only in the byte
// above it, and the third case keeps 0x147 but changes the kind of the first dot.
TEST(GerberCleanup, AGradeLineWithAHighKindByteAsksForBSplines)
{
    struct Case
    {
        int kindCode;
        int dotKind;
        bool bspline;
    };
    for (Case const& c : {Case{0x147, 65535, true}, Case{0x47, 65535, false}, Case{0x147, 0, false}}) {
        SCOPED_TRACE(c.kindCode);
        tag_ggtpiece_dot first = at(0, 0);
        first.kind = c.dotKind;
        ggtpiece_piece piece = pieceOf({lineOf(1, c.kindCode, {first, at(100, 0)})});
        GerberParser::cleanUpLines(piece);
        EXPECT_EQ(c.bspline, piece.bspline);
    }
}

} // namespace
