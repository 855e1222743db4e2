/*
 * Tests how a DXF drawing becomes pieces of a document through BasicProcessor. The first tests
 * drive its callbacks directly and read the sections and blocks it collects. The options tests
 * follow unit and scale between QSettings, the options object and the factor. The BasicBuild tests
 * mostly set the options, write a drawing in memory with PlainDrawing, run importBasic on it and
 * inspect the resulting pieces. Settings, the info box and the message box closer are shared by
 * the whole process, so what an earlier import left there can change a later check.
 */
#include "BasicTesting.h"
#include "ProcessorCallbacks.h"

#include "Dialog/DXFOptionsWidget.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CurveObject.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/LineObject.h>
#include <QorConjoin/TextQOR.h>
#include <QorCore/InfoBox.h>
#include <QorCore/MessageBoxCloser.h>
#include <Shapebase/GradingNest.h>

#include <QBuffer>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace QorSystem;
using namespace QorSystem::Import;
using namespace QorSystem::Testing;

namespace {

// Has to match the field that the import sets for its progress. With a wrong value
// progressValues() returns an empty list, and a test that expects no progress would still pass.
const unsigned kProgressField = 0x80000;

// Filters the info box's call log, in call order. The log keeps growing until it is cleared, so a
// second import in the same test needs a clear() first, or its values follow those of the first.
std::vector<int> progressValues()
{
    std::vector<int> values;
    for (InfoBox::Call const& call : GetInfoBox()->calls())
        if (call.kind == InfoBox::Call::SetInt && call.field == kProgressField)
            values.push_back(int(call.value));
    return values;
}

// Contours made from closed polylines are not among these lines; they are read through gabarits().
// That is why a block with a contour and a circle can be checked for the circle alone.
QList<LineObject*> linesOf(PiecePatPtr const& piece)
{
    return piece->group()->lines();
}

// A line without a curve object is straight, so comparing this count with linesOf().size() tells
// whether the whole piece is curved.
int curvedLines(PiecePatPtr const& piece)
{
    int count = 0;
    for (LineObject const* line : linesOf(piece))
        count += line->getCurve() ? 1 : 0;
    return count;
}

// Whether the piece's lines run end to start one after the other, the last back to the first.
bool linesCloseRing(PiecePatPtr const& piece)
{
    QList<LineObject*> lines = linesOf(piece);
    for (int i = 0; i < lines.size(); ++i)
        if (lines[i]->getV2() != lines[(i + 1) % lines.size()]->getV1())
            return false;
    // The loop finds no fault in an empty list, so a piece without lines has to be ruled out here.
    return !lines.isEmpty();
}

// Straight distance between the end points; for a line with a curve this is the chord and not the
// length along the curve.
double lengthOf(LineObject const* line)
{
    return line->getV1()->basePosition().distance(line->getV2()->basePosition());
}

} // namespace

// Plays the callbacks in the order a reader would make them. HEADER yields no block and BLOCKS
// yields one for each begin and end pair. ENTITIES yields one block with its entities flag set,
// although onBeginBlock is not called for it.
TEST(BasicProcessorCallbacks, EntitiesSectionIsOneMarkedBlock)
{
    BasicProcessor processor;
    ParseState state;
    for (char const* name : {"HEADER", "BLOCKS", "ENTITIES"}) {
        state.name = name;
        processor.onBeginSection(state);
        if (std::string(name) == "BLOCKS") {
            for (char const* block : {"A", "B"}) {
                state.name = block;
                processor.onBeginBlock(state);
                processor.onEndBlock(state);
            }
        }
        // Tests the loop's own name, because state.name is overwritten with the block names during
        // the BLOCKS pass.
        if (std::string(name) == "ENTITIES") {
            ParseState arc;
            arc.x = 1;
            arc.y = 2;
            arc.radius = 3;
            arc.startAngle = 350;
            arc.endAngle = 10;
            processor.onNewArc(arc);
        }
        processor.onEndSection(state);
    }
    std::list<Section> const& sections = processor.sections();
    ASSERT_EQ(3u, sections.size());
    EXPECT_TRUE(sections.front().blocks.empty());
    // Sections are kept in the order they began, so the second one is BLOCKS.
    std::list<Block> const& blocks = std::next(sections.begin())->blocks;
    ASSERT_EQ(2u, blocks.size());
    EXPECT_FALSE(blocks.front().entities);
    EXPECT_FALSE(blocks.back().entities);
    ASSERT_EQ(1u, sections.back().blocks.size());
    Block const& entities = sections.back().blocks.front();
    EXPECT_TRUE(entities.entities);
    // The arc as read: angles not brought within a turn.
    ASSERT_EQ(1u, entities.arcs.size());
    Arc const& arc = entities.arcs.front();
    EXPECT_EQ(1.0, arc.centre.x);
    EXPECT_EQ(2.0, arc.centre.y);
    EXPECT_EQ(3.0, arc.radius);
    EXPECT_EQ(350.0, arc.startAngle);
    EXPECT_EQ(10.0, arc.endAngle);
    EXPECT_DOUBLE_EQ(0.001, processor.tolerance());
}

