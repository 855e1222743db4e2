/*
 * Checks the maths that turns imported outlines into graded pieces: refining polylines by
 * validation curves, chaining open polylines, grading from rules or from drawn sizes, and adding
 * and laying out pieces in a document. Small builders make points, polylines and square pieces
 * with known coordinates, and the expected values follow from those by hand. Many of the functions
 * under test change their arguments: they take lines out of a map, retype vertices or empty a
 * piece, so tests copy what they compare with later. The progress test also reads a call log
 * shared through GetInfoBox, which has to be cleared between readings.
 */
#include "GradedDXFImport.h"
#include "PattDXFMaths.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <QorCore/InfoBox.h>
#include <QorImpExp/RuleTable.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/PieceEditor.h>

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>

using namespace QorSystem;
using namespace QorSystem::Import;

namespace {

// One row of a polyline written as {x, y, type, tag}. In type, 1 is a turn point, 2 a curve point
// and 3 a notch; the tag is the number of the grade rule the point refers to, with 0 for a point
// without a rule.
struct Vertex
{
    double x;
    double y;
    int type;
    int tag;
};

// The defaults give a plain point without a grade rule, so a test that passes just coordinates
// states that the point carries no marks of its own.
Point point(double x, double y, int type = Point::PlainPoint, int tag = 0)
{
    Point p;
    p.x = x;
    p.y = y;
    p.type = type;
    p.tag = tag;
    return p;
}

// The polyline's number is not set here. Tests that check which polyline survives set it
// themselves, along with a layer and flags that differ from those of the curve.
Polyline polyline(std::initializer_list<Vertex> vertices, int layer = 1, int flags = -1)
{
    Polyline line;
    line.layer = layer;
    line.flags = flags;
    for (Vertex const& v : vertices)
        line.vertices.push_back(point(v.x, v.y, v.type, v.tag));
    return line;
}

std::vector<int> types(Polyline const& line)
{
    std::vector<int> result;
    for (Point const& p : line.vertices)
        result.push_back(p.type);
    return result;
}

// The pairs are compared as exact doubles, so expectations built on this hold just where the code
// under test hands coordinates through unchanged. Computed coordinates need a tolerance instead.
std::vector<std::pair<double, double>> positions(Polyline const& line)
{
    std::vector<std::pair<double, double>> result;
    for (Point const& p : line.vertices)
        result.push_back(std::make_pair(p.x, p.y));
    return result;
}

// The table names the sizes but holds no RULE entry, so any grading found after using it has to
// come from the drawn sizes. A grading has one offset per size, in the order of the list given
// here.
RuleTable sizes(QByteArray const& list, QByteArray const& base)
{
    RuleTable rules;
    EXPECT_TRUE(rules.read("UNITS: METRIC\nSAMPLE SIZE: " + base + "\nSIZE LIST: " + list + "\nEND\n", 1.0));
    return rules;
}

// The ring has five vertices because the closing point repeats the first. The reference line
// starts at the lower left corner, which is how a size drawn elsewhere is brought onto the base:
// square(20, 11, "L") spans x from 20 to 31 and is moved left by 20 before it is compared. All
// squares share one piece name, so they pass as sizes of one piece.
PattDxfPiece square(double x, double size, std::string const& sizeName)
{
    PattDxfPiece piece;
    piece.sizeName = sizeName;
    piece.pieceName = "P";
    piece.gradeReferenceLine.start = point(x, 0);
    piece.boundary[0] = polyline({{x, 0, 1, 0}, {x + size, 0, 1, 0}, {x + size, size, 1, 0}, {x, size, 1, 0}, {x, 0, 1, 0}});
    return piece;
}

// Each call builds a new object, so one step of a test cannot lean on state that an earlier step
// left in it.
PattDXFMaths maths()
{
    return PattDXFMaths(ImpExpDxf);
}

} // namespace

// The refined line has the points of the curve but the identity of the polyline it replaces: key,
// number, layer, flags, and at the matched vertices also type, tag and grading.
TEST(PattDXFMaths, OptimizeCurveReplacesTheFirstMatchingPolyline)
{
    std::map<int, Polyline> lines;
    lines[3] = polyline({{0, 0, 1, 0}, {10, 0, 3, 4}, {10, 10, 1, 0}}, 1, 1);
    // A grading on the first vertex shows whether the refinement carries it over, since the
    // curve's own points have none.
    lines[3].vertices.begin()->grading = {GeoPoint2D(1, 2)};
    lines[7] = polyline({{0, 0, 1, 0}, {5, 5, 1, 0}, {10, 10, 1, 0}});
    lines[3].number = 3;
    lines[7].number = 7;
    // The third point lies 0.000001 off the notch at (10, 0) and still has to match it, taking
    // type 3 and tag 4. The points between matches, (5, 0) and (10, 5), become curve points. Layer
    // 84, flags 0 and number 99 are there to show that none of them reaches the result.
    Polyline curve = polyline({{0, 0, 0, 0}, {5, 0, 0, 0}, {10, 0.000001, 0, 0}, {10, 5, 0, 0}, {10, 10, 0, 0}}, 84, 0);
    curve.number = 99;
    maths().optimizeCurve(curve, lines);
    ASSERT_EQ(2u, lines.size());
    Polyline const& refined = lines.at(3);
    EXPECT_EQ((std::vector<int>{1, 2, 3, 2, 1}), types(refined));
    EXPECT_EQ(1, refined.layer);
    EXPECT_EQ(1, refined.flags);
    EXPECT_EQ(3, refined.number);
    EXPECT_EQ(4, std::next(refined.vertices.begin(), 2)->tag);
    EXPECT_EQ(PointOffset(1, 2), refined.vertices.front().grading.at(0));
    EXPECT_EQ(3u, lines.at(7).vertices.size()) << "the later match stays";

    // This curve starts on a known vertex but ends at (10, 11), where no polyline ends. Its points
    // keep type 0 even at the shared start, so a curve that finds no polyline comes back without
    // marks.
    Polyline elsewhere = polyline({{0, 0, 0, 0}, {10, 11, 0, 0}});
    std::map<int, Polyline> before = lines;
    maths().optimizeCurve(elsewhere, lines);
    EXPECT_EQ((std::vector<int>{0, 0}), types(elsewhere));
    EXPECT_EQ(positions(before.at(3)), positions(lines.at(3)));
}

