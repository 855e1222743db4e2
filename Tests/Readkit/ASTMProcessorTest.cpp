/*
 * Checks the DXF-ASTM import at three depths: the processor's callbacks, the functions that turn
 * parsed blocks into pieces, and whole drawings imported into a document. The callback tests feed
 * entities in file order, because a point or a text either acts on what was drawn before it or
 * waits for the block end. The build tests fill blocks and sections by hand and call the
 * validation, text and line functions directly. The import tests write a drawing as text, import
 * it, then compare the document and the message boxes. Settings and recorded message boxes outlive
 * a test, so tests that depend on them set or clear them first.
 */
#include "ASTMTesting.h"
#include "ProcessorCallbacks.h"

#include <QorCore/MessageBoxCloser.h>
#include <Shapebase/GradingNest.h>

#include <QApplication>

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSystem;
using namespace QorSystem::Import;
using namespace QorSystem::Testing;

namespace {

// In the tests below, vertex(p, v) takes the polyline's index first and the vertex's index second,
// both from 0 in the order of drawing.
typedef ProcessorCallbacks<ASTMProcessor> Callbacks;

// Sets only the coordinates of each vertex; type, tag and notch values keep the defaults of Point,
// which the tests take as plain and without a rule. Bit 1 in `flags` is the closed flag of a DXF
// polyline.
Polyline polylineOf(int layer, int number, Vertices vertices, int flags = 0)
{
    Polyline polyline;
    polyline.layer = layer;
    polyline.number = number;
    polyline.flags = flags;
    for (auto const& vertex : vertices) {
        Point point;
        point.x = vertex.first;
        point.y = vertex.second;
        polyline.vertices.push_back(point);
    }
    return polyline;
}

// The index must be below the vertex count, because std::next does not check it. The reference
// points into the polyline, so it is valid only as long as that vertex exists.
Point const& at(Polyline const& polyline, int index)
{
    return *std::next(polyline.vertices.begin(), index);
}

// Leaves the position at its default, since the checks that use it depend on the layer and the
// value.
Text textOf(int layer, std::string const& value)
{
    Text text;
    text.layer = layer;
    text.value = value;
    return text;
}

} // namespace

TEST(ASTMProcessorCallbacks, VerticesWithinTheReadingPrecisionAreOne)
{
    Callbacks drawing;
    // The second vertex is 1e-13 from the first, below the limit of 1e-12, and is merged into it.
    // The fourth is 1e-11 from the third, above the limit, and stays, so four vertices become
    // three.
    drawing.polyline(1, {{0, 0}, {1e-13, 0}, {1, 0}, {1 + 1e-11, 0}});
    ASSERT_EQ(3u, drawing.polyline(0).vertices.size());
    EXPECT_EQ(0.0, drawing.vertex(0, 0).notchAngle);
}