// Outside ENTITIES an arc needs an open block to go to. The section itself is still recorded, but
// no block is made up to hold the arc.
TEST(BasicProcessorCallbacks, ArcOutsideBlocksIsDropped)
{
    ProcessorCallbacks<BasicProcessor> drawing("TABLES", false);
    ParseState arc;
    arc.radius = 1;
    drawing.processor.onNewArc(arc);
    ASSERT_EQ(1u, drawing.processor.sections().size());
    EXPECT_TRUE(drawing.processor.sections().front().blocks.empty());
}

TEST(BasicProcessorCallbacks, PolylineOutsideBlocksIsDropped)
{
    ProcessorCallbacks<BasicProcessor> drawing("TABLES", false);
    ParseState state;
    // The whole sequence is played, because dropping the polyline at its start must also leave the
    // vertex and end callbacks able to run with no polyline to add to.
    drawing.processor.onBeginPolyline(state);
    drawing.processor.onNewVertex(state);
    drawing.processor.onEndPolyline(state);
    ASSERT_EQ(1u, drawing.processor.sections().size());
    EXPECT_TRUE(drawing.processor.sections().front().blocks.empty());
}

// Only a list of exactly two items is taken over; one or three items give the defaults, inch and
// 1.0. A stored scale of 0 is replaced by 1.0 while the unit beside it is kept, as the case "3",
// "0" shows.
TEST(BasicProcessorOptions, TwoItemsRestoreUnitAndScale)
{
    struct Case
    {
        QStringList stored;
        Processor::Unit unit;
        double scale;
    } const cases[] = {
        {{"2", "1.5"}, Processor::Millimeter, 1.5},
        {{"2"}, Processor::Inch, 1.0},
        {{"2", "1.5", "1"}, Processor::Inch, 1.0},
        {{"3", "0"}, Processor::ThirtySecondInch, 1.0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.stored.join(QLatin1Char(',')).toStdString());
        // Has to be written before the processor is constructed, since the constructor reads it.
        // It is also written anew for each case because the previous processor stored its own
        // options when it was destroyed.
        QSettings().setValue(QStringLiteral("basic_import_options"), c.stored);
        BasicProcessor processor;
        EXPECT_EQ(c.unit, processor.options()->unit());
        EXPECT_DOUBLE_EQ(c.scale, processor.options()->scale());
    }
    BasicProcessor processor;
    QWidget* panel = processor.optionsPanel();
    ASSERT_TRUE(panel);
    // The panel is made once and handed out again, so a second call must not build another widget.
    EXPECT_EQ(panel, processor.optionsPanel());
    // isHidden() is used because the panel is never shown here: isVisible() would be false for
    // every child, including those that were not hidden on purpose.
    EXPECT_TRUE(panel->findChild<QWidget*>(QStringLiteral("checkSewing"))->isHidden());
    EXPECT_TRUE(panel->findChild<QWidget*>(QStringLiteral("checkTempletePoint"))->isHidden());
}

TEST(BasicProcessorOptions, DestructorStoresUnitAndScale)
{
    {
        BasicProcessor processor;
        processor.options()->setUnit(Processor::Millimeter);
        processor.options()->setScale(2.5);
        // Changing the options alone writes nothing. The check also needs the key to be absent
        // when the test starts, so settings left by an earlier test would fail it.
        EXPECT_FALSE(QSettings().contains(QStringLiteral("basic_import_options")));
    }
    EXPECT_EQ(QStringList() << QStringLiteral("2") << QStringLiteral("2.5"),
              QSettings().value(QStringLiteral("basic_import_options")).toStringList());
}