// The curve is walked once while one reference vertex at a time is awaited. A curve point that
// meets the awaited vertex takes its type, and one that does not becomes a curve point.
TEST(PattDXFMaths, QualityValidationCurveMatchesStrictlyInOrder)
{
    Polyline reference = polyline({{0, 0, 1, 0}, {3, 3, 3, 0}, {10, 0, 1, 0}}, 1, 1);
    Polyline curve = polyline({{0, 0, 0, 0}, {5, 0, 0, 0}, {10, 0, 0, 0}}, 84, 0);
    // The end (10, 0) lies on the reference's last vertex, but (3, 3) is still awaited at that
    // moment, so the end is marked 2 and the result is false.
    EXPECT_FALSE(PattDXFMaths::qualityValidationCurve(reference, curve, 1e-5)) << "(3, 3) is never met";
    EXPECT_EQ((std::vector<int>{1, 2, 2}), types(curve)) << "(3, 3) holds back the end";
    // The layer changes from 84 to 1 although the match failed. The curve is written to in both
    // outcomes, so a caller that may still need it as drawn has to pass a copy.
    EXPECT_EQ(1, curve.layer);

    Polyline finer = polyline({{0, 0, 0, 0}, {1, 1, 0, 0}, {3, 3, 0, 0}, {6, 2, 0, 0}, {10, 0, 0, 0}}, 84, 0);
    EXPECT_TRUE(PattDXFMaths::qualityValidationCurve(reference, finer, 1e-5));
    EXPECT_EQ((std::vector<int>{1, 2, 3, 2, 1}), types(finer));
    // drawnVertex separates the reference's own vertices from the points that the curve adds.
    // Matching between sizes relies on it later, because the added points can differ in number
    // from size to size.
    std::vector<bool> drawn;
    for (Point const& p : finer.vertices)
        drawn.push_back(p.drawnVertex);
    EXPECT_EQ((std::vector<bool>{true, false, true, false, true}), drawn) << "the drawn polyline's vertices";
}

// A curve coarser than its polyline (it misses a vertex) would lose that vertex's notch.
TEST(PattDXFMaths, OptimizeCurveLeavesAPolylineTheCurveMisses)
{
    std::map<int, Polyline> lines;
    lines[0] = polyline({{0, 0, 1, 0}, {5, 0, 3, 0}, {10, 0, 1, 0}, {10, 10, 1, 0}});
    lines[0].number = 0;
    // Both ends agree with the polyline, so what rules this curve out is the vertex (5, 0), a
    // notch that it passes over.
    Polyline coarse = polyline({{0, 0, 0, 0}, {10, 0, 0, 0}, {10, 10, 0, 0}}, 84);
    coarse.number = 5;
    maths().optimizeCurve(coarse, lines);
    ASSERT_EQ(1u, lines.count(0));
    EXPECT_EQ((std::vector<int>{1, 3, 1, 1}), types(lines.at(0)));
    EXPECT_EQ(1, lines.at(0).layer);
}

