/*
 * Checks how parsed pieces turn into converter records: the grading per size, interpolated dots,
 * curve runs, the filing of lines by kind letter and the joining of lines whose ends meet. The
 * conversion tests build a piece in memory with gradedPiece, pass it through convert and compare
 * the record's points as text from unitsOf, so a mismatch shows the whole result at once. The
 * curve and joining tests call rebuildRuns, connectTo, mergeLines and LineJoiner directly on
 * points made by typed and line. The last test runs two ways of joining side by side on generated
 * lines and expects equal maps.
 */
#include "GerberTesting.h"

#include <QorImpExp/BSpline.h>

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSystem;
using namespace QorSystem::Gerber;

namespace {

// File units per unit of converted length: a dot at 7875 comes out at just about 2. Expected
// coordinates are written as quotients by this value, since the result is not exactly a round
// number.
const double kDivisor = 3937.5000000000614;

using Testing::lineOf;

tag_ggtpiece_dot at(int x, int y, int rule = 1, int type = kPlainDot)
{
    return Testing::parsedDot(x, y, rule, type);
}

// Carries rule 0 because its grading is worked out from the graded dots on either side of it; the
// tests therefore put such dots between two dots that have rules.
tag_ggtpiece_dot between(int x, int y)
{
    tag_ggtpiece_dot dot = at(x, y, 0);
    dot.interpolated = 1;
    return dot;
}

// A piece of n sizes around `base` whose rule 1 has the per-step deltas given.
ggtpiece_piece gradedPiece(int sizes, int base, std::vector<std::pair<int, int>> const& steps,
                           std::vector<tag_ggtpiece_dot> const& own)
{
    ggtpiece_piece piece;
    piece.name = QStringLiteral("FRONT");
    piece.sizeCount = sizes;
    piece.baseSize = base;
    GradeRule rule;
    rule.number = 1;
    rule.deltas = steps;
    piece.rules.push_back(rule);
    // There is one step fewer than sizes, and each step gets an interval of its own, so steps[i]
    // is the growth from size i to size i + 1. A piece of one size gets no steps.
    for (int step = 0; step + 1 < sizes; ++step)
        piece.stepIntervals.push_back(step);
    piece.lines.push_back(lineOf(kOwnPointsId, 0, own));
    return piece;
}

// The size window is set before convertPiece because the grading is laid out in it. EXPECT_EQ is
// used since ASSERT_EQ returns without a value and so does not compile in a function with a
// result; the empty record avoids reading out[0] when nothing was made.
Converter::ConverterPieces convert(ggtpiece_piece& piece, int documentSizes, int documentBase)
{
    GerberParser parser;
    parser.setSizeWindow(documentSizes, documentBase);
    std::vector<Converter::ConverterPieces> out;
    parser.convertPiece(piece, out);
    EXPECT_EQ(1u, out.size());
    return out.empty() ? Converter::ConverterPieces() : out[0];
}

// The grading of a point in whole file units, "dx,dy" per size.
std::string unitsOf(Point const& point)
{
    // Rounding to whole units removes the error left by the division, so that a delta of 10 reads
    // as 10 and the text can be compared exactly.
    std::string text;
    for (PointOffset const& v : point.grading)
        text += (text.empty() ? "" : " ") + std::to_string(std::lround(v.x() * kDivisor)) + ","
              + std::to_string(std::lround(v.y() * kDivisor));
    return text;
}

// Needs a record with at least one outline that has at least one vertex; begin() and front() are
// not to be read otherwise.
Point const& firstOutlinePoint(Converter::ConverterPieces const& record)
{
    return record.outline.begin()->second.vertices.front();
}

TEST(GerberConversion, GradingBySizeWindowAndPerStepDeltas)
{
    struct Case
    {
        char const* name;
        int sizes;
        int base;
        std::vector<std::pair<int, int>> steps;
        int documentSizes;
        int documentBase;
        char const* grading;
    };
    // Deltas add up away from the base and are subtracted below it. With base 2 of three sizes,
    // size 1 is -(20,5) and size 0 is -(20,5) - (10,0) = -30,-5. The two bases are laid on each
    // other: base 2 on document base 3 shifts a piece size up by one slot, giving -3 -2 0 4 12 in
    // slots 1 to 5 and zeros in slots 0 and 6. With document base 1 the shift is down by one, and
    // the sizes that fall outside are left out.
    Case const cases[] = {
        {"two steps around the base", 3, 1, {{10, 0}, {20, 5}}, 3, 1, "-10,0 0,0 20,5"},
        {"base as last size", 3, 2, {{10, 0}, {20, 5}}, 3, 2, "-30,-5 -20,-5 0,0"},
        {"piece base 2 in a 7-size set with base 3", 5, 2, {{1, 0}, {2, 0}, {4, 0}, {8, 0}}, 7, 3,
         "0,0 -3,0 -2,0 0,0 4,0 12,0 0,0"},
        {"more sizes than the document", 5, 2, {{1, 0}, {2, 0}, {4, 0}, {8, 0}}, 3, 1, "-2,0 0,0 4,0"},
        {"a base one past the last size grades nothing", 2, 2, {{10, 0}}, 3, 2, "0,0 0,0 0,0"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        ggtpiece_piece piece = gradedPiece(c.sizes, c.base, c.steps, {at(0, 0), at(7875, 0), at(7875, 7875)});
        Converter::ConverterPieces const record = convert(piece, c.documentSizes, c.documentBase);
        ASSERT_EQ(1u, record.outline.size());
        EXPECT_EQ(c.grading, unitsOf(firstOutlinePoint(record)));
        // The second corner is expected at the same place in each case: the window changes the
        // grading, not the position at the base size.
        EXPECT_DOUBLE_EQ(7875 / kDivisor, std::next(record.outline.begin()->second.vertices.begin())->x);
    }
}

TEST(GerberConversion, AReferenceLineAlongYTurnsTheDelta)
{
    tag_ggtpiece_dot turned = at(0, 0);
    turned.referenceLine = 5;
    ggtpiece_piece piece = gradedPiece(2, 0, {{10, 0}}, {turned, at(7875, 0), at(7875, 7875)});
    piece.lines.push_back(lineOf(5, 'G', {at(100, 100), at(100, 900)}));
    Converter::ConverterPieces const record = convert(piece, 2, 0);
    EXPECT_EQ("0,0 0,10", unitsOf(firstOutlinePoint(record)));
    // The grade line itself is no line of the record.
    EXPECT_TRUE(record.internalLines.empty());
    EXPECT_TRUE(record.sewingLines.empty());
    EXPECT_EQ(1u, record.outline.size());
}

// The turned delta is cut towards zero; a reference line that is missing, of one dot or of
// two dots on one place turns nothing; of two lines with the id the first counts.
TEST(GerberConversion, ReferenceLinesTurnDeltasCutTowardsZero)
{
    struct Case
    {
        char const* name;
        std::vector<tag_ggtpiece_line> lines;
        char const* grading;
    };
    // At 45 degrees (-10, 0) becomes about (-7.07, -7.07). The negative delta tells cutting from
    // rounding down, which would give -8. The direction comes from the first two dots: where they
    // coincide, the third dot at (200, 200) does not supply one, and the delta stays as it is.
    Case const cases[] = {
        {"at 45 degrees", {lineOf(5, 'G', {at(100, 100), at(200, 200)})}, "0,0 -7,-7"},
        {"missing", {lineOf(6, 'G', {at(100, 100), at(200, 200)})}, "0,0 -10,0"},
        {"of one dot", {lineOf(5, 'G', {at(100, 100)})}, "0,0 -10,0"},
        {"of two dots on one place", {lineOf(5, 'G', {at(100, 100), at(100, 100), at(200, 200)})}, "0,0 -10,0"},
        {"the first of two", {lineOf(5, 'G', {at(100, 100), at(100, 900)}), lineOf(5, 'G', {at(100, 100), at(200, 200)})},
         "0,0 0,-10"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        tag_ggtpiece_dot turned = at(0, 0);
        turned.referenceLine = 5;
        ggtpiece_piece piece = gradedPiece(2, 0, {{-10, 0}}, {turned, at(7875, 0), at(7875, 7875)});
        piece.lines.insert(piece.lines.end(), c.lines.begin(), c.lines.end());
        Converter::ConverterPieces const record = convert(piece, 2, 0);
        EXPECT_EQ(c.grading, unitsOf(firstOutlinePoint(record)));
    }
}

TEST(GerberConversion, InterpolatedDotsBlendTheirGradedNeighbours)
{
    struct Case
    {
        char const* name;
        std::pair<int, int> first;  // rule 1, of P at (0, 0)
        std::pair<int, int> second; // rule 2, of Q at (8000, 0)
        std::vector<tag_ggtpiece_dot> inner;
        std::vector<std::string> gradings; // of P, the dots between, Q
    };
    // The last case in numbers, in thousands: the dot (3, 1) is √10 from P, √26 from Q, and the
    // chord is 8 long. P's (7, 3) turned clockwise by the angle at Q and weighted by √26/8 gives
    // (38, 8)/8. Q's (2, 11) turned the other way by the angle at P and weighted by √10/8 gives
    // (-5, 35)/8. The sum is (33, 43)/8 = (4.125, 5.375), rounded down to 4,5.
    Case const cases[] = {
        // Halfway: the mean, rounded down; a dot on Q (the clean-up's to drop) takes Q's.
        {"on the chord", {10, 1}, {21, 2}, {between(4000, 0), between(8000, 0)},
         {"0,0 10,1", "0,0 15,1", "0,0 21,2", "0,0 21,2"}},
        // Below zero the mean rounds down too: (-15.5, -1.5) gives (-16, -2).
        {"on the chord, below zero", {-10, -1}, {-21, -2}, {between(4000, 0), between(8000, 0)},
         {"0,0 -10,-1", "0,0 -16,-2", "0,0 -21,-2", "0,0 -21,-2"}},
        // P's turned by the angle at Q, Q's by the angle at P, weighted by the distances:
        // (4.125, 5.375) worked out by hand.
        {"off the chord", {7, 3}, {2, 11}, {between(3000, 1000)}, {"0,0 7,3", "0,0 4,5", "0,0 2,11"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The piece has no own points here, as only the 'I' line is looked at. Rule 2 is added by
        // hand because gradedPiece makes rule 1 alone.
        ggtpiece_piece piece = gradedPiece(2, 0, {c.first}, {});
        GradeRule second;
        second.number = 2;
        second.deltas = {c.second};
        piece.rules.push_back(second);
        std::vector<tag_ggtpiece_dot> dots = c.inner;
        dots.insert(dots.begin(), at(0, 0, 1));
        dots.push_back(at(8000, 0, 2));
        piece.lines.push_back(lineOf(3, 'I', dots));
        Converter::ConverterPieces const record = convert(piece, 2, 0);
        ASSERT_EQ(1u, record.internalLines.size());
        std::vector<std::string> gradings;
        for (Point const& point : record.internalLines.begin()->second.vertices)
            gradings.push_back(unitsOf(point));
        EXPECT_EQ(c.gradings, gradings);
    }
}

// The types used in these tests are 0 for a plain point, 2 for a curve point and 3 for a notch.
Point typed(double x, double y, int type)
{
    Point point;
    point.x = x;
    point.y = y;
    point.type = type;
    return point;
}

// QString::number gives six significant digits, enough to show 1.00099 in full while rounding
// noise in the last bits of a double stays out of the text.
std::string shapeOf(VertexList const& points)
{
    std::string text;
    for (Point const& p : points)
        text += (text.empty() ? "" : " ") + QString::number(p.x).toStdString() + ","
              + QString::number(p.y).toStdString();
    return text;
}

TEST(GerberConversion, CurveRunsAreThinnedOrSmoothed)
{
    // S S C C S S: the curve run (S C C S) loses its inner point on the chord.
    VertexList points = {typed(0, 0, 0), typed(1, 0, 0), typed(2, 0.5, 2),
                               typed(3, 1, 2), typed(4, 3, 0), typed(5, 3, 0)};
    // The run takes in the plain point on each side, from (1, 0) to (4, 3). (2, 0.5) is halfway
    // between (1, 0) and (3, 1) and goes; (3, 1) is off the chord to (4, 3) and stays. The plain
    // points outside the run are not touched.
    VertexList thinned = points;
    rebuildRuns(thinned, false);
    EXPECT_EQ("0,0 1,0 3,1 4,3 5,3", shapeOf(thinned));

    // With B-splines the curve run is replaced by the curve's points.
    std::vector<std::vector<Point>> runs;
    Import::BSpline::Maker const previous = Import::BSpline::setMaker([&runs](std::vector<Point> const& run) {
        runs.push_back(run);
        return std::vector<Point>{run.front(), typed(2.5, 0.5, 2), run.back()};
    });
    VertexList smoothed = points;
    rebuildRuns(smoothed, true);
    // Put back before the first ASSERT, which could leave the test early: the maker is shared by
    // later tests and holds a reference to the local runs.
    Import::BSpline::setMaker(previous);
    ASSERT_EQ(1u, runs.size());
    EXPECT_EQ(4u, runs[0].size());
    EXPECT_EQ("0,0 1,0 2.5,0.5 4,3 5,3", shapeOf(smoothed));
}

// Off the axes: (1, 2) lies on the chord from (0, 1) to (2, 3) and goes; (2, 3) is off the
// chord from (1, 2) to (3, 5) and stays.
TEST(GerberConversion, ThinningTestsTheChordAwayFromTheAxes)
{
    // The plain ends bracket both curve points, so the whole list is one run. At x = 2 the chord
    // from (1, 2) to (3, 5) is at 3.5, half a unit above the point kept.
    VertexList points = {typed(0, 1, 0), typed(1, 2, 2), typed(2, 3, 2), typed(3, 5, 0)};
    rebuildRuns(points, false);
    EXPECT_EQ("0,1 2,3 3,5", shapeOf(points));
}

TEST(GerberConversion, TheSplineRunsFromTheFirstToTheLastPoint)
{
    std::vector<Point> run = {typed(0, 0, 0), typed(1, 1, 2), typed(2, 1, 2), typed(3, 0, 0)};
    for (Point& point : run)
        point.grading = {GeoPoint2D(0, 0), GeoPoint2D(1, 2)};
    // The steps build on one another and are called in this order: nodes, then control points,
    // then the sampled curve that curvePoints hands out.
    Import::BSpline spline(run);
    spline.getNodeVector();
    spline.getControlPnts();
    spline.getBSplinePnts();
    std::vector<Point> const& curve = spline.curvePoints();
    // Four points make three spans; the last 1 is the end point, since neighbouring spans share a
    // sample. The sample at kSamplesPerSpan is thus the second given point, and finding (1, 1)
    // there shows that the curve passes through it.
    ASSERT_EQ(3u * Import::BSpline::kSamplesPerSpan + 1, curve.size());
    EXPECT_EQ("0,0", shapeOf({curve.front()}));
    EXPECT_EQ("3,0", shapeOf({curve.back()}));
    EXPECT_EQ("1,1", shapeOf({curve[Import::BSpline::kSamplesPerSpan]}));
    // A run graded by one vector keeps it all along, and the inner points are curve points.
    for (std::size_t i = 1; i + 1 < curve.size(); ++i) {
        EXPECT_EQ(Point::CurvePoint, curve[i].type);
        EXPECT_NEAR(2.0, curve[i].grading[1].y(), 1e-12);
    }
    // Halfway along the middle span of this symmetric run lies on its axis.
    EXPECT_NEAR(1.5, curve[Import::BSpline::kSamplesPerSpan + 2].x, 1e-12);
}

Polyline line(std::initializer_list<Point> points, int number)
{
    Polyline result;
    result.number = number;
    result.vertices.assign(points.begin(), points.end());
    return result;
}

TEST(GerberConversion, LinesWhoseEndsMeetAreJoined)
{
    struct Case
    {
        char const* name;
        Polyline added;
        char const* joined;
    };
    // The line on file runs from (0, 0) to (1, 0). In the turning case the joined text has 1,0 and
    // not 1,0.0005, so the vertex already on file is kept and the added one that met it is
    // dropped. The numbers 1 and 2 differ, which does not matter for lines of plain points.
    Case const cases[] = {
        {"plain junction on the line is dropped", line({typed(1.0005, 0, 0), typed(2, 0, 0)}, 2), "0,0 2,0"},
        {"a turning junction stays", line({typed(1, 0.0005, 0), typed(1, 5, 0)}, 2), "0,0 1,0 1,5"},
        {"reversed", line({typed(3, 0, 0), typed(1, 0, 0)}, 2), "0,0 3,0"},
        {"before the start", line({typed(-2, 0, 0), typed(0, 0, 0)}, 2), "-2,0 1,0"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Converter::PolylineMap map;
        map[1] = line({typed(0, 0, 0), typed(1, 0, 0)}, 1);
        // connectTo takes a line it may change, so it gets a copy and the case stays as written.
        Polyline added = c.added;
        EXPECT_TRUE(connectTo(map, added));
        ASSERT_EQ(1u, map.size());
        EXPECT_EQ(c.joined, shapeOf(map[1].vertices));
    }
    // A gap of 0.01 is too wide to join: the call reports false and leaves the line on file as it
    // was, and the caller still has to add the other line.
    Converter::PolylineMap map;
    map[1] = line({typed(0, 0, 0), typed(1, 0, 0)}, 1);
    Polyline apart = line({typed(1.01, 0, 0), typed(2, 0, 0)}, 2);
    EXPECT_FALSE(connectTo(map, apart));
    EXPECT_EQ("0,0 1,0", shapeOf(map[1].vertices));
}

// Each of the four meetings of ends keeps b's vertices in the order along the joined line.
TEST(GerberConversion, AMergeKeepsTheOrderAlongTheJoinedLine)
{
    struct Case
    {
        char const* name;
        VertexList b;
        char const* joined;
    } const cases[] = {
        {"b's end on a's start", {typed(-2, 1, 0), typed(-1, 1, 0), typed(0, 0, 0)}, "-2,1 -1,1 0,0 1,0"},
        {"b's end on a's end", {typed(3, 1, 0), typed(2, 1, 0), typed(1, 0, 0)}, "0,0 1,0 2,1 3,1"},
        {"b's start on a's start", {typed(0, 0, 0), typed(-1, 1, 0), typed(-2, 1, 0)}, "-2,1 -1,1 0,0 1,0"},
        {"b's start on a's end", {typed(1, 0, 0), typed(2, 1, 0), typed(3, 1, 0)}, "0,0 1,0 2,1 3,1"},
    };
    for (Case const& c : cases) {
        VertexList a = {typed(0, 0, 0), typed(1, 0, 0)};
        VertexList b = c.b;
        EXPECT_TRUE(mergeLines(a, b)) << c.name;
        EXPECT_EQ(c.joined, shapeOf(a)) << c.name;
        EXPECT_TRUE(b.empty()) << c.name;
    }
}

TEST(GerberConversion, LinesWithCurvePointsJoinOnlyWithTheSameId)
{
    // One curve point in either line makes the numbers count: 4 with 5 is refused, 4 with 4 is
    // accepted. Without curve points 7 and 5 may join.
    Polyline curved = line({typed(0, 0, 0), typed(0.5, 0.2, 2), typed(1, 0, 0)}, 4);
    EXPECT_FALSE(canBeConnected(curved, line({typed(1, 0, 0), typed(2, 0, 0)}, 5)));
    EXPECT_TRUE(canBeConnected(curved, line({typed(1, 0, 0), typed(2, 0, 0)}, 4)));
    EXPECT_TRUE(canBeConnected(line({typed(1, 0, 0)}, 7), line({typed(1, 0, 0)}, 5)));
}

TEST(GerberConversion, LinesAreFiledByTheirKindLetter)
{
    // The two 'S' lines meet at (4000, 400) and become one line of three vertices. Each dot of the
    // 'D' line becomes a hole. The one-dot 'X' line is reported and not filed, the two-dot one is
    // filed under its id 7, and the 'G' line leaves nothing in the record.
    ggtpiece_piece piece = gradedPiece(1, 0, {}, {at(0, 0), at(8000, 0), at(8000, 8000), at(0, 0)});
    piece.lines.push_back(lineOf(2, 'S', {at(400, 400), at(4000, 400)}));
    piece.lines.push_back(lineOf(3, 'S', {at(4000, 400), at(4000, 4000)}));
    piece.lines.push_back(lineOf(4, 'D', {at(1000, 1000), at(2000, 1000)}));
    // It starts on the piece's first dot (0, 0) and is therefore turned round: the record's start
    // is at 8000 and its end at 0.
    piece.lines.push_back(lineOf(5, 'M', {at(0, 0), at(8000, 8000)}));
    piece.lines.push_back(lineOf(6, 'X', {at(3000, 3000)}));
    piece.lines.push_back(lineOf(7, 'X', {at(3000, 3000), at(3500, 3000)}));
    piece.lines.push_back(lineOf(8, 'G', {at(1, 1), at(2, 2)}));
    // Set up before the conversion so that it catches the messages written during it.
    Testing::MessageCatcher messages;
    Converter::ConverterPieces const record = convert(piece, 1, 0);
    ASSERT_EQ(1u, record.sewingLines.size());
    EXPECT_EQ(3u, record.sewingLines.begin()->second.vertices.size());
    EXPECT_EQ(2u, record.punchHoles.size());
    EXPECT_EQ(1, record.mirrorLine.number);
    EXPECT_DOUBLE_EQ(8000 / kDivisor, record.mirrorLine.start.x);
    EXPECT_DOUBLE_EQ(0.0, record.mirrorLine.end.x);
    ASSERT_EQ(1u, record.internalLines.size());
    EXPECT_EQ(7, record.internalLines.begin()->first);
    ASSERT_EQ(1u, messages.debugs.size());
    EXPECT_NE(std::string::npos, messages.debugs[0].find("piece  FRONT  Invalid dot number  1")) << messages.debugs[0];
    EXPECT_EQ("FRONT", record.pieceName);
    ASSERT_EQ(3, record.pieceInfo.size());
    EXPECT_EQ(QStringLiteral("PIECE NAME:FRONT"), record.pieceInfo[0].text);
}

// Ends meet within 0.001; a plain junction goes within 0.1 of the line through its plain
// neighbours: each a hair either side.
TEST(GerberConversion, JoiningBoundsAHairEitherSide)
{
    struct Case
    {
        char const* name;
        VertexList a, b;
        bool merged;
        char const* joined;
    } const cases[] = {
        {"ends 0.00099 apart meet", {typed(0, 0, 0), typed(1, 0, 0)}, {typed(1.00099, 0, 0), typed(1.00099, 1, 0)},
         true, "0,0 1,0 1.00099,1"},
        {"ends 0.00101 apart do not", {typed(0, 0, 0), typed(1, 0, 0)}, {typed(1.00101, 0, 0), typed(1.00101, 1, 0)},
         false, "0,0 1,0"},
        {"a junction 0.0999 off the line goes", {typed(0, 0, 0), typed(1, 0.0999, 0)}, {typed(1, 0.0999, 0), typed(2, 0, 0)},
         true, "0,0 2,0"},
        {"a junction 0.1001 off the line stays", {typed(0, 0, 0), typed(1, 0.1001, 0)},
         {typed(1, 0.1001, 0), typed(2, 0, 0)}, true, "0,0 1,0.1001 2,0"},
        {"a notch junction stays", {typed(0, 0, 0), typed(1, 0, 3)}, {typed(1, 0, 3), typed(2, 0, 0)}, true,
         "0,0 1,0 2,0"},
        {"a junction beside a curve point stays", {typed(0, 0, 2), typed(1, 0, 0)}, {typed(1, 0, 0), typed(2, 0, 0)}, true,
         "0,0 1,0 2,0"},
        {"a junction before a curve point stays", {typed(0, 0, 0), typed(1, 0, 0)}, {typed(1, 0, 0), typed(2, 0, 2)}, true,
         "0,0 1,0 2,0"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        VertexList a = c.a;
        VertexList b = c.b;
        EXPECT_EQ(c.merged, mergeLines(a, b));
        // Checked after a refused merge as well, where the first line has to keep its vertices.
        EXPECT_EQ(c.joined, shapeOf(a));
    }
}

// The kind letter is the code's low byte; 'S' of the own points' id, and 'M' of one point, are
// no sewing or mirror line; a mirror line not starting at the piece's first dot keeps its way.
TEST(GerberConversion, KindLettersAtTheirEdges)
{
    // Code 0x100 has a low byte of 0 and so makes a second outline, under id 2. The 'S' line with
    // the own points' id ends up as the one internal line. The 'M' line of one dot leaves the
    // mirror number at -1, and the empty 'X' line adds nothing.
    ggtpiece_piece piece = gradedPiece(1, 0, {}, {at(0, 0), at(8000, 0), at(8000, 8000), at(0, 0)});
    piece.lines.push_back(lineOf(2, 0x100, {at(100, 100), at(200, 100), at(200, 200), at(100, 100)}));
    piece.lines.push_back(lineOf(3, 0x100 | 'S', {at(400, 400), at(4000, 400)}));
    piece.lines.push_back(lineOf(kOwnPointsId, 'S', {at(5000, 5000), at(6000, 5000)}));
    piece.lines.push_back(lineOf(5, 'M', {at(7000, 7000)}));
    piece.lines.push_back(lineOf(6, 0x100 | 'G', {at(1, 1), at(2, 2)}));
    // The dots are out of order in x, so that the checks on the first and last hole show the holes
    // keep the order of the dots.
    piece.lines.push_back(lineOf(7, 'D', {at(2000, 1000), at(1000, 1000), at(3000, 1000)}));
    piece.lines.push_back(lineOf(8, 'X', {}));
    Converter::ConverterPieces const record = convert(piece, 1, 0);
    EXPECT_EQ(2u, record.outline.size());
    EXPECT_EQ(1u, record.outline.count(2));
    ASSERT_EQ(1u, record.sewingLines.size());
    EXPECT_EQ(3, record.sewingLines.begin()->first);
    ASSERT_EQ(1u, record.internalLines.size());
    EXPECT_DOUBLE_EQ(5000 / kDivisor, record.internalLines.begin()->second.vertices.front().x);
    EXPECT_EQ(-1, record.mirrorLine.number);
    ASSERT_EQ(3u, record.punchHoles.size());
    EXPECT_DOUBLE_EQ(2000 / kDivisor, record.punchHoles.front().x);
    EXPECT_DOUBLE_EQ(3000 / kDivisor, record.punchHoles.back().x);

    // This mirror line starts at (4000, 0), not on the first dot (0, 0), so its start and end are
    // expected in the order given.
    ggtpiece_piece mirrored = gradedPiece(1, 0, {}, {at(0, 0), at(8000, 0), at(8000, 8000), at(0, 0)});
    mirrored.lines.push_back(lineOf(5, 'M', {at(4000, 0), at(0, 8000)}));
    Converter::ConverterPieces const kept = convert(mirrored, 1, 0);
    EXPECT_EQ(1, kept.mirrorLine.number);
    EXPECT_DOUBLE_EQ(4000 / kDivisor, kept.mirrorLine.start.x);
    EXPECT_DOUBLE_EQ(8000 / kDivisor, kept.mirrorLine.end.y);
}

} // namespace

// The joiner gives the map that joining line by line with connectTo and adding what it did
// not join with add2PolylineMap gives: the same keys, vertices, types and numbers, for lines of
// a few numbers whose ends often meet (exactly, within the distance, or just past it).
TEST(GerberConversion, TheLineJoinerJoinsEndsOnEitherSideOfAGridLine)
{
    // Ends 0.0002 apart, so meeting (within 0.001), on the two sides of a multiple of 0.002 in
    // x or in y, either line first.
    struct Case
    {
        char const* name;
        Point end, start;
    } const cases[] = {
        {"y, upwards", typed(1, 0.0019, 0), typed(1, 0.0021, 0)},
        {"y, downwards", typed(1, 0.0021, 0), typed(1, 0.0019, 0)},
        {"x, to the right", typed(0.0019, 1, 0), typed(0.0021, 1, 0)},
        {"x, to the left", typed(0.0021, 1, 0), typed(0.0019, 1, 0)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Converter::PolylineMap joined;
        LineJoiner joiner(joined);
        Polyline first = line({typed(-3, -4, 0), c.end}, 1);
        Polyline second = line({c.start, typed(5, 7, 0)}, 1);
        // The first line finds an empty map and is filed as new, which add reports as false; the
        // second is joined to it, so one line remains.
        EXPECT_FALSE(joiner.add(first));
        EXPECT_TRUE(joiner.add(second));
        EXPECT_EQ(1u, joined.size());
    }
}

TEST(GerberConversion, TheLineJoinerFilesAsConnectToAndAdd2PolylineMap)
{
    Converter::ConvertMath maths(Import::ImpExpConvert);
    // A fixed seed makes each run use the same lines, so a failing round can be repeated. The
    // unsigned product wraps by definition, and the upper bits are taken because the low bits of
    // such a generator repeat quickly.
    unsigned seed = 54;
    auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return (seed >> 16) % n;
    };
    // Meeting is not transitive: along one axis 0 meets 0.0005 and 0.0005 meets 0.0011, but 0 does
    // not meet 0.0011. The result thus depends on which line on file is taken, and the joiner has
    // to choose as connectTo does.
    double const offsets[] = {0.0, 0.0005, 0.00099, 0.0011, 0.3};
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        Converter::PolylineMap expected, joined;
        LineJoiner joiner(joined);
        // Sixty lines with four numbers on a grid of 5 by 3 places, so that both shared ends and
        // clashes of number come up.
        for (int i = 0; i < 60; ++i) {
            Polyline added;
            added.number = static_cast<int>(next(4)) + 1;
            int const count = 2 + static_cast<int>(next(3));
            for (int k = 0; k < count; ++k) {
                Point p;
                p.x = static_cast<double>(next(5)) + offsets[next(5)];
                p.y = static_cast<double>(next(3)) + offsets[next(5)];
                // About one point in six is a curve point, which limits its line to joining lines
                // of the same number.
                p.type = next(6) == 0 ? 2 : 0;
                added.vertices.push_back(p);
            }
            // Both ways may change the line they are given, so each works on its own.
            Polyline copy = added;
            if (!connectTo(expected, copy))
                maths.add2PolylineMap(expected, copy);
            joiner.add(added);
        }
        // The loop below moves both iterators but tests one of them, so maps of different size
        // would run past an end. The same holds for the vertices further down.
        ASSERT_EQ(expected.size(), joined.size());
        for (auto e = expected.begin(), j = joined.begin(); e != expected.end(); ++e, ++j) {
            EXPECT_EQ(e->first, j->first);
            EXPECT_EQ(e->second.number, j->second.number);
            ASSERT_EQ(e->second.vertices.size(), j->second.vertices.size()) << "key " << e->first;
            for (auto a = e->second.vertices.begin(), b = j->second.vertices.begin(); a != e->second.vertices.end();
                 ++a, ++b) {
                // Compared exactly, without a tolerance: both ways are expected to carry over the
                // given coordinates, not to compute new ones.
                EXPECT_EQ(a->x, b->x);
                EXPECT_EQ(a->y, b->y);
                EXPECT_EQ(a->type, b->type);
            }
        }
    }
}