// The factor is the number of centimetres in a drawing unit times the scale: for millimetres at
// scale 2, 0.1 * 2 = 0.2. The inch is expected as 2.5396825396825, so a plain 2.54 would fail, and
// the thirty-second is that value divided by 32.
TEST(BasicProcessorOptions, FactorOfUnitAndScale)
{
    struct Case
    {
        Processor::Unit unit;
        double scale;
        double factor;
    } const cases[] = {
        {Processor::Millimeter, 2.0, 0.2},
        {Processor::Inch, 1.0, 2.5396825396825},
        {Processor::Centimeter, 1.0, 1.0},
        {Processor::ThirtySecondInch, 1.0, 0.07936507936507813},
    };
    for (Case const& c : cases) {
        BasicProcessor processor;
        // The factor stays 1 until initProcessing() works it out, so options changed after
        // construction still count as long as they are set before that call.
        EXPECT_EQ(1.0, processor.factor());
        processor.options()->setUnit(c.unit);
        processor.options()->setScale(c.scale);
        QBuffer device;
        EXPECT_TRUE(processor.initProcessing(device, QString()));
        EXPECT_DOUBLE_EQ(c.factor, processor.factor());
    }
}

// The order of the pieces depends on the kind of entity and not on the file: text first, then the
// polyline, then the two lines in their file order, though a line opens the section.
TEST(BasicBuild, EntitiesComeInAsTextsThenPolylinesLinesAndArcs)
{
    setBasicOptions(QStringLiteral("1"));
    PlainDrawing drawing;
    drawing.section("ENTITIES")
        .line(0, 0, 10, 0)
        .polyline({{0, 0}, {4, 0}, {4, 4}, {0, 4}}, true)
        .line(0, 1, 10, 1)
        .text(1, 1, "NOTE")
        .endSection();
    DocumentPat document;
    ASSERT_TRUE(importBasic(drawing.bytes(), document));
    QListEx<PiecePatPtr> pieces = document.pieces();
    ASSERT_EQ(4, pieces.size());
    // Pieces made from loose entities have no name, whereas a piece made from a block takes the
    // name of the block.
    for (PiecePatPtr const& piece : pieces)
        EXPECT_EQ(QString(), piece->name());
    // One text was drawn but the group holds two: the imported one is at index 1, after a text
    // that the drawing did not supply. The other tests count texts in the same way.
    EXPECT_EQ(2, pieces[0]->group()->texts().size());
    EXPECT_EQ(QStringLiteral("NOTE"), pieces[0]->group()->texts()[1]->content());
    ASSERT_NE(nullptr, pieces[1]->group()->getFirstGabarit());
    // The closed polyline becomes a contour with its four vertices; the first is not repeated at
    // the end.
    EXPECT_EQ(4, pieces[1]->group()->getFirstGabarit()->pointCount());
    for (int i : {2, 3}) {
        ASSERT_EQ(1, linesOf(pieces[i]).size());
        EXPECT_EQ(nullptr, linesOf(pieces[i])[0]->getCurve());
    }
    // Tells the two lines apart: the one drawn at y = 1 must come second. Option "1" leaves
    // coordinates unscaled.
    EXPECT_DOUBLE_EQ(1.0, linesOf(pieces[3])[0]->getV1()->basePosition().y());
    // Each piece received once, finished; no progress for the entities.
    ASSERT_EQ(4, document.updateCalls().size());
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(pieces[i], document.updateCalls()[i].piece);
        EXPECT_TRUE(document.updateCalls()[i].flag);
    }
    EXPECT_TRUE(progressValues().empty());
}

TEST(BasicBuild, BlockIsOnePieceWithContourCircleAndText)
{
    setBasicOptions(QStringLiteral("1"));
    PlainDrawing drawing;
    drawing.section("BLOCKS")
        .block("FRONT")
        .polyline({{0, 0}, {20, 0}, {20, 30}, {0, 30}}, true)
        .circle(10, 10, 1.5)
        .text(2, 2, "CUT 2")
        .endBlock()
        .endSection();
    DocumentPat document;
    ASSERT_TRUE(importBasic(drawing.bytes(), document));
    ASSERT_EQ(1, document.pieces().size());
    PiecePatPtr front = document.pieces()[0];
    EXPECT_EQ(QStringLiteral("FRONT"), front->name());
    ASSERT_EQ(1, front->group()->gabarits().size());
    EXPECT_EQ(4, front->group()->getFirstGabarit()->pointCount());
    // Only the circle counts here, since the contour is held as a gabarit. The ring check on the
    // next line therefore also covers the circle alone.
    EXPECT_EQ(8, curvedLines(front));
    EXPECT_TRUE(linesCloseRing(front));
    ASSERT_EQ(2, front->group()->texts().size());
    EXPECT_EQ(QStringLiteral("CUT 2"), front->group()->texts()[1]->content());
}