// sortPolyline takes the first polyline out of the map and extends it at its end with those that
// meet it, turning them round where needed. What it cannot attach stays in the map for the next
// call. In the first case polyline 2 runs from (5, 5) to (5, 0), so it is reversed, and each
// shared corner appears once in the chain.
TEST(PattDXFMaths, SortPolylineChainsOneOutline)
{
    struct Case
    {
        char const* what;
        std::map<int, Polyline> lines;
        std::vector<std::pair<double, double>> chain;
        std::size_t left;
    };
    // The near and far cases bracket the reach: a gap of 0.02 is joined and one of 0.04 is not. A
    // joined gap keeps both of its points, four in all, while ends that coincide become one. A
    // closed first polyline is complete at once, even though another line starts at its closing
    // point.
    Case const cases[] = {
        {"alternating directions",
         {{1, polyline({{0, 0, 0, 0}, {5, 0, 0, 0}})}, {2, polyline({{5, 5, 0, 0}, {5, 0, 0, 0}})},
          {3, polyline({{5, 5, 0, 0}, {0, 5, 0, 0}})}},
         {{0, 0}, {5, 0}, {5, 5}, {0, 5}},
         0},
        {"near: both junction points stay",
         {{1, polyline({{0, 0, 0, 0}, {10, 0, 0, 0}})}, {2, polyline({{10.02, 0, 0, 0}, {20, 0, 0, 0}})}},
         {{0, 0}, {10, 0}, {10.02, 0}, {20, 0}},
         0},
        {"too far", {{1, polyline({{0, 0, 0, 0}, {10, 0, 0, 0}})}, {2, polyline({{10.04, 0, 0, 0}, {20, 0, 0, 0}})}},
         {{0, 0}, {10, 0}},
         1},
        {"a closed first polyline",
         {{1, polyline({{0, 0, 0, 0}, {5, 0, 0, 0}, {0, 5, 0, 0}, {0, 0, 0, 0}})},
          {2, polyline({{0, 0, 0, 0}, {-5, 0, 0, 0}})}},
         {{0, 0}, {5, 0}, {0, 5}, {0, 0}},
         1},
        {"a polyline without points", {{1, polyline({{0, 0, 0, 0}, {5, 0, 0, 0}})}, {2, Polyline()}}, {{0, 0}, {5, 0}}, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        // A working copy is needed because the cases are const and sortPolyline removes the
        // polylines it uses from the map it is given.
        std::map<int, Polyline> lines = c.lines;
        std::vector<Polyline> result = maths().sortPolyline(lines);
        ASSERT_EQ(1u, result.size());
        EXPECT_EQ(c.chain, positions(result.front()));
        EXPECT_EQ(c.left, lines.size());
    }
    // An empty map gives an empty result rather than one empty chain, so front() may be called on
    // the result just when the map held something.
    std::map<int, Polyline> none;
    EXPECT_TRUE(maths().sortPolyline(none).empty());

    // The merged junction takes its two values from different sides: the notch type from the
    // second polyline and tag 7 from the first, the larger of 7 and 5.
    std::map<int, Polyline> notch{{1, polyline({{0, 0, 1, 0}, {10, 0, 1, 7}})},
                                  {2, polyline({{10, 0, 3, 5}, {20, 0, 1, 0}})}};
    Polyline chain = maths().sortPolyline(notch).front();
    Point const& junction = *std::next(chain.vertices.begin());
    EXPECT_EQ(Point::Notch, junction.type) << "the junction becomes the notch";
    EXPECT_EQ(7, junction.tag) << "with the higher grade rule";
    EXPECT_EQ(3u, chain.vertices.size());

    // Now the notch is on the first line and the larger tag, 4 against 2, on the second. The two
    // lines have five points, and the shared one is counted once, which leaves four.
    std::map<int, Polyline> curved{{1, polyline({{0, 0, 1, 0}, {10, 0, 3, 2}})},
                                   {2, polyline({{10, 0, 2, 4}, {15, 1, 2, 0}, {20, 0, 1, 0}})}};
    chain = maths().sortPolyline(curved).front();
    Point const& notchEnd = *std::next(chain.vertices.begin());
    EXPECT_EQ(Point::Notch, notchEnd.type) << "the next polyline's curve point does not take the notch's place";
    EXPECT_EQ(4, notchEnd.tag);
    EXPECT_EQ(4u, chain.vertices.size());
}

// All the polylines chained at once give the chains that one sortPolyline after another
// gives: segments between the points of a small lattice, so that many ends meet, some
// within reach without meeting, some lines closed, some lying over others.
TEST(PattDXFMaths, ChainingAllPolylinesAsOneAfterAnother)
{
    std::map<int, Polyline> lines;
    // The fixed seed makes the lines repeatable, so a failure can be run again. The arithmetic is
    // unsigned on purpose: overflow wraps there, while for a signed int it would be undefined.
    unsigned seed = 7;
    // Gives a number from 0 to range - 1. It uses the higher bits because the low bits of such a
    // generator repeat after short periods.
    auto next = [&seed](int range) {
        seed = seed * 1103515245u + 12345u;
        return int((seed >> 16) % unsigned(range));
    };
    for (int key = 0; key < 400; ++key) {
        Polyline line;
        // Two to four points a line. Their x values are whole numbers plus 0, 0.01 or 0.02, so two
        // ends can be within joining reach without being the same point.
        int const count = 2 + next(3);
        for (int i = 0; i < count; ++i)
            line.vertices.push_back(point(next(6) + 0.01 * next(3), next(6), next(4), next(9)));
        // About one line in ten is closed by repeating its first point, since a closed line has to
        // stay out of the chaining.
        if (next(10) == 0)
            line.vertices.push_back(line.vertices.front());
        // The keys rise without collision but leave gaps: key 5 gives 15, 16 or 17, and key 6
        // gives at least 18. So no line overwrites another, and the chaining cannot count on
        // consecutive keys.
        lines[3 * key + next(3)] = line;
    }
    std::map<int, Polyline> oneByOne = lines;
    std::vector<Polyline> expected;
    // The loop ends because every call takes at least the first polyline out of the map, even when
    // nothing can be attached to it.
    while (!oneByOne.empty()) {
        std::vector<Polyline> chain = maths().sortPolyline(oneByOne);
        expected.insert(expected.end(), chain.begin(), chain.end());
    }
    std::vector<Polyline> chains = maths().chainPolylines(lines);
    EXPECT_TRUE(lines.empty());
    ASSERT_EQ(expected.size(), chains.size());
    // Counts the longer chains, because the comparison would also hold if neither way joined
    // anything. An open line by itself has at most four points, a closed one five.
    std::size_t joined = 0;
    for (std::size_t i = 0; i < chains.size(); ++i) {
        SCOPED_TRACE(i);
        // This has to be an ASSERT: equal positions also mean equal lengths, and the loop over k
        // below indexes both vectors by the length of one.
        ASSERT_EQ(positions(expected[i]), positions(chains[i]));
        std::vector<Point> const want(expected[i].vertices.begin(), expected[i].vertices.end());
        std::vector<Point> const got(chains[i].vertices.begin(), chains[i].vertices.end());
        for (std::size_t k = 0; k < got.size(); ++k) {
            EXPECT_EQ(want[k].type, got[k].type);
            EXPECT_EQ(want[k].tag, got[k].tag);
        }
        joined += got.size() > 4 ? 1 : 0;
    }
    EXPECT_GT(joined, 20u) << "the lattice makes long chains";

    std::map<int, Polyline> one{{4, polyline({{0, 0, 1, 0}, {5, 0, 1, 0}})}};
    chains = maths().chainPolylines(one);
    EXPECT_TRUE(one.empty()) << "a single polyline is taken out too";
    ASSERT_EQ(1u, chains.size());
    EXPECT_EQ((std::vector<std::pair<double, double>>{{0, 0}, {5, 0}}), positions(chains.front()));
}

// The drawn sizes of a validated line match on the vertices of their drawn polylines, which
// survive the move onto the base size.
TEST(PattDXFMaths, SizesOfValidatedLinesMatchOnTheirDrawnVertices)
{
    RuleTable rules = sizes("S M L", "M");
    // Draws one size with its corner at x, grown by grow, and with inner curve points one unit
    // above the top edge. S, M and L get 2, 4 and 6 of them, so the outlines have 6, 8 and 10
    // vertices and cannot be paired by index; their four drawn vertices can.
    auto drawnSize = [](double x, double grow, int inner, std::string const& size) {
        PattDxfPiece piece;
        piece.sizeName = size;
        piece.pieceName = "P";
        piece.gradeReferenceLine.start = point(x, 0);
        Polyline outline = polyline({{x, 0, 0, 0}, {x + 10 + grow, 0, 3, 0}, {x + 10 + grow, 10 + grow, 0, 0}});
        for (int k = 1; k <= inner; ++k)
            outline.vertices.push_back(point(x + 10 + grow - (10.0 + grow) * k / (inner + 1), 10 + grow + 1));
        outline.vertices.push_back(point(x, 10 + grow));
        int index = 0;
        for (Point& vertex : outline.vertices) {
            // Indices 0 to 2 are the first three drawn vertices, the next inner ones are curve
            // points, and the last is drawn again. With inner = 2, indices 3 and 4 are inside and
            // 5 is drawn.
            bool const inside = index > 2 && index < 3 + inner;
            vertex.drawnVertex = !inside;
            if (inside)
                vertex.type = Point::CurvePoint;
            ++index;
        }
        piece.boundary[0] = outline;
        return piece;
    };
    std::vector<PattDxfPiece> drawn{drawnSize(0, -1, 2, "S"), drawnSize(30, 0, 4, "M"), drawnSize(60, 1, 6, "L")};
    PattDxfPiece base = drawn[1];
    std::vector<Polyline> perSize;
    // One empty line among the sizes is enough to refuse the match, and no partial result is left
    // for the sizes that did have vertices.
    EXPECT_FALSE(G_GetDrawnVertices({drawn[0].boundary[0], Polyline()}, perSize));
    EXPECT_TRUE(perSize.empty());
    ASSERT_TRUE(maths().setPointOffset(drawn, "M", rules, base));
    // S is drawn at 0 and L at 60, and both are moved to M's place at 30. The notch of S goes from
    // 9 to 39 and that of L from 71 to 41, against 40 in M, which gives the offsets -1, 0 and 1 in
    // the order S, M, L.
    std::vector<Point> ring(base.boundary[0].vertices.begin(), base.boundary[0].vertices.end());
    EXPECT_EQ((PointGrading{PointOffset(-1, 0), PointOffset(0, 0), PointOffset(1, 0)}), ring[1].grading)
        << "the notch";
    EXPECT_EQ((PointGrading{PointOffset(0, -1), PointOffset(0, 0), PointOffset(0, 1)}), ring.back().grading);
}

// Curve points and notches placed on an edge that no rule grades take their grading from
// the graded points around them, by arc length; a closed chain wraps round its start.
TEST(ImpExpMathsGrading, PointsWithoutARuleGradedBetweenTheGradedPointsAroundThem)
{
    // The deltas in the file are millimetres and the gradings centimetres: 10 in rule 1 becomes an
    // offset of 1, and 20 in rule 2 an offset of 2.
    RuleTable rules;
    ASSERT_TRUE(rules.read("UNITS: METRIC\nSAMPLE SIZE: M\nSIZE LIST: M L\nRULE: DELTA 1\n0,0 10,0\n"
                           "RULE: DELTA 2\n0,0 0,20\nEND\n",
                           1.0));
    Polyline chain = polyline({{0, 10, 2, 0}, {0, 0, 1, 1}, {3, 0, 2, 0}, {4, 0, 3, 0}, {10, 0, 1, 2},
                               {10, 10, 1, 0}, {5, 12, 2, 0}, {0, 10, 2, 0}});
    // The flag tells a notch that was placed on an edge from one that was drawn there. With it the
    // notch at (4, 0) is graded between its neighbours; the notch in the later polyline has no
    // flag and gets no grading.
    std::next(chain.vertices.begin(), 3)->onEdge = true;
    std::vector<Polyline> chains{chain};
    maths().setPointsGrading(rules, chains);
    std::vector<Point> graded(chains[0].vertices.begin(), chains[0].vertices.end());
    // Index 1 is size L, as the list is M L. Using at() makes a missing grading throw instead of
    // reading past the end of an empty vector.
    auto sizeL = [&](int i) { return graded[std::size_t(i)].grading.at(1); };
    EXPECT_EQ(PointOffset(1, 0), sizeL(1));
    EXPECT_NEAR(1.0 * 0.7 + 0.0, sizeL(2).x(), 1e-12) << "3 of 10 cm from the point of rule 1";
    EXPECT_NEAR(0.6, sizeL(2).y(), 1e-12);
    EXPECT_NEAR(0.6, sizeL(3).x(), 1e-12) << "the notch placed on the edge";
    EXPECT_NEAR(0.8, sizeL(3).y(), 1e-12);
    EXPECT_TRUE(graded[5].grading.empty()) << "a turn point without a rule stays ungraded";
    // From (10, 10) (no grading) round the start to (0, 0) of rule 1: 5.39 + 5.39 + 10 cm.
    double const leg = std::sqrt(29.0);
    // The turn point (10, 10) has no rule, yet it bounds the stretch and counts as an offset of
    // zero. One leg of 20.77 cm gives about 0.26 at (5, 12), and two legs give about 0.52 at (0,
    // 10), which can be reached just by going past the chain's start.
    EXPECT_NEAR(1.0 * leg / (2 * leg + 10), sizeL(6).x(), 1e-12);
    EXPECT_NEAR(1.0 * 2 * leg / (2 * leg + 10), sizeL(0).x(), 1e-12);
    EXPECT_EQ(graded[0].grading, graded[7].grading) << "the closing point repeats the first";

    Polyline four = polyline({{0, 0, 1, 1}, {4, 0, 3, 0}, {10, 0, 1, 0}});
    std::vector<Polyline> notchOnly{four};
    maths().setPointsGrading(rules, notchOnly);
    EXPECT_TRUE(std::next(notchOnly[0].vertices.begin())->grading.empty()) << "a drawn notch without a rule stays ungraded";

    // With a single inner point, both neighbours are the ends of the line. At 4 of 10 cm it takes
    // 0.6 of (1, 0) and 0.4 of (0, 2), which is (0.6, 0.8).
    std::vector<Polyline> three{polyline({{0, 0, 1, 1}, {4, 0, 2, 0}, {10, 0, 1, 2}})};
    maths().setPointsGrading(rules, three);
    Point const& middle = *std::next(three[0].vertices.begin());
    ASSERT_EQ(2u, middle.grading.size()) << "the curve point between the two ends of a three-point line";
    EXPECT_NEAR(0.6, middle.grading[1].x(), 1e-12);
    EXPECT_NEAR(0.8, middle.grading[1].y(), 1e-12);
}

TEST(ImpExpMathsGrading, InternalLineAlongASewLineIsImportedOnce)
{
    std::map<int, Polyline> sewLines{{0, polyline({{1, 1, 0, 0}, {19, 1, 0, 0}, {19, 9, 0, 0}})}};
    std::map<int, Polyline> internal{{0, polyline({{5, 1, 0, 0}, {19, 1, 0, 0}, {19, 4, 0, 0}})},
                                     {1, polyline({{5, 1, 0, 0}, {5, 5, 0, 0}})}};
    maths().deleteOverPointInSewAndinternalline(sewLines, internal);
    ASSERT_EQ(1u, internal.size());
    EXPECT_EQ(1u, internal.count(1));
}

TEST(PattDXFMaths, ChangePointTypeMarksSmoothVertices)
{
    // Five vertices along a gentle arc with 1 cm segments.
    Polyline arc;
    double angle = 0.0;
    Point at = point(0, 0);
    for (int i = 0; i < 5; ++i) {
        arc.vertices.push_back(at);
        at.x += std::cos(angle);
        at.y += std::sin(angle);
        angle += 10.0 * M_PI / 180.0;
    }
    // The ends have a neighbour on one side only and stay plain. All three inner vertices are
    // marked, so a vertex that becomes a curve point in this pass does not hold back the one
    // beside it.
    G_ChangePointType(arc, 3.0);
    EXPECT_EQ((std::vector<int>{0, 2, 2, 2, 0}), types(arc));

    struct Case
    {
        char const* what;
        Polyline line;
        std::vector<int> expected;
    };
    // Each case fails one condition. Segments of 0.4 and 2.5 are short and straight, but 2.5 / 0.4
    // = 6.25 is too uneven. A segment of exactly 3 is no longer below the limit. A right angle is
    // too sharp, and a neighbour that is already a turn point keeps an otherwise even, straight
    // vertex plain.
    Case const cases[] = {
        {"two vertices", polyline({{0, 0, 0, 0}, {1, 0, 0, 0}}), {0, 0}},
        {"ratio 6.25", polyline({{0, 0, 0, 0}, {0.4, 0, 0, 0}, {2.9, 0, 0, 0}}), {0, 0, 0}},
        {"a segment of the limit", polyline({{0, 0, 0, 0}, {1, 0, 0, 0}, {4, 0, 0, 0}}), {0, 0, 0}},
        {"a corner", polyline({{0, 0, 0, 0}, {1, 0, 0, 0}, {1, 1, 0, 0}}), {0, 0, 0}},
        {"a marked neighbour", polyline({{0, 0, 1, 0}, {1, 0, 0, 0}, {2, 0, 0, 0}}), {1, 0, 0}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Polyline line = c.line;
        G_ChangePointType(line, 3.0);
        EXPECT_EQ(c.expected, types(line));
    }
}

TEST(PattDXFMaths, KeyPointsByGeometry)
{
    // The same vector serves every call in this test, so each call has to replace what the one
    // before left in it.
    std::vector<Polyline> result;
    std::vector<Polyline> same{polyline({{0, 0, 0, 0}, {5, 0, 0, 0}, {5, 5, 0, 0}}),
                               polyline({{0, 0, 0, 0}, {6, 0, 0, 0}, {6, 6, 0, 0}})};
    // Both lines have three vertices, so they are paired one to one and come back with their
    // positions unchanged, without a search for corners.
    ASSERT_TRUE(G_GetKeyPoint(same, result));
    EXPECT_EQ(positions(same[1]), positions(result[1]));

    // A 10 cm stretch with a point every 1 cm against one with a point every 0.5 cm.
    Polyline coarse, fine;
    // Builds 11 points for the coarse line and 21 for the fine one. As the counts differ, key
    // points are picked by distance along the line: one every 3 cm, and the end at 10 although
    // just 1 cm remains after 9.
    for (int i = 0; i <= 20; ++i) {
        if (i % 2 == 0)
            coarse.vertices.push_back(point(i / 2.0, 0));
        fine.vertices.push_back(point(i / 2.0, 0));
    }
    ASSERT_TRUE(G_GetKeyPoint({coarse, fine}, result));
    std::vector<std::pair<double, double>> keys{{0, 0}, {3, 0}, {6, 0}, {9, 0}, {10, 0}};
    EXPECT_EQ(keys, positions(result[0]));
    EXPECT_EQ(keys, positions(result[1]));

    // A turn of 31 degrees is a corner, one of 29 is not.
    auto turning = [](double degrees, int extra) {
        // The extra points on the straight part make the vertex counts differ, 3 against 4. With
        // equal counts the lines would be paired by index and the angle would play no part.
        Polyline line = polyline({{0, 0, 0, 0}, {5, 0, 0, 0}});
        for (int i = 0; i < extra; ++i)
            line.vertices.push_back(point(6 + i, 0));
        double radians = degrees * M_PI / 180.0;
        line.vertices.push_back(point(5 + extra + 5 * std::cos(radians), 5 * std::sin(radians)));
        return line;
    };
    // The line turning by 31 degrees has a key point at its corner and the other has none, so they
    // cannot be paired. The result still held the five keys of the previous call, so finding it
    // empty shows that a failure clears it.
    EXPECT_FALSE(G_GetKeyPoint({turning(29, 0), turning(31, 1)}, result));
    EXPECT_TRUE(result.empty());
}

TEST(PattDXFMaths, PointOffsetsFromTheDrawnSizes)
{
    RuleTable rules = sizes("M L XL", "M");
    PattDxfPiece base = square(0, 10, "M");
    // The base size alone gives nothing to measure against, so the call returns false instead of
    // giving offsets of zero.
    std::vector<PattDxfPiece> one{base};
    EXPECT_FALSE(maths().setPointOffset(one, "M", rules, base));

    // L drawn 20 cm to the right, 1 cm larger, with its single point.
    std::vector<PattDxfPiece> drawn{square(0, 10, "M"), square(20, 11, "L")};
    drawn[0].internalPoints.push_back(point(5, 5, Point::DrillHole));
    drawn[1].internalPoints.push_back(point(25.5, 5.5));
    // The base was copied before the drill hole was added, so it needs the point now; the grading
    // is written to the base's own points.
    base.internalPoints = drawn[0].internalPoints;
    ASSERT_TRUE(maths().setPointOffset(drawn, "M", rules, base));
    std::vector<Point> ring(base.boundary[0].vertices.begin(), base.boundary[0].vertices.end());
    ASSERT_EQ(5u, ring.size());
    // L's second corner is at x = 31, or 11 once moved by 20, against 10 in M: an offset of 1. XL
    // is in the size list but not drawn, so its entry is M's offset, zero.
    EXPECT_EQ((PointGrading{PointOffset(0, 0), PointOffset(1, 0), PointOffset(0, 0)}), ring[1].grading);
    EXPECT_EQ((PointGrading{PointOffset(0, 0), PointOffset(1, 1), PointOffset(0, 0)}), ring[2].grading);
    EXPECT_EQ(Point::TurnPoint, ring[2].type) << "the base keeps its point types";
    EXPECT_EQ(Point::TurnPoint, drawn[1].boundary[0].vertices.front().type) << "the size pieces stay as drawn";
    EXPECT_EQ(20.0, drawn[1].boundary[0].vertices.front().x) << "moved on copies only";
    EXPECT_EQ(25.5, drawn[1].internalPoints.front().x);
    EXPECT_EQ((PointGrading{PointOffset(0, 0), PointOffset(0.5, 0.5), PointOffset(0, 0)}),
              base.internalPoints.front().grading)
        << "one offset per size, the missing size taking the base size's";

    // A size that lacks an internal line of the base size.
    PattDxfPiece withLine = square(0, 10, "M");
    withLine.internalLines[0] = polyline({{2, 2, 1, 0}, {8, 2, 1, 0}});
    std::vector<PattDxfPiece> lacking{withLine, square(0, 11, "L")};
    EXPECT_FALSE(maths().setPointOffset(lacking, "M", rules, withLine));
}

// Grading from sizes whose lines are packed gives what grading from the lines themselves
// gives: sizes that agree, a size moved over the base size, and a size with an extra curve
// point (matched by its marked points).
TEST(PattDXFMaths, PointOffsetsFromPackedSizes)
{
    RuleTable rules = sizes("M L XL", "M");
    std::vector<PattDxfPiece> drawn{square(0, 10, "M"), square(20, 11, "L"), square(0, 12, "XL")};
    VertexList& extra = drawn[2].boundary[0].vertices;
    // The extra vertex gives XL six points against five in M and L, so XL cannot be paired by
    // index.
    extra.insert(std::next(extra.begin()), point(6, 0, Point::CurvePoint));
    for (PattDxfPiece& piece : drawn)
        piece.internalLines[0] = polyline({{2, 2, 1, 0}, {8, 2 + double(piece.boundary[0].vertices.size()), 1, 0}});
    // Grading from the plain lines has to come first, because packLines empties the lines of the
    // pieces it packs.
    PattDxfPiece fromLines = drawn[0];
    ASSERT_TRUE(maths().setPointOffset(drawn, "M", rules, fromLines));

    std::vector<PackedPieceLines> packed(drawn.size());
    for (std::size_t i = 0; i < drawn.size(); ++i)
        packLines(drawn[i], packed[i]);
    EXPECT_TRUE(drawn[2].boundary[0].vertices.empty());
    // At this point drawn[0] has its names and reference line but no vertices, so the base has to
    // be unpacked before it can take a grading. The other sizes stay packed and are passed
    // alongside.
    PattDxfPiece fromPacked = drawn[0];
    unpackLines(fromPacked, packed[0]);
    ASSERT_TRUE(maths().setPointOffset(drawn, "M", rules, fromPacked, &packed));

    for (int key : {0}) {
        for (auto lines : {&PattDxfPiece::boundary, &PattDxfPiece::internalLines}) {
            std::vector<Point> const want((fromLines.*lines)[key].vertices.begin(), (fromLines.*lines)[key].vertices.end());
            std::vector<Point> const got((fromPacked.*lines)[key].vertices.begin(),
                                         (fromPacked.*lines)[key].vertices.end());
            ASSERT_EQ(want.size(), got.size());
            for (std::size_t i = 0; i < want.size(); ++i) {
                SCOPED_TRACE(i);
                // Without this check, two gradings that are both empty would compare as equal.
                EXPECT_EQ(3u, want[i].grading.size());
                EXPECT_EQ(want[i].grading, got[i].grading);
            }
        }
    }
    // Grading reads the packed lines without using them up: XL still unpacks with its six
    // vertices, the extra one included.
    unpackLines(drawn[2], packed[2]);
    EXPECT_EQ(6u, drawn[2].boundary[0].vertices.size()) << "unpacked as drawn";
}

// The pieces of a group of drawn sizes come out the same whether the group waits packed or
// not: graded from its sample size, or, without it, as drawn.
TEST(PattDXFMaths, DrawnSizesPackedOrNot)
{
    RuleTable rules = sizes("M L XL", "M");
    PattDXFMaths grading = maths();
    // unpackedVertices is the number of vertices a group may hold before it is packed. The three
    // squares have 15 together, so 1000 leaves them as they are, and 0 forces packing.
    auto run = [&](std::size_t unpackedVertices, bool withSample) {
        GradedPieces pieces(grading, rules, false, unpackedVertices);
        if (withSample)
            pieces.add(square(0, 10, "M"));
        pieces.add(square(20, 11, "L"));
        pieces.add(square(0, 12, "XL"));
        return pieces.finish();
    };
    for (bool withSample : {true, false}) {
        SCOPED_TRACE(withSample);
        std::vector<PattDxfPiece> const asDrawn = run(1000, withSample);
        std::vector<PattDxfPiece> const packed = run(0, withSample);
        // With the sample size the group becomes one piece carrying three offsets per point.
        // Without it there is no base to grade, so L and XL come out as two pieces with no
        // grading.
        ASSERT_EQ(withSample ? 1u : 2u, asDrawn.size());
        ASSERT_EQ(asDrawn.size(), packed.size());
        for (std::size_t i = 0; i < packed.size(); ++i) {
            std::vector<Point> const want(asDrawn[i].boundary.at(0).vertices.begin(),
                                          asDrawn[i].boundary.at(0).vertices.end());
            std::vector<Point> const got(packed[i].boundary.at(0).vertices.begin(),
                                         packed[i].boundary.at(0).vertices.end());
            ASSERT_EQ(5u, got.size());
            for (std::size_t k = 0; k < got.size(); ++k) {
                EXPECT_EQ(want[k].x, got[k].x);
                EXPECT_EQ(want[k].grading, got[k].grading);
                EXPECT_EQ(withSample ? 3u : 0u, got[k].grading.size());
            }
        }
    }
}

TEST(PattDXFMaths, TemplatePointsOfEveryLine)
{
    std::vector<PattDxfPiece> pieces{square(0, 10, "M"), PattDxfPiece()};
    pieces[0].internalLines[0] = polyline({{2, 2, 1, 0}, {8, 2, 1, 0}});
    pieces[0].internalPoints.push_back(point(5, 5));
    maths().setPieceTemPoint(pieces);
    // Five boundary vertices and two of the internal line make seven; the internal point is not
    // among them.
    EXPECT_EQ(7u, pieces[0].importPoints.size());
    EXPECT_TRUE(pieces[1].importPoints.empty());
    // A second call appends the same points again, so running it twice on a piece doubles them.
    maths().setPieceTemPoint(pieces);
    EXPECT_EQ(14u, pieces[0].importPoints.size());
}

TEST(PattDXFMaths, AddPiecesProgress)
{
    RuleTable rules = sizes("M L", "M");
    // Returns the progress values set since the last reading and then clears the log. The log is
    // shared, so without the clearing each check would also see the values of the calls before it.
    auto progress = [] {
        std::vector<int> values;
        for (InfoBox::Call const& call : GetInfoBox()->calls())
            if (call.kind == InfoBox::Call::SetInt && call.field == 0x80000)
                values.push_back(int(call.value));
        GetInfoBox()->clear();
        return values;
    };
    std::vector<PattDxfPiece> sewn(3, square(0, 10, "M"));
    for (PattDxfPiece& piece : sewn)
        piece.sewLines[0] = polyline({{1, 1, 0, 0}, {9, 1, 0, 0}});
    DocumentPat document;
    GetInfoBox()->clear();
    maths().addPieces(document, rules, sewn, nullptr, true, false, 1.0);
    // Progress starts at 10, and the remaining 90 are split evenly, 30 for each piece. Within a
    // piece the steps are whole-number fractions of that share: 30/10, 30/9 and 30/8 all give 3,
    // then come 5, 7, 10, 15 and 30. That is why 13 appears three times and the next piece starts
    // from 40.
    EXPECT_EQ((std::vector<int>{10, 13, 13, 13, 15, 17, 20, 25, 40, 43, 43, 43, 45, 47, 50, 55, 70,
                                73, 73, 73, 75, 77, 80, 85, 100}),
              progress());
    EXPECT_EQ(3, document.pieces().size());

    // Without sew lines, the first of three pieces.
    maths().addPieces(document, rules, std::vector<PattDxfPiece>(3, square(0, 10, "M")), nullptr, true, false, 1.0);
    std::vector<int> values = progress();
    // Keeps the starting value and the six steps of the first piece. Without sew lines there are
    // two steps fewer than before.
    values.resize(7);
    EXPECT_EQ((std::vector<int>{10, 13, 13, 16, 20, 25, 40}), values);

    // One piece takes the whole share of 90: every step of it shows.
    std::vector<PattDxfPiece> one(1, sewn.front());
    maths().addPieces(document, rules, one, nullptr, true, false, 1.0);
    EXPECT_EQ((std::vector<int>{10, 19, 20, 21, 25, 32, 40, 55, 100}), progress());

    // Over 90 pieces the share of each is 0: the progress stays at 10.
    DocumentPat many;
    maths().addPieces(many, rules, std::vector<PattDxfPiece>(91, square(0, 10, "M")), nullptr, true, false, 1.0);
    values = progress();
    EXPECT_EQ(91, many.pieces().size());
    EXPECT_EQ(std::vector<int>(values.size(), 10), values);

    // No piece: no division by zero, nothing added.
    maths().addPieces(document, rules, std::vector<PattDxfPiece>(), nullptr, true, false, 1.0);
    EXPECT_EQ((std::vector<int>{10}), progress());
    // The document has grown by 3, 3 and 1 pieces in the calls above, and the empty call leaves it
    // at 7.
    EXPECT_EQ(7, document.pieces().size());
}

// Adding pieces marks smooth vertices between segments shorter than 3 cm as curve points.
TEST(PattDXFMaths, AddPiecesMarksSmoothVerticesBelowThreeCentimetres)
{
    RuleTable rules = sizes("M L", "M");
    auto curveInnerPoints = [&rules](double length) {
        // A corner, three plain vertices along a gentle arc (10 degrees a step), a corner.
        PattDxfPiece piece;
        piece.sizeName = "M";
        piece.pieceName = "P";
        piece.gradeReferenceLine.start = point(0, 0);
        Polyline& ring = piece.boundary[0];
        ring.layer = 1;
        double angle = 0.0, x = 0.0, y = 0.0;
        for (int i = 0; i < 5; ++i) {
            // The two ends are turn points, and a vertex beside one is not marked, so it takes
            // three plain vertices to have one in the middle with plain neighbours on both sides.
            ring.vertices.push_back(point(x, y, i == 0 || i == 4 ? 1 : 0));
            x += length * std::cos(angle);
            y += length * std::sin(angle);
            angle += 10.0 * M_PI / 180.0;
        }
        // The outline is closed well below the arc with turn points only, so the curve points
        // counted later come from the arc.
        double const endX = ring.vertices.back().x;
        ring.vertices.push_back(point(endX, -10, 1));
        ring.vertices.push_back(point(0, -10, 1));
        ring.vertices.push_back(point(0, 0, 1));
        DocumentPat document;
        maths().addPieces(document, rules, std::vector<PattDxfPiece>(1, piece), nullptr, true, false, 1.0);
        int inner = 0;
        for (CDbPointQOR* p : document.pieces().front()->group()->getFirstGabarit()->points())
            inner += p->type() == CDbPointQOR::CurveInnerPoint;
        return inner;
    };
    EXPECT_LT(0, curveInnerPoints(2.5));
    EXPECT_LT(0, curveInnerPoints(2.99));
    EXPECT_EQ(0, curveInnerPoints(3.01));
}

TEST(PattDXFMaths, OneClosedSewContourIsTheSewing)
{
    RuleTable rules = sizes("M L", "M");
    PattDxfPiece piece = square(0, 10, "M");
    piece.sewLines[0] = polyline({{1, 12, 0, 0}, {9, 12, 0, 0}});
    // This sew line ends on its first point, so it is the closed contour. It yields four sewing
    // lines, one for each side, while the open ones before and after it are treated as internal
    // lines.
    piece.sewLines[1] = polyline({{1, 1, 0, 0}, {9, 1, 0, 0}, {9, 9, 0, 0}, {1, 9, 0, 0}, {1, 1, 0, 0}});
    piece.sewLines[2] = polyline({{1, 14, 0, 0}, {9, 14, 0, 0}});
    piece.internalLines[0] = polyline({{2, 5, 0, 0}, {8, 5, 0, 0}});
    DocumentPat document;
    maths().addPieces(document, rules, std::vector<PattDxfPiece>(1, piece), nullptr, true, false, 1.0);
    ASSERT_EQ(1, document.pieces().size());
    int sewing = 0, internal = 0;
    for (LineObject const* line : document.pieces().front()->group()->lines())
        (line->kind() == LineObject::SewingLine ? sewing : internal) += 1;
    EXPECT_EQ(4, sewing);
    EXPECT_EQ(3, internal) << "the internal line, then the two open sew lines";

    DocumentPat without;
    // The fifth argument switches sew lines off. Both the closed contour and the open sew lines
    // disappear, which leaves the one internal line.
    maths().addPieces(without, rules, std::vector<PattDxfPiece>(1, piece), nullptr, false, false, 1.0);
    EXPECT_EQ(1, without.pieces().front()->group()->lines().size()) << "sew lines are left out";
}

TEST(PattDXFMaths, LayoutInRowsByHeight)
{
    DocumentPat document;
    // A finished piece: the new ones start 5 cm to its right.
    DocumentPat source;
    // Builds a rectangle as a piece of the source document and then takes it out again, so that it
    // belongs to no document when it is laid out.
    auto rectangle = [&source](double x, double y, double width, double height) {
        PiecePatPtr piece = PiecePat::create(source, QStringLiteral("P"), true);
        QorContourPtr contour(new QorContour);
        for (auto const& corner : {std::make_pair(x, y), std::make_pair(x + width, y),
                                   std::make_pair(x + width, y + height), std::make_pair(x, y + height)})
            contour->addPoint(QorPointPtr(new QorPoint(corner.first, corner.second, QorPoint::PlainPoint)));
        PiecePat::startEdition(piece)->addContour(contour);
        source.removePiece(piece);
        return piece;
    };
    document.updatePiece(rectangle(-30, 0, 20, 10), true);

    std::vector<PiecePatPtr> pieces{rectangle(3, 7, 10, 4), rectangle(-8, 2, 10, 2), rectangle(50, 50, 10, 3),
                                    rectangle(1, -9, 10, 2)};
    // The vector passed on holds pointers to the same pieces, so the layout moves them in place,
    // and their new bounds can be read through the original list afterwards.
    maths().layoutPieces(document, std::vector<AbstractPiecePtr>(pieces.begin(), pieces.end()));
    ASSERT_EQ(5, document.pieces().size());
    // The finished piece spans x from -30 to -10, so the new rows start at -5.
    double const x0 = -30 + 20 + 5;
    // Where a piece is expected, by its left and top edges, because pieces in a row are aligned at
    // the top. Sorted by height, pieces 1 and 3 form the first row and 2 and 0 the second. The
    // second row reaches from 0 to 4, and the first starts 0.5 above it at 4.5 and ends at 6.5.
    struct Place
    {
        double minX;
        double maxY;
    };
    // Row limit 20, gap 0.5: the two of height 2, then those of height 3 and 4.
    Place const places[] = {{x0 + 10.5, 4.0}, {x0, 6.5}, {x0, 4.0}, {x0 + 10.5, 6.5}};
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        SCOPED_TRACE(i);
        GeoRectangle bounds = pieces[i]->boundingRect();
        EXPECT_NEAR(places[i].minX, bounds.minX(), 1e-9);
        EXPECT_NEAR(places[i].maxY, bounds.maxY(), 1e-9);
    }
    EXPECT_NEAR(0.0, pieces[0]->boundingRect().minY(), 1e-9) << "the lowest edge on y = 0";
    // Index 0 is the finished piece. Piece 1 follows it as the first of the lowest height,
    // although it was passed second.
    EXPECT_EQ(pieces[1], document.pieces()[1]) << "handed over in the order of the rows";
}