// The callbacks match a place within the tolerance of 0.0001 file units, the link's notch
// within 1e-12 of the attribute and a repeated vertex within 1e-12: a hair inside and
// outside each, in x and in y.
TEST(ASTMProcessorCallbacks, PlacesMatchWithinTheirTolerancesAHairEachSide)
{
    struct Case
    {
        double dx, dy;
        bool inside;
    };
    // The x offsets are positive and the y offsets negative: a comparison without the absolute
    // value would accept -1.01e-4 and fail the last case.
    Case const cases[] = {
        {0.99e-4, 0, true}, {1.01e-4, 0, false}, {0, -0.99e-4, true}, {0, -1.01e-4, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        Point::Type const marked = c.inside ? Point::CurvePoint : Point::PlainPoint;

        Callbacks now;
        now.polyline(1, {{0, 0}, {10, 0}});
        now.point(3, 10 + c.dx, c.dy);
        EXPECT_EQ(marked, now.vertex(0, 1).type) << "a curve point on the last polyline";

        Callbacks atTheEnd;
        atTheEnd.point(3, 10 + c.dx, c.dy); // before any polyline: left for the block end
        atTheEnd.polyline(1, {{0, 0}, {10, 0}});
        atTheEnd.endBlock();
        EXPECT_EQ(marked, atTheEnd.vertex(0, 1).type) << "a curve point at the block end";

        Callbacks rule;
        rule.polyline(1, {{0, 0}, {10, 0}});
        // The drill point lies exactly on the vertex and only the text is moved, so one offset
        // tests both distances: from the text to the vertex and from the text to the kept point.
        rule.point(13, 10, 0);
        rule.text(1, 10 + c.dx, c.dy, "# 12");
        EXPECT_EQ(c.inside ? 12 : 0, rule.vertex(0, 1).tag) << "a grade rule on a vertex";
        EXPECT_EQ(c.inside ? 12 : 0, rule.block().keptPoints.front().tag) << "a grade rule on a kept point";

        Callbacks link;
        link.polyline(1, {{0, 0}, {10, 0}});
        // The notch and the attribute get the same offset. The distance between them is zero, so
        // only the distance to the vertex decides whether the link is made and the waiting notch
        // is used up.
        link.point(81, 10 + c.dx, c.dy, 1.5, 30.0);
        link.attribute(1, 10 + c.dx, c.dy, "Link: 81");
        EXPECT_EQ(c.inside ? 0u : 1u, link.block().points.size()) << "a link marks the vertex near its notch";
    }

    for (bool inside : {true, false}) {
        // Doubles near 10 are about 1.8e-15 apart, so adding 0.9e-12 or 1.1e-12 to 10 keeps the
        // difference between the two cases.
        double const hair = inside ? 0.9e-12 : 1.1e-12;
        SCOPED_TRACE(hair);
        Callbacks link;
        link.polyline(1, {{0, 0}, {10, 0}});
        // Here the notch lies exactly on the vertex and the attribute is moved, so only the
        // tighter match between attribute and notch can fail.
        link.point(81, 10, 0, 1.5, 30.0);
        link.attribute(1, 10 + hair, 0, "Link: 81");
        EXPECT_EQ(inside ? 0u : 1u, link.block().points.size()) << "the linked notch at the attribute";

        Callbacks repeated;
        // The first pair differs in y and the second in x. Inside the limit both pairs collapse
        // and two vertices remain; a check of one axis alone would leave three.
        repeated.polyline(1, {{0, 0}, {0, hair}, {10, 0}, {10 + hair, 0}});
        EXPECT_EQ(inside ? 2u : 4u, repeated.polyline(0).vertices.size()) << "a vertex repeated";
    }
}

// Follows each kind of point through both stages. A curve point on a vertex of the last polyline
// is placed at once, notches wait in the block's points, and drill and layer-8 points go to the
// kept points. The block end then places what waits, on earlier polylines and lines too.
TEST(ASTMProcessorCallbacks, PointsMarkVerticesNowOrAtTheBlockEnd)
{
    Callbacks drawing;
    drawing.polyline(1, {{0, 0}, {10, 0}, {10, 10}});
    drawing.line(14, 10, 0, 20, 0);
    drawing.point(81, 10, 0, 1.5, 30.0); // a notch on the boundary and on the sew line's start
    drawing.polyline(1, {{30, 0}, {40, 0}});
    drawing.point(4, 30, 0, 2.0, 45.0);
    drawing.point(3, 30, 0);  // on a vertex that the block end makes a notch
    drawing.point(3, 40, 0);  // on a plain vertex of the last polyline: placed now
    drawing.polyline(84, {{0, 0}, {10, 10}});
    drawing.point(3, 10, 10); // after a validation curve: left for the block end
    drawing.point(13, 5, 5);
    drawing.point(8, 6, 6);
    drawing.point(5, 7, 7);   // dropped
    EXPECT_EQ(Point::CurvePoint, drawing.vertex(1, 1).type);
    // The points of layers 81 and 4 wait as notches, and so does the curve point at (10, 10). The
    // curve points at (30, 0) and (40, 0) were placed at once, layers 13 and 8 went to the kept
    // points, and layer 5 was dropped.
    EXPECT_EQ(3u, drawing.block().points.size()) << "the notches and the point after the curve";
    drawing.endBlock();

    EXPECT_EQ(Point::Notch, drawing.vertex(0, 1).type);
    EXPECT_EQ(30.0, drawing.vertex(0, 1).notchAngle);
    EXPECT_EQ(1.5, drawing.vertex(0, 1).attr1);
    // One notch point marks every matching place: the point at (10, 0) has set the boundary's
    // second vertex and also the start of the layer-14 line.
    EXPECT_EQ(Point::Notch, drawing.block().lines.front().start.type);
    EXPECT_EQ(30.0, drawing.block().lines.front().start.notchAngle);
    EXPECT_EQ(Point::CurvePoint, drawing.vertex(0, 2).type);
    EXPECT_EQ(Point::PlainPoint, drawing.vertex(2, 1).type) << "the validation curve is left alone";
    EXPECT_EQ(Point::Notch, drawing.vertex(1, 0).type) << "a later notch point overrides the curve point";
    EXPECT_EQ(45.0, drawing.vertex(1, 0).notchAngle);

    // ASSERT ends the test here if the count is wrong, so front() and back() are not called on an
    // empty list.
    ASSERT_EQ(2u, drawing.block().keptPoints.size());
    EXPECT_EQ(Point::DrillHole, drawing.block().keptPoints.front().type);
    EXPECT_EQ(8, drawing.block().keptPoints.back().layer);

}

// Notches are the points of layers 4 and 80 to 83: they wait for the block end and mark the
// vertex they lie on; the layers just outside that run are dropped at once.
TEST(ASTMProcessorCallbacks, NotchLayersAreFourAndEightyToEightyThree)
{
    struct Case
    {
        int layer;
        bool notch;
    };
    Case const cases[] = {{4, true}, {79, false}, {80, true}, {83, true}, {84, false}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.layer);
        Callbacks drawing;
        drawing.polyline(1, {{0, 0}, {10, 0}});
        drawing.point(c.layer, 10, 0, 1.5, 30.0);
        // Counted before the block end, while a notch is still waiting; afterwards the vertex type
        // shows whether it was placed.
        EXPECT_EQ(c.notch ? 1u : 0u, drawing.block().points.size());
        drawing.endBlock();
        EXPECT_EQ(c.notch ? Point::Notch : Point::PlainPoint, drawing.vertex(0, 1).type);
    }
}