// The full turn is judged on the angles as read; anything short of it stays open. A radius of
// 5 cm takes 11 curves a turn to stay within 0.005 cm.
TEST(BasicBuild, FullTurnsCloseAndOtherArcsStayOpen)
{
    // The expected counts fit a share of 11 curves, rounded up: 90 degrees is 2.75, so 3, and 350
    // to 10 runs 20 degrees through zero, 0.61, so 1. The angle 1e18 is 280 modulo 360, which
    // makes 280 to 10 a quarter turn again. 359.9 degrees needs all 11 curves yet must not be
    // joined up.
    struct Case
    {
        double start, end;
        int lines;
        bool closed;
    } const cases[] = {
        {90, 450, 11, true}, {0, 359.9, 11, false}, {0, 90, 3, false}, {350, 10, 1, false}, {1e18, 10, 3, false},
    };
    setBasicOptions(QStringLiteral("1"));
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " to " << c.end);
        PlainDrawing drawing;
        drawing.section("ENTITIES").arc(0, 0, 5, c.start, c.end).endSection();
        DocumentPat document;
        ASSERT_TRUE(importBasic(drawing.bytes(), document));
        ASSERT_EQ(1, document.pieces().size());
        PiecePatPtr piece = document.pieces()[0];
        EXPECT_EQ(c.lines, curvedLines(piece));
        EXPECT_EQ(c.lines, linesOf(piece).size());
        EXPECT_EQ(c.closed, linesCloseRing(piece));
        // The arc is centred on the origin, so the distance of a point from the origin is its
        // radius. This covers the points of the piece, not the course of the curves between them.
        for (CDbPointQOR const* point : piece->group()->vectors())
            EXPECT_NEAR(5.0, point->basePosition().module(), 0.005);
    }
}

// Equal angles and a radius of 0 put no infinite value in the document.
TEST(BasicBuild, DegenerateArcsStayFinite)
{
    setBasicOptions(QStringLiteral("1"));
    PlainDrawing drawing;
    // In turn: no sweep at a real radius, a quarter turn at radius 0 and a full circle at radius
    // 0. Each still makes a piece, so the indices below follow this order.
    drawing.section("ENTITIES").arc(1, 1, 2, 30, 30).arc(1, 1, 0, 0, 90).arc(1, 1, 0, 0, 360).endSection();
    DocumentPat document;
    ASSERT_TRUE(importBasic(drawing.bytes(), document));
    ASSERT_EQ(3, document.pieces().size());
    for (PiecePatPtr const& piece : document.pieces()) {
        for (CDbPointQOR const* point : piece->group()->vectors()) {
            EXPECT_TRUE(std::isfinite(point->basePosition().x()));
            EXPECT_TRUE(std::isfinite(point->basePosition().y()));
        }
        for (LineObject const* line : linesOf(piece))
            if (line->getCurve()) {
                EXPECT_TRUE(std::isfinite(line->getCurve()->baseControl().x()));
                EXPECT_TRUE(std::isfinite(line->getCurve()->baseControl().y()));
            }
    }
    // The circle too small to draw comes in as a piece without lines.
    EXPECT_TRUE(linesOf(document.pieces()[2]).isEmpty());
}

// The total counts every block of the section, but the block number moves on only for blocks that
// become pieces. With NOTES skipped, the other three report 1/4, 2/4 and 3/4, and 100 is not
// reached.
TEST(BasicBuild, ProgressSkipsBlocksOfTextsOnly)
{
    setBasicOptions(QStringLiteral("1"));
    PlainDrawing four;
    four.section("BLOCKS");
    for (char const* name : {"A", "B", "C", "D"})
        four.block(name).line(0, 0, 1, 0).endBlock();
    four.endSection();
    DocumentPat document;
    ASSERT_TRUE(importBasic(four.bytes(), document));
    EXPECT_EQ((std::vector<int>{25, 50, 75, 100}), progressValues());
    EXPECT_EQ(4, document.pieces().size());

    // Without this the values of the first import would stand before those of the second.
    GetInfoBox()->clear();
    PlainDrawing skipped;
    skipped.section("BLOCKS").block("NOTES").text(0, 0, "ONLY TEXT").endBlock();
    for (char const* name : {"B", "C", "D"})
        skipped.block(name).line(0, 0, 1, 0).endBlock();
    skipped.endSection();
    DocumentPat other;
    ASSERT_TRUE(importBasic(skipped.bytes(), other));
    EXPECT_EQ((std::vector<int>{25, 50, 75}), progressValues());
    ASSERT_EQ(3, other.pieces().size());
    EXPECT_EQ(QStringLiteral("B"), other.pieces()[0]->name());
}

// The block number runs over both sections: the second section's blocks would pass 100.
TEST(BasicBuild, ProgressHeldAtHundredOverSeveralSections)
{
    setBasicOptions(QStringLiteral("1"));
    PlainDrawing drawing;
    for (int section = 0; section < 2; ++section) {
        drawing.section("BLOCKS");
        for (char const* name : {"A", "B"})
            drawing.block(name).line(0, 0, 1, 0).endBlock();
        drawing.endSection();
    }
    DocumentPat document;
    ASSERT_TRUE(importBasic(drawing.bytes(), document));
    // The total is that of the current section, 2, while the number goes on counting: 1/2, 2/2,
    // then 3/2 and 4/2, both held at 100.
    EXPECT_EQ((std::vector<int>{50, 100, 100, 100}), progressValues());
}

TEST(BasicBuild, OneVertexPolylineBlockIsNamedPieceWithoutContour)
{
    setBasicOptions(QStringLiteral("1"));
    PlainDrawing drawing;
    // A block of texts only is skipped, but a polyline with a single vertex is enough to make a
    // piece of DOT, which then carries the label without a contour.
    drawing.section("BLOCKS").block("DOT").polyline({{1, 1}}).text(0, 0, "LABEL").endBlock().endSection();
    drawing.section("ENTITIES").polyline({{2, 2}}).line(0, 0, 1, 1).endSection();
    DocumentPat document;
    ASSERT_TRUE(importBasic(drawing.bytes(), document));
    ASSERT_EQ(2, document.pieces().size());
    EXPECT_EQ(QStringLiteral("DOT"), document.pieces()[0]->name());
    EXPECT_TRUE(document.pieces()[0]->group()->gabarits().isEmpty());
    EXPECT_EQ(2, document.pieces()[0]->group()->texts().size());
    // The entities' one-vertex polyline makes no piece; the line does.
    EXPECT_EQ(1, linesOf(document.pieces()[1]).size());
}

// Two vertices are the fewest that a polyline needs, in a block and among the entities (an
// open polyline comes in as an internal line).
TEST(BasicBuild, TwoVertexPolylineIsKept)
{
    setBasicOptions(QStringLiteral("1"));
    PlainDrawing drawing;
    drawing.section("BLOCKS").block("EDGE").polyline({{1, 1}, {3, 1}}).endBlock().endSection();
    drawing.section("ENTITIES").polyline({{2, 2}, {2, 5}}).endSection();
    DocumentPat document;
    ASSERT_TRUE(importBasic(drawing.bytes(), document));
    ASSERT_EQ(2, document.pieces().size());
    for (PiecePatPtr const& piece : document.pieces())
        EXPECT_EQ(1, linesOf(piece).size());
}

TEST(BasicBuild, MillimetresAreScaledToCentimetres)
{
    // Option "2" selects millimetres, so lengths are multiplied by 0.1: the line of 100 becomes 10
    // and the radius of 50 becomes 5.
    setBasicOptions(QStringLiteral("2"));
    PlainDrawing drawing;
    drawing.section("ENTITIES").line(0, 0, 100, 0).arc(0, 0, 50, 0, 90).endSection();
    DocumentPat document;
    ASSERT_TRUE(importBasic(drawing.bytes(), document));
    ASSERT_EQ(2, document.pieces().size());
    EXPECT_DOUBLE_EQ(10.0, lengthOf(linesOf(document.pieces()[0])[0]));
    // The arc ends at 90 degrees, straight above its centre, so the end point of its last line has
    // the scaled radius as its y.
    EXPECT_NEAR(5.0, linesOf(document.pieces()[1]).last()->getV2()->basePosition().y(), 1e-12);
}