// The reverse order of the test above: there a notch replaces a curve point, here a curve point
// must not replace a notch. The link attribute sets the notch without waiting for the block end,
// so the vertex is already a notch when the curve point arrives. The curve point is then used up
// and does not wait either.
TEST(ASTMProcessorCallbacks, CurvePointOnANotchVertexKeepsTheNotch)
{
    Callbacks drawing;
    drawing.polyline(1, {{0, 0}, {10, 0}});
    drawing.point(4, 10, 0);
    drawing.attribute(1, 10, 0, "Link: 4");
    ASSERT_EQ(Point::Notch, drawing.vertex(0, 1).type);
    drawing.point(3, 10, 0);
    EXPECT_EQ(Point::Notch, drawing.vertex(0, 1).type);
    EXPECT_TRUE(drawing.block().points.empty());
}

TEST(ASTMProcessorCallbacks, GradeRuleIdentifiersAndIgnoredTexts)
{
    struct Case
    {
        std::string text;
        int layer;
        int rule; // on the vertex afterwards
        std::size_t texts;
    };
    // Each case starts from rule 7, so 7 afterwards means that the text did not touch the rule. "#
    // x" has the form of a rule but no number and resets it to 0. "#12" and "#" lack the blank
    // after the sign and are kept as plain texts. Layer 15 is ignored altogether, and "NM" is
    // dropped only as an exact match. The layer-8 text shows that a rule need not share the layer
    // of the polyline it marks.
    Case const cases[] = {
        {"# 12", 1, 12, 0}, {"#\t12", 8, 12, 0}, {"# x", 1, 0, 0}, {"#12", 1, 7, 1},
        {"# 12", 15, 7, 0}, {"NM", 1, 7, 0},     {"NM ", 1, 7, 1}, {"#", 1, 7, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        Callbacks drawing;
        drawing.polyline(1, {{0, 0}, {10, 0}});
        drawing.point(13, 10, 0);
        drawing.text(1, 10, 0, "# 7");
        drawing.text(c.layer, 10, 0, c.text);
        EXPECT_EQ(c.rule, drawing.vertex(0, 1).tag);
        EXPECT_EQ(c.rule, drawing.block().keptPoints.front().tag);
        EXPECT_EQ(0, drawing.vertex(0, 0).tag);
        EXPECT_EQ(c.texts, drawing.block().texts.size());
    }

    // Two polylines start at the same place, so a rule text at (0, 0) could match both; it must
    // reach only the later one.
    Callbacks twice;
    twice.polyline(1, {{0, 0}, {10, 0}});
    twice.polyline(1, {{0, 0}, {5, 5}});
    twice.text(1, 0, 0, "# 12");
    twice.text(1, 0, 0, "# 12");
    EXPECT_EQ(12, twice.vertex(1, 0).tag);
    EXPECT_TRUE(twice.vertex(1, 0).flag) << "the same rule twice sets the rule flag";
    EXPECT_EQ(0, twice.vertex(0, 0).tag) << "only the last polyline takes the rule";
}

// In ENTITIES no BLOCK entity separates the pieces, so the name text does: it ends the open piece
// as a block end would and opens the next one. The section's end closes the last piece.
TEST(ASTMProcessorCallbacks, PieceNameStartsAPieceOnlyInsideEntities)
{
    Callbacks entities("ENTITIES", false);
    entities.text(1, 0, -5, "UNITS: METRIC"); // before any piece: a text of the section
    entities.text(1, 0, 0, "Piece Name: FRONT");
    entities.polyline(1, {{0, 0}, {10, 0}});
    entities.point(4, 10, 0);
    entities.text(1, 0, 0, "PIECE NAME: SHIRT"); // the key is case-sensitive
    entities.text(1, 0, 0, " Piece Name : BACK");
    entities.polyline(1, {{0, 0}, {5, 0}});
    entities.endSection();

    std::list<Block> const& blocks = entities.processor.sections().back().blocks;
    ASSERT_EQ(2u, blocks.size());
    EXPECT_EQ("FRONT", blocks.front().name);
    // Its own name text and "PIECE NAME: SHIRT", which starts no piece and so stays in FRONT as an
    // ordinary text.
    EXPECT_EQ(2u, blocks.front().texts.size());
    EXPECT_EQ(Point::Notch, std::next(blocks.front().polylines.front().vertices.begin())->type)
        << "the block end marks the piece that ends";
    EXPECT_EQ("BACK", blocks.back().name);
    EXPECT_EQ(1u, blocks.back().texts.size()) << "the new piece gets its name text";
    EXPECT_EQ(1u, entities.processor.sections().back().texts.size());

    Callbacks inBlocks;
    // Inside BLOCKS the block already bounds the piece, so the same text is only stored in the
    // open block.
    inBlocks.text(1, 0, 0, "Piece Name: FRONT");
    EXPECT_EQ(1u, inBlocks.blocks().size());
    EXPECT_EQ(1u, inBlocks.block().texts.size());
}

// A "Link: n" attribute puts the linked notch on its own layer's vertices only. They take
// the linked notch's own values and angle: none of the user's notch data is lost.
TEST(ASTMProcessorCallbacks, LinkAttributeTiesTheNotchToItsLayer)
{
    struct Case
    {
        char const* what;
        int attributeLayer;
        std::string value;
        bool linked; // the notch point is used up by the attribute
    };
    // In the unlinked cases the notch stays in the waiting points and is treated as an ordinary
    // notch at the block end.
    Case const cases[] = {
        {"linked on the boundary", 1, "Link: 81", true},
        {"blanks around the number", 1, "  Link : 81 ", true},
        {"no line on the attribute's layer", 8, "Link: 81", false},
        {"no notch of the linked layer", 1, "Link: 80", false},
        {"another attribute", 1, "Lnk: 81", false},
        {"no colon: one part only", 1, "Link", false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Callbacks drawing;
        drawing.polyline(1, {{0, 0}, {10, 0}});
        // This sew line starts on the same place as the boundary's second vertex. At the block end
        // an unlinked notch marks both; a linked one has been used up and marks only the boundary.
        drawing.polyline(14, {{10, 0}, {10, 5}});
        drawing.point(81, 10, 0, 1.5, 30.0);
        drawing.attribute(c.attributeLayer, 10, 0, c.value);
        EXPECT_EQ(c.linked ? 0u : 1u, drawing.block().points.size());
        drawing.endBlock();
        Point const& onBoundary = drawing.vertex(0, 1);
        EXPECT_EQ(Point::Notch, onBoundary.type);
        EXPECT_EQ(30.0, onBoundary.notchAngle);
        EXPECT_EQ(1.5, onBoundary.attr1);
        EXPECT_EQ(c.linked ? Point::PlainPoint : Point::Notch, drawing.vertex(1, 0).type)
            << "a linked notch stays off the other layers";
    }
}

TEST(ASTMQualityValidation, CurvesReplaceThePolylinesTheyValidate)
{
    // Paired by count: a four-vertex polyline and a finer curve through its vertices.
    Polyline base = polylineOf(1, 5, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1);
    for (Point& vertex : base.vertices)
        vertex.tag = 3;
    base.vertices.front().type = Point::Notch;
    base.vertices.back().type = Point::TurnPoint;
    base.vertices.back().tag = 0;
    Polyline curve = polylineOf(84, 40, {{0, 0}, {5, 0}, {10, 0}, {10, 5}, {10, 10}, {5, 11}, {0, 10}});
    curve.vertices.front().tag = 8;
    curve.vertices.back().tag = 3; // a rule text that followed the curve
    // One polyline and one curve: equal counts pair them by position. The result takes the curve's
    // seven vertices but keeps the polyline's layer 1, number 5 and flags 1, not the curve's 84
    // and 40.
    std::vector<Polyline> result = G_QualityValidationCurve({base}, {curve}, 1e-4);
    ASSERT_EQ(1u, result.size());
    Polyline const& replaced = result.front();
    EXPECT_EQ(1, replaced.layer);
    EXPECT_EQ(5, replaced.number);
    EXPECT_EQ(1, replaced.flags);
    // Even indexes are the places of the polyline's own vertices; the odd ones exist only in the
    // curve and become curve points. For the tags, index 0 has 3 from the polyline over the
    // curve's 8, while index 6 has the curve's 3 because the polyline's tag there is 0.
    int const types[] = {Point::Notch, Point::CurvePoint, 0, Point::CurvePoint, 0, Point::CurvePoint, 0};
    for (int i = 0; i < 7; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(types[i], at(replaced, i).type) << "a notch at the start stays a notch";
        EXPECT_EQ(i % 2 == 0 ? 3 : 0, at(replaced, i).tag) << "the polyline's rule wins, the curve's own stays";
    }

    // By start point: the second polyline takes the curve that starts where it starts.
    std::vector<Polyline> two = {polylineOf(1, 1, {{0, 0}, {10, 0}}), polylineOf(1, 2, {{10, 0}, {10, 10}})};
    // Two polylines and one curve: the counts differ, so start points decide. The curve starts at
    // (10, 0), where polyline 2 starts; that polyline 1 ends there does not count, and it keeps
    // its two vertices.
    result = G_QualityValidationCurve(two, {polylineOf(84, 3, {{10, 0}, {11, 5}, {10, 10}})}, 1e-4);
    ASSERT_EQ(2u, result.size());
    EXPECT_EQ(2u, result[0].vertices.size());
    EXPECT_EQ(3u, result[1].vertices.size());
    EXPECT_EQ(2, result[1].number);

    // Several candidates: the first above both the last taken and the polyline's own number.
    std::vector<Polyline> three = {polylineOf(1, 1, {{0, 0}, {10, 0}}), polylineOf(1, 2, {{0, 0}, {0, 10}}),
                                   polylineOf(1, 3, {{5, 5}, {6, 6}})};
    // The curves are listed with the higher number first, which shows that the number decides and
    // not the position in the vector. Polyline 1 takes 7, the lowest above 1; polyline 2 then
    // needs a number above 7 and takes 9. The sign of the middle vertex's y tells the curves
    // apart.
    std::vector<Polyline> curves = {polylineOf(84, 9, {{0, 0}, {1, 1}, {0, 10}}),
                                    polylineOf(84, 7, {{0, 0}, {5, -1}, {10, 0}})};
    result = G_QualityValidationCurve(three, curves, 1e-4);
    ASSERT_EQ(3u, result.size());
    EXPECT_EQ(-1.0, at(result[0], 1).y) << "polyline 1 takes curve 7";
    EXPECT_EQ(1.0, at(result[1], 1).y) << "polyline 2 takes curve 9";
    EXPECT_EQ(2u, result[2].vertices.size());
}

// A validation curve that misses a vertex of its polyline (a coarser curve) leaves the
// polyline, with its notches, as it is.
TEST(ASTMQualityValidation, ACoarserCurveLeavesThePolyline)
{
    Polyline drawn = polylineOf(1, 1, {{0, 0}, {5, 0}, {10, 0}, {10, 10}});
    std::next(drawn.vertices.begin())->type = Point::Notch;
    // Lacks (5, 0), the vertex that carries the notch, so replacing the polyline would lose the
    // notch. The fine curve has all four vertices and adds (7, 0).
    Polyline coarse = polylineOf(84, 2, {{0, 0}, {10, 0}, {10, 10}});
    Polyline fine = polylineOf(84, 3, {{0, 0}, {5, 0}, {7, 0}, {10, 0}, {10, 10}});
    for (bool paired : {true, false}) {
        SCOPED_TRACE(paired ? "paired by position" : "paired by start point");
        std::vector<Polyline> base{drawn};
        // A second polyline makes the counts unequal, two against one, which switches the pairing
        // from position to start point.
        if (!paired)
            base.push_back(polylineOf(1, 4, {{20, 0}, {30, 0}}));
        std::vector<Polyline> result = G_QualityValidationCurve(base, {coarse}, 0.0001);
        ASSERT_EQ(base.size(), result.size());
        EXPECT_EQ(4u, result[0].vertices.size());
        EXPECT_EQ(Point::Notch, std::next(result[0].vertices.begin())->type);
    }
    std::vector<Polyline> result = G_QualityValidationCurve({drawn}, {fine}, 0.0001);
    ASSERT_EQ(5u, result[0].vertices.size()) << "a finer curve still takes the polyline's place";
    EXPECT_EQ(Point::Notch, std::next(result[0].vertices.begin())->type);
}

TEST(ASTMQualityValidation, BlockRegroupsAndCleansItsPolylines)
{
    Block block;
    block.polylines = {polylineOf(85, 1, {{0, 0}, {5, 0}}),            polylineOf(86, 2, {{0, 0}, {0, 5}}),
                       polylineOf(14, 3, {{0, 0}, {1, 1}}),            polylineOf(20, 4, {{0, 0}, {0, 0.00005}, {1, 0}}),
                       polylineOf(1, 5, {{0, 0}, {0.00005, 0}, {0.0001, 0}, {9, 9}})};
    // Works on the block in place. Layers 1, 14, 8 and 11 come first in that order and others
    // follow, whatever their order in the drawing. The unpaired curves of layers 85 and 86 move to
    // layers 8 and 11.
    validateBlock(block, 1e-4);
    std::vector<int> layers;
    for (Polyline const& polyline : block.polylines)
        layers.push_back(polyline.layer);
    // The outer parentheses keep the macro from splitting its arguments at the commas inside the
    // braces.
    EXPECT_EQ((std::vector<int>{1, 14, 8, 11, 20}), layers) << "an orphan curve becomes its base layer";
    // Steps of 0.00005 are below the tolerance of 0.0001, so the second and third vertices both
    // go. Measured from the first vertex instead, the third would be 0.0001 away, right at the
    // tolerance.
    EXPECT_EQ(2u, block.polylines.front().vertices.size()) << "each vertex is compared with its predecessor";
    EXPECT_EQ(2u, std::next(block.polylines.begin())->vertices.size()) << "no layer-86 curve for the sew line";
    EXPECT_EQ(2u, block.polylines.back().vertices.size());
}

TEST(ASTMBuildParts, UnitsHeaderSetsTheTolerance)
{
    struct Case
    {
        std::string text;
        double tolerance;
    };
    // The key is matched without regard to case or outer blanks, but the unit must be in capitals.
    // A second colon makes three parts and the text is no units header.
    Case const cases[] = {{"Units: METRIC", 0.001},   {" uNiTs :  ENGLISH ", 1e-05}, {"UNITS: IMPERIAL", 1e-05},
                          {"UNITS: metric", 0.0001},  {"UNITS: METRIC: X", 0.0001},  {"SIZE: METRIC", 0.0001}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        std::list<Section> sections(1);
        sections.front().texts.push_back(textOf(1, c.text));
        // This start value is what a text that is not recognised must leave in place.
        double tolerance = 0.0001;
        getTolerance(sections, tolerance);
        EXPECT_DOUBLE_EQ(c.tolerance, tolerance);
    }
}

// Each text has one of several ends: the size is returned, rotation, flip and name set fields of
// the piece, and others go to its info texts or plain texts. The size comes back without its
// blanks, and the later "SIZE: 40" on layer 4 stays a plain text. The rotation is stored in
// radians, so 90 becomes half of pi.
TEST(ASTMBuildParts, TextsOfABlock)
{
    Block block;
    block.texts = {textOf(2, "sIzE:  38 "), textOf(1, "Rotation: 90"),   textOf(1, "Flip: x"),
                   textOf(3, "PIECE NAME: A"), textOf(1, "Fold: yes"),  textOf(1, "TILT: 2"),
                   textOf(4, "SIZE: 40"),    textOf(1, "CATEGORY: SHELL"), textOf(1, "NOTE")};
    PattDxfPiece piece;
    EXPECT_EQ("38", dealText(piece, block));
    EXPECT_DOUBLE_EQ(3.141592653589793 / 2, piece.grainAngle);
    EXPECT_EQ(0, piece.symmetryType) << "the flip is case-sensitive";
    ASSERT_EQ(2, piece.infoTexts.size());
    EXPECT_EQ(QStringLiteral("Fold: yes"), piece.infoTexts[0].text) << "the fold key has its blank";
    EXPECT_EQ(QStringLiteral("CATEGORY: SHELL"), piece.infoTexts[1].text);
    ASSERT_EQ(2, piece.texts.size());
    EXPECT_EQ(QStringLiteral("SIZE: 40"), piece.texts[0].text);
    EXPECT_EQ("A", piece.pieceName) << "the piece name text names the piece";

    block.texts = {textOf(1, "FLIP: Y")};
    PattDxfPiece flipped;
    // A block without a size text yields "0", not an empty string.
    EXPECT_EQ("0", dealText(flipped, block));
    EXPECT_EQ(2, flipped.symmetryType);
    EXPECT_TRUE(flipped.pieceName.empty()) << "without the text the block names the piece";
}

TEST(ASTMBuildParts, LinesOfABlock)
{
    Block block;
    Line boundary;
    boundary.layer = 1;
    boundary.end.x = 10;
    block.lines = {boundary};
    PattDxfPiece piece;
    ASSERT_TRUE(dealLine(piece, block));
    ASSERT_EQ(1u, piece.boundary.size());
    EXPECT_EQ(2u, piece.boundary.begin()->second.vertices.size());

    block.lines.clear();
    // The layer-8 and layer-11 polylines have the same vertices on the boundary's lower edge, so
    // only the layer can explain that one of them is dropped. The first sew line already returns
    // to (1, 1) and keeps three vertices; the second is flagged closed but ends at (9, 9), so its
    // start is appended as a fourth.
    block.polylines = {polylineOf(1, 1, {{0, 0}, {10, 0}, {10, 10}}, 1), polylineOf(8, 2, {{2, 0}, {8, 0}}),
                       polylineOf(11, 3, {{2, 0}, {8, 0}}), polylineOf(14, 4, {{1, 1}, {9, 1}, {1, 1}}, 1),
                       polylineOf(14, 5, {{1, 1}, {9, 1}, {9, 9}}, 1)};
    PattDxfPiece lines;
    ASSERT_TRUE(dealLine(lines, block));
    EXPECT_EQ(3u, lines.boundary.begin()->second.vertices.size()) << "a boundary is never closed";
    ASSERT_EQ(1u, lines.internalLines.size()) << "a layer-8 polyline on the boundary is dropped";
    ASSERT_EQ(2u, lines.sewLines.size());
    EXPECT_EQ(3u, lines.sewLines.begin()->second.vertices.size());
    EXPECT_EQ(4u, lines.sewLines.rbegin()->second.vertices.size());

    // dealLine does not take layer 84 as a boundary itself. Such a curve counts only after
    // validateBlock has moved it to its base layer, so validation has to run first.
    block.polylines = {polylineOf(84, 1, {{0, 0}, {10, 0}})};
    PattDxfPiece none;
    EXPECT_FALSE(dealLine(none, block));

    // A flagged sew line ending within 1e-12 of its start is closed already.
    for (bool within : {true, false}) {
        double const end = 1 + (within ? 0.9e-12 : 1.1e-12);
        SCOPED_TRACE(end - 1);
        block.polylines = {polylineOf(1, 1, {{0, 0}, {10, 0}, {10, 10}}, 1),
                           polylineOf(14, 4, {{1, 1}, {9, 1}, {end, 1}}, 1)};
        PattDxfPiece sewn;
        ASSERT_TRUE(dealLine(sewn, block));
        ASSERT_EQ(1u, sewn.sewLines.size());
        EXPECT_EQ(within ? 3u : 4u, sewn.sewLines.begin()->second.vertices.size());
    }
}

// Lines and polylines of layer 100 are ignored; layer 99 and 101 are internal lines.
TEST(ASTMBuildParts, LayerHundredIsIgnored)
{
    for (int layer : {99, 100, 101}) {
        SCOPED_TRACE(layer);
        Block block;
        Line line;
        line.layer = layer;
        line.start.y = 5;
        line.end.x = 10;
        line.end.y = 5;
        block.lines = {line};
        // Both the line and this polyline lie off the boundary's edges, so when they are missing
        // for layer 100 the layer is the reason. On the other layers each gives one internal line,
        // two in all.
        block.polylines = {polylineOf(1, 1, {{0, 0}, {10, 0}, {10, 10}}, 1), polylineOf(layer, 2, {{2, 2}, {8, 2}})};
        PattDxfPiece piece;
        ASSERT_TRUE(dealLine(piece, block));
        EXPECT_EQ(layer == 100 ? 0u : 2u, piece.internalLines.size());
    }
}

// The settings hold four strings in a fixed order: unit, scale, sew lines, import points. The
// factor is the unit's share times the scale, here 0.1 * 0.5 = 0.05.
TEST(ASTMProcessorOptions, SettingsAndFactor)
{
    QSettings().setValue(QString::fromLatin1(ASTMProcessor::kOptionsKey),
                         QStringList() << QStringLiteral("2") << QStringLiteral("0.5") << QStringLiteral("1")
                                       << QStringLiteral("0"));
    // Never opened: initProcessing succeeds without reading from the device.
    QBuffer device;
    {
        ASTMProcessor processor;
        EXPECT_DOUBLE_EQ(0.0001, processor.tolerance());
        ASSERT_TRUE(processor.initProcessing(device, QStringLiteral("a.dxf")));
        EXPECT_DOUBLE_EQ(0.05, processor.factor());
        EXPECT_DOUBLE_EQ(0.0001, processor.tolerance()) << "the parse works in file units";
    }
    // A list with one entry is replaced as a whole by the defaults. Had its unit "2" been used,
    // the factor would be near 0.1 and not 2.54. The check on the size shows that the full list of
    // four is written back.
    QSettings().setValue(QString::fromLatin1(ASTMProcessor::kOptionsKey), QStringList() << QStringLiteral("2"));
    ASTMProcessor defaults;
    ASSERT_TRUE(defaults.initProcessing(device, QStringLiteral("a.dxf")));
    EXPECT_DOUBLE_EQ(2.5396825396825, defaults.factor());
    EXPECT_EQ(4, QSettings().value(QString::fromLatin1(ASTMProcessor::kOptionsKey)).toStringList().size());
}

// Blocks of the same piece in different sizes must become one graded piece when the sample size is
// among them. Otherwise each block of that piece becomes a piece of its own, with one warning for
// the whole import. A block without a size beside sized ones makes the import fail.
TEST(ASTMBuild, SizeGroups)
{
    struct Case
    {
        char const* what;
        std::vector<std::pair<QByteArray, QByteArray>> blocks; // name, size
        bool imported;
        int pieces;
        int warnings;
        char const* sample = "SAMPLE SIZE: M";
    };
    // In the fourth case A gives one graded piece and B, which lacks M, gives two single ones:
    // three pieces. In the fifth neither has M, so all four blocks stand alone, still with one
    // warning.
    Case const cases[] = {
        {"two pieces in turn", {{"A", "S"}, {"A", "M"}, {"A", "L"}, {"B", "S"}, {"B", "M"}, {"B", "L"}}, true, 2, 0},
        {"the sample size first", {{"A", "S"}, {"A", "M"}, {"A", "L"}, {"B", "S"}, {"B", "M"}, {"B", "L"}}, true, 2, 0,
         "SAMPLE SIZE: S"},
        {"the sample size last", {{"A", "S"}, {"A", "M"}, {"A", "L"}, {"B", "S"}, {"B", "M"}, {"B", "L"}}, true, 2, 0,
         "SAMPLE SIZE: L"},
        {"a piece without its sample size", {{"A", "S"}, {"A", "M"}, {"A", "L"}, {"B", "S"}, {"B", "L"}}, true, 3, 1},
        {"two pieces without a sample size", {{"A", "S"}, {"A", "L"}, {"B", "S"}, {"B", "L"}}, true, 4, 1},
        {"a block without a size", {{"A", "S"}, {"A", "M"}, {"A", ""}}, false, 0, 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        AAMADrawing drawing;
        // The sizes of the drawing, in order, in a block that is no piece.
        drawing.block("SIZES").text(1, 0, 0, "SIZE: S").text(1, 0, 0, "SIZE: M").text(1, 0, 0, "SIZE: L").endBlock();
        double x = 0.0;
        for (auto const& block : c.blocks) {
            // S, M and L of piece A measure 10 x 20, 11 x 21 and 12 x 22; B starts from a height
            // of 15. An empty size falls through to 2.0, like L.
            double grow = block.second == "S" ? 0.0 : block.second == "M" ? 1.0 : 2.0;
            drawing.block(block.first + "_" + block.second)
                .rectangle(x, 0, 10 + grow, (block.first == "A" ? 20 : 15) + grow)
                .line(5, x, -2, x, -1);
            if (!block.second.isEmpty())
                drawing.text(1, x + 1, 1, "SIZE: " + block.second);
            drawing.endBlock();
            // The widest rectangle is 12, so steps of 30 keep the blocks apart.
            x += 30.0;
        }
        QByteArray bytes = drawing.bytes({c.sample});
        setASTMOptions();
        // Cleared for each case, since the box count below covers everything recorded from here
        // on, including the import of the first drawing.
        MessageBoxCloser::instance()->clear();
        DocumentPat document;
        AAMADrawing first;
        // A piece that is there beforehand lets a failed import be compared with a real earlier
        // state. It is also the extra one in the piece count after a successful import.
        first.block("OLD").rectangle(0, 0, 5, 5).endBlock();
        ASSERT_TRUE(importASTM(first.bytes(), document));
        QByteArray before = DocumentReport::summaryJson(document);
        GradingNest nest = document.gradingNest();

        QString error;
        EXPECT_EQ(c.imported, importASTM(bytes, document, QString(), &error));
        EXPECT_EQ(c.warnings, int(MessageBoxCloser::instance()->boxes().size()));
        if (c.imported) {
            EXPECT_EQ(c.pieces + 1, document.pieces().size());
            // Three sizes are expected even in the fifth case, where no piece is drawn in size M.
            EXPECT_EQ(3, document.gradingNest().sizeCount());
            if (c.warnings) {
                EXPECT_EQ(QStringLiteral("Some piece could not import grading.\n"),
                          MessageBoxCloser::instance()->boxes().front().text);
            }
        } else {
            // The name in the message is the one importDXF puts in for an empty file name.
            EXPECT_EQ(QStringLiteral("Could not import \"drawing.dxf\": Invalid Operation."), error);
            EXPECT_EQ(before, DocumentReport::summaryJson(document)) << "the document is as it was";
            EXPECT_TRUE(document.gradingNest() == nest);
        }
        // Checked after success and failure alike: the import must not leave an override cursor
        // behind on either way out.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// A null document must give a plain false, even on a processor that has parsed nothing.
TEST(ASTMBuild, NoPatternDocumentIsRefused)
{
    EXPECT_FALSE(ASTMProcessor().buildDocument(nullptr));
}

TEST(ASTMBuild, AFileWithoutBoundaryWarnsAndLeavesTheDocument)
{
    setASTMOptions();
    MessageBoxCloser::instance()->clear();
    DocumentPat document;
    // A nest set by hand makes a replacement visible, since the import must leave it alone when it
    // builds no piece.
    document.setGradingNest(GradingNest(7));
    GradingNest nest = document.gradingNest();
    AAMADrawing drawing;
    // Layer 8 holds internal lines, and the layer-85 curve becomes layer 8 in validation. The
    // block therefore has a size and geometry but nothing on layer 1 to serve as a boundary.
    drawing.block("A").line(8, 0, 0, 10, 0).polyline(85, {{0, 0}, {5, 5}}).text(1, 0, 0, "SIZE: M").endBlock();
    EXPECT_FALSE(importASTM(drawing.bytes({"SAMPLE SIZE: M"}), document));
    ASSERT_EQ(1u, MessageBoxCloser::instance()->boxes().size());
    EXPECT_EQ(QStringLiteral("Could not import, because the file contains no valid piece.\n"),
              MessageBoxCloser::instance()->boxes().front().text);
    EXPECT_TRUE(document.pieces().empty());
    EXPECT_TRUE(document.gradingNest() == nest);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A boundary drawn only as a validation curve is a boundary.
    AAMADrawing curveOnly;
    curveOnly.block("B").polyline(84, {{0, 0}, {10, 0}, {10, 10}, {0, 10}}, true).endBlock();
    EXPECT_TRUE(importASTM(curveOnly.bytes(), document));
    EXPECT_EQ(1, document.pieces().size());
}

// Vertices in a row closer than the tolerance of the file's unit (1e-5 in ENGLISH) are one,
// compared as the file states them, before the scale: at 1000 % the two are 0.008 cm apart.
TEST(ASTMBuild, RepeatedVerticesAreOneInTheFilesUnit)
{
    setDXFOptions(ASTMProcessor::kOptionsKey, false, false, QStringLiteral("1000"));
    MessageBoxCloser::instance()->clear();
    AAMADrawing drawing;
    // The second and third vertices are 0.000008 apart, below the 0.00001 that ENGLISH sets, so
    // five vertices become four.
    drawing.block("A").polyline(1, {{0, 0}, {5, 0}, {5, 0.000008}, {5, 5}, {0, 5}}, true).endBlock();
    DocumentPat document;
    ASSERT_TRUE(importASTM(drawing.bytes({"UNITS: ENGLISH"}), document));
    // The comma is part of the search text, so that a count such as 40 does not match.
    EXPECT_NE(std::string::npos, DocumentReport::summaryJson(document).toStdString().find("\"points\":4,"))
        << DocumentReport::summaryJson(document).toStdString();
}