// Nothing to import: a warning, false, and the document as it was.
// A polyline in paper space is left out and counted once, whether its space comes at its start
// (POLYLINE) or at its end (LWPOLYLINE).
TEST(BasicBuild, PaperSpacePolylinesAreLeftOutAndCountedOnce)
{
    setBasicOptions(QStringLiteral("1"));
    PlainDrawing drawing;
    // This line is in model space. It gives the import one piece, so that it succeeds and the
    // warning speaks of the left-out entities alone.
    drawing.section("ENTITIES").line(0, 0, 10, 0);
    drawing.entity("LWPOLYLINE").group(67, "1").group(90, "2").group(70, "0");
    drawing.number(10, 0).number(20, 5).number(10, 5).number(20, 5);
    // Group 67 with value 1 marks paper space, and the vertices carry it as well. Counting each
    // marked entity would give 4 with the LWPOLYLINE; the expected 2 counts a POLYLINE together
    // with its vertices.
    drawing.entity("POLYLINE").group(67, "1").group(66, "1").group(70, "0");
    drawing.entity("VERTEX").group(67, "1").number(10, 0).number(20, 7);
    drawing.entity("VERTEX").group(67, "1").number(10, 5).number(20, 7);
    drawing.group(0, "SEQEND").endSection();
    MessageBoxCloser::instance()->clear();
    DocumentPat document;
    ASSERT_TRUE(importBasic(drawing.bytes(), document));
    ASSERT_EQ(1, document.pieces().size());
    EXPECT_EQ(1, linesOf(document.pieces()[0]).size());
    ASSERT_EQ(1u, MessageBoxCloser::instance()->boxes().size());
    QString const warning = MessageBoxCloser::instance()->boxes().front().text;
    EXPECT_TRUE(warning.contains(QStringLiteral("2 entities of the paper space were left out."))) << warning.toStdString();
}

// A text on the plane seen from below (normal -z): by the arbitrary axis rule its x axis is the
// drawing's -x, so (2, 3) lies at (-2, 3) and a turn of 30 degrees reads 180 - 30.
TEST(BasicBuild, TextOnAMirroredPlaneTurnsTheOtherWay)
{
    setBasicOptions(QStringLiteral("1"));
    PlainDrawing drawing;
    drawing.section("ENTITIES").entity("TEXT").number(10, 2).number(20, 3).number(40, 0.3).number(50, 30);
    // The closing line is needed because a drawing with only texts among its entities is refused
    // as having no piece. It becomes the second piece, after the one that holds the text.
    drawing.group(1, "T").number(210, 0).number(220, 0).number(230, -1).line(0, 0, 1, 0).endSection();
    DocumentPat document;
    ASSERT_TRUE(importBasic(drawing.bytes(), document));
    ASSERT_EQ(2, document.pieces().size());
    ASSERT_EQ(2, document.pieces()[0]->group()->texts().size());
    TextQOR const* text = document.pieces()[0]->group()->texts()[1];
    EXPECT_EQ(QStringLiteral("T"), text->content());
    EXPECT_NEAR(-2.0, text->position().x(), 1e-9);
    EXPECT_NEAR(3.0, text->position().y(), 1e-9);
    // Brings the angle into one turn before comparing, so that -210 passes as well as 150.
    EXPECT_NEAR(150.0, std::fmod(text->rotation() + 360.0, 360.0), 1e-9);
}

TEST(BasicBuild, DrawingWithoutPieceWarnsAndLeavesDocument)
{
    // The document starts with a piece of its own, so that the summaries taken before and after
    // would show a change to existing content and not only added pieces.
    DocumentPat document;
    PiecePatPtr kept = document.createPiece(QStringLiteral("KEPT"));
    document.updatePiece(kept, true);
    QByteArray before = DocumentReport::summaryJson(document);
    PlainDrawing drawing;
    drawing.section("BLOCKS").block("NOTES").text(0, 0, "ONLY TEXT").endBlock().endSection();
    drawing.section("ENTITIES").text(0, 0, "ALSO TEXT").endSection();
    EXPECT_FALSE(importBasic(drawing.bytes(), document));
    ASSERT_EQ(1u, MessageBoxCloser::instance()->boxes().size());
    EXPECT_EQ(QStringLiteral("Could not import, because the file contains no valid piece.\n"),
              MessageBoxCloser::instance()->boxes().front().text);
    EXPECT_EQ(before, DocumentReport::summaryJson(document));

    BasicProcessor processor;
    // A null document is refused with false instead of being written to.
    EXPECT_FALSE(processor.buildDocument(nullptr));
}

// Imported pieces join a document after its own and take its sizes.
TEST(BasicBuild, PiecesJoinGradedDocumentAfterItsPieces)
{
    setBasicOptions(QStringLiteral("1"));
    DocumentPat document;
    GradingNest nest;
    nest.insertSize(GradingSize(36, SizeBreak::small, QStringLiteral("S")), false);
    nest.insertSize(GradingSize(38, SizeBreak::medium, QStringLiteral("M")), false);
    document.setGradingNest(nest);
    PiecePatPtr kept = document.createPiece(QStringLiteral("KEPT"));
    document.updatePiece(kept, true);
    PlainDrawing drawing;
    drawing.section("ENTITIES").line(0, 0, 1, 0).endSection();
    ASSERT_TRUE(importBasic(drawing.bytes(), document));
    ASSERT_EQ(2, document.pieces().size());
    EXPECT_EQ(kept, document.pieces()[0]);
    PiecePatPtr line = document.pieces()[1];
    // The new group needs an identifier of its own, different from that of the piece already in
    // the document.
    EXPECT_NE(kept->group()->identifier(), line->group()->identifier());
    // The drawing knows nothing of sizes; the two grading entries come from the document's nest,
    // one for S and one for M.
    EXPECT_EQ(2u, line->group()->vectors().front()->grading().size());
}

// 65,536 blocks: the block count no longer wraps to zero, and the progress stays within 0..100.
TEST(BasicBuild, ManyBlocksKeepProgressInRange)
{
    setBasicOptions(QStringLiteral("1"));
    PlainDrawing drawing;
    drawing.section("BLOCKS");
    int const blocks = 65536;
    // The blocks all share one name, yet each must become its own piece: a repeated name neither
    // replaces nor merges an earlier block.
    for (int i = 0; i < blocks; ++i)
        drawing.block("B").line(0, 0, 1, 0).endBlock();
    drawing.endSection();
    DocumentPat document;
    ASSERT_TRUE(importBasic(drawing.bytes(), document));
    EXPECT_EQ(blocks, document.pieces().size());
    std::vector<int> progress = progressValues();
    ASSERT_EQ(size_t(blocks), progress.size());
    // Whole-number percentages: block 1 gives 100 / 65536, which is 0, block 32768 gives 50 and
    // the last one gives 100.
    EXPECT_EQ(0, progress.front());
    EXPECT_EQ(50, progress[size_t(blocks / 2 - 1)]);
    EXPECT_EQ(100, progress.back());
    for (int value : progress)
        ASSERT_TRUE(value >= 0 && value <= 100) << value;
}

// INSERTs inside an inserted or a plain block are placed 16 deep at most: a chain of blocks,
// each a line and an INSERT of the next, brings in the lines of the block that is placed and
// of the 16 blocks its INSERTs nest; the 17th nested INSERT is left out and named.
TEST(BasicBuild, InsertsNestSixteenDeepAtMost)
{
    setBasicOptions(QStringLiteral("1"));
    struct Case {
        char const* name;
        bool fromEntities; // placed by an INSERT of the ENTITIES section, else a block of its own
        char const* piece;
        char const* firstLeftOut;
    };
    // From ENTITIES, C1 is the placed block and C2 to C17 are nested in it, so C18 is the first
    // left out. As a block of its own, TOP is the placed one and C1 to C16 are nested, so it is
    // C17. Both give 17 lines.
    Case const cases[] = {{"inserted", true, "C1", "C18"}, {"plain block", false, "TOP", "C17"}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        PlainDrawing drawing;
        drawing.section("BLOCKS");
        if (!c.fromEntities)
            drawing.block("TOP").line(0, -1, 1, -1).entity("INSERT").group(2, "C1").number(10, 0).number(20, 0).endBlock();
        for (int i = 1; i <= 20; ++i) {
            drawing.block("C" + QByteArray::number(i)).line(0, i, 1, i);
            // The last block has no INSERT, so no INSERT names a block that does not exist and the
            // warning can only come from the depth.
            if (i < 20)
                drawing.entity("INSERT").group(2, "C" + QByteArray::number(i + 1)).number(10, 0).number(20, 0);
            drawing.endBlock();
        }
        drawing.endSection();
        if (c.fromEntities)
            drawing.section("ENTITIES").entity("INSERT").group(2, "C1").number(10, 0).number(20, 0).endSection();
        MessageBoxCloser::instance()->clear();
        DocumentPat document;
        ASSERT_TRUE(importBasic(drawing.bytes(), document));
        // Blocks that another block or the ENTITIES section inserts do not become pieces of their
        // own, which leaves the outermost one.
        ASSERT_EQ(1, document.pieces().size());
        EXPECT_EQ(QString::fromLatin1(c.piece), document.pieces()[0]->name());
        EXPECT_EQ(17, linesOf(document.pieces()[0]).size());
        ASSERT_EQ(1u, MessageBoxCloser::instance()->boxes().size());
        QString const warning = MessageBoxCloser::instance()->boxes().front().text;
        // The count is 1 although the chain goes on: once an INSERT is left out, those inside its
        // block are not reached.
        EXPECT_TRUE(warning.contains(QStringLiteral("1 INSERTs name no block of the file (or nest too deep), the first \"%1\"")
                                         .arg(QString::fromLatin1(c.firstLeftOut))))
            << warning.toStdString();
    }
}

// An INSERT between two blocks belongs to no block: the block before it keeps its own drawing.
TEST(BasicBuild, InsertBetweenBlocksPlacesNothing)
{
    setBasicOptions(QStringLiteral("1"));
    PlainDrawing drawing;
    drawing.section("BLOCKS").block("A").line(0, 0, 1, 0).endBlock();
    // Names a block that does exist, so a wrong assignment would show: A would gain the two lines
    // of B and have three instead of one.
    drawing.entity("INSERT").group(2, "B").number(10, 0).number(20, 0);
    drawing.block("B").line(0, 5, 1, 5).line(0, 6, 1, 6).endBlock().endSection();
    DocumentPat document;
    ASSERT_TRUE(importBasic(drawing.bytes(), document));
    // Only the first piece is pinned down. What becomes of B is left open, so the test does not
    // depend on it.
    ASSERT_GE(document.pieces().size(), 1);
    EXPECT_EQ(QStringLiteral("A"), document.pieces()[0]->name());
    EXPECT_EQ(1, linesOf(document.pieces()[0]).size());
}

// A polyline on the plane seen from below (normal -z), the normal given where each kind gives
// it (a POLYLINE at its start, an LWPOLYLINE with its vertices): by the arbitrary axis rule
// (2, 3) and (5, 3) lie at (-2, 3) and (-5, 3).
TEST(BasicBuild, PolylineOnAMirroredPlaneTakesItsOwnNormal)
{
    setBasicOptions(QStringLiteral("1"));
    PlainDrawing polyline;
    polyline.section("ENTITIES").entity("POLYLINE").group(66, "1").group(70, "0").number(210, 0).number(220, 0);
    polyline.number(230, -1).entity("VERTEX").number(10, 2).number(20, 3).entity("VERTEX").number(10, 5).number(20, 3);
    polyline.group(0, "SEQEND").endSection();
    PlainDrawing light;
    light.section("ENTITIES").entity("LWPOLYLINE").group(90, "2").group(70, "0").number(10, 2).number(20, 3);
    // The normal follows the vertices here, so they can be placed only once the whole entity has
    // been read. With the POLYLINE above it is known before the first vertex. Both forms must give
    // the same line.
    light.number(10, 5).number(20, 3).number(210, 0).number(220, 0).number(230, -1).endSection();
    for (PlainDrawing const* drawing : {&polyline, &light}) {
        DocumentPat document;
        ASSERT_TRUE(importBasic(drawing->bytes(), document));
        ASSERT_EQ(1, document.pieces().size());
        QList<LineObject*> lines = linesOf(document.pieces()[0]);
        ASSERT_EQ(1, lines.size());
        EXPECT_NEAR(-2.0, lines[0]->getV1()->basePosition().x(), 1e-9);
        EXPECT_NEAR(3.0, lines[0]->getV1()->basePosition().y(), 1e-9);
        EXPECT_NEAR(-5.0, lines[0]->getV2()->basePosition().x(), 1e-9);
        EXPECT_NEAR(3.0, lines[0]->getV2()->basePosition().y(), 1e-9);
    }
}

// An open polyline ends on its last vertex: that vertex's bulge draws nothing (ezdxf too
// draws no arc for it). A closed one's last bulge is the arc back to the first vertex.
TEST(BasicBuild, OpenPolylineIgnoresItsLastBulge)
{
    setBasicOptions(QStringLiteral("1"));
    PlainDrawing drawing;
    drawing.section("ENTITIES").entity("LWPOLYLINE").group(90, "2").group(70, "0");
    // A bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle. If it were
    // drawn, the piece would hold a curve back to the first vertex beside the straight line of
    // length 10.
    drawing.number(10, 0).number(20, 0).number(10, 10).number(20, 0).number(42, 1).endSection();
    DocumentPat document;
    ASSERT_TRUE(importBasic(drawing.bytes(), document));
    ASSERT_EQ(1, document.pieces().size());
    QList<LineObject*> lines = linesOf(document.pieces()[0]);
    ASSERT_EQ(1, lines.size());
    EXPECT_FALSE(lines[0]->getCurve());
    EXPECT_DOUBLE_EQ(10.0, lengthOf(lines[0]));
}
