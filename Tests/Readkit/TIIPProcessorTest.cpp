/*
 * Tests the TIIP import at three depths: the parsing of code texts, the processor's callbacks
 * driven by hand, and whole drawings imported into a document. Callback tests read the processor's
 * block directly, while build tests write a drawing with AAMADrawing, import it and look at the
 * summary and the pieces. The stored options and the list of message boxes are shared by the whole
 * program, so build tests set the options before an import and clear the boxes before they count
 * them.
 */
#include "ProcessorCallbacks.h"
#include "TIIPTesting.h"

#include "Dialog/DXFOptionsWidget.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorCore/MessageBoxCloser.h>
#include <QorImpExp/ImporterFactory.h>
#include <Shapebase/GradingNest.h>
#include <TestSupport/PluginLoader.h>

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSystem;
using namespace QorSystem::Import;
using namespace QorSystem::Testing;

namespace {

// Builds the state of one entity; whatever is not passed keeps the ParseState default.
ParseState coded(int layer, std::string const& code, double x = 0.0, double y = 0.0)
{
    ParseState state;
    state.layer = layer;
    state.code = code;
    state.x = x;
    state.y = y;
    return state;
}

// The callbacks of one processor, inside one block, each entity with its code text.
struct Callbacks : ProcessorCallbacks<TIIPProcessor>
{
    using ProcessorCallbacks<TIIPProcessor>::ProcessorCallbacks;
    using ProcessorCallbacks<TIIPProcessor>::polyline;

    // Leaves the polyline open: codedVertex calls add to it until the test calls onEndPolyline.
    void beginPolyline(int layer, std::string const& code) { processor.onBeginPolyline(coded(layer, code)); }
    // The three curve values end up in the point's attr1, notchAngle and attr3, in that order,
    // when the codes make it a curve point.
    void codedVertex(int layer, std::string const& code, double x, double y, double c1 = 0, double c2 = 0, double c3 = 0)
    {
        ParseState state = coded(layer, code, x, y);
        state.curveValues[0] = c1;
        state.curveValues[1] = c2;
        state.curveValues[2] = c3;
        processor.onNewVertex(state);
    }
    void codedLine(int layer, std::string const& code, double x1, double y1, double x2, double y2)
    {
        ParseState state = coded(layer, code, x1, y1);
        state.x2 = x2;
        state.y2 = y2;
        processor.onNewLine(state);
    }
    // The single points of the last block, in the order they arrived. Needs a block, as block()
    // does.
    VertexList const& singlePoints() const { return block().keptPoints; }
};

// Each case a drawing of its own through a new processor.
QJsonObject importedPiece(QByteArray const& drawing, DocumentPat& document, char const* name = "P")
{
    // The options must be stored before the import, because the processor reads them when it
    // starts.
    setTIIPOptions();
    MessageBoxCloser::instance()->clear();
    // An ASSERT would not compile here, since it returns without a value. After a failed import
    // the caller gets an empty object, whose numbers read as 0.
    EXPECT_TRUE(importTIIP(drawing, document));
    return piecesByName(summary(document)).value(QLatin1String(name)).toObject();
}

} // namespace

TEST(TIIPCodes, CodeListsAndLayers)
{
    struct Case
    {
        std::string text;
        std::vector<short> codes;
        int layer; // of an entity drawn on DXF layer 42
    };
    // At most four codes are read, and a missing or unreadable one is 0. Values wrap to 16 bits:
    // 70000 - 65536 = 4464, and 65535 becomes -1. The first code alone picks the layer: below 1
    // the DXF layer 42 stays, as for ",9", and a code without a layer of its own, such as 12 or
    // 99, gives 0.
    Case const cases[] = {
        {"2", {2, 0, 0, 0}, 14},         {" 2 ", {2, 0, 0, 0}, 14},      {"", {0, 0, 0, 0}, 42},
        {"0", {0, 0, 0, 0}, 42},         {"-3", {-3, 0, 0, 0}, 42},      {"12", {12, 0, 0, 0}, 0},
        {"99", {99, 0, 0, 0}, 0},        {"1,2,3,4,5", {1, 2, 3, 4}, 1}, {"4,x", {4, 0, 0, 0}, 6},
        {",9", {0, 9, 0, 0}, 42},        {"1,,7,", {1, 0, 7, 0}, 1},     {"70000", {4464, 0, 0, 0}, 0},
        {"65537", {1, 0, 0, 0}, 1},      {"65535", {-1, 0, 0, 0}, 42},   {"3", {3, 0, 0, 0}, 7},
        {"5", {5, 0, 0, 0}, 3},          {"6", {6, 0, 0, 0}, 11},        {"7", {7, 0, 0, 0}, 5},
        {"8", {8, 0, 0, 0}, 3},          {"9", {9, 0, 0, 0}, 3},         {"10", {10, 0, 0, 0}, 3},
        {"11", {11, 0, 0, 0}, 3},        {"7abc", {7, 0, 0, 0}, 5},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE("\"" + c.text + "\"");
        // Starts with fives so that a place the parser failed to overwrite would show; the empty
        // text must still give four zeros.
        std::vector<short> codes(4, 5);
        parseTIIPCode(c.text, codes);
        EXPECT_EQ(c.codes, codes);
        EXPECT_EQ(c.layer, tiipLayer(codes[0], 42));
    }
}

TEST(TIIPProcessorOptions, StoredOptionsAndFactor)
{
    struct Case
    {
        QStringList stored;
        // Centimetres per file unit for the first stored item: "0" is an inch, "1" a centimetre
        // and "2" a millimetre. The second case holds just three items, so the whole list is
        // passed over and its "2" does not count: the unit is the inch again.
        double unitFactor;
        double scale;
        bool sewing;
        bool points;
    };
    // A stored scale that is no positive number leaves the panel's own: no assertion.
    Case const cases[] = {
        {{"2", "1.5", "1", "0"}, 0.1, 1.5, true, false},
        {{"2", "1.5", "1"}, 2.5396825396825, 1.0, false, false},
        {{"0", "2", "0", "1"}, 2.5396825396825, 2.0, false, true},
        {{"1", "0", "1", "1"}, 1.0, 1.0, true, true},
        {{"1", "-2", "0", "0"}, 1.0, 1.0, false, false},
        {{"1", "abc", "0", "0"}, 1.0, 1.0, false, false},
    };
    // Never opened or filled; initProcessing succeeds without reading from it.
    QBuffer device;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.stored.join(QLatin1Char(',')).toStdString());
        QSettings().setValue(QString::fromLatin1(TIIPProcessor::kOptionsKey), c.stored);
        TIIPProcessor processor;
        ASSERT_TRUE(processor.initProcessing(device, QStringLiteral("a.dxf")));
        EXPECT_DOUBLE_EQ(c.scale, processor.scale());
        // For the first case 1.5 * 0.1 = 0.15 cm per file unit.
        EXPECT_DOUBLE_EQ(c.scale * c.unitFactor, processor.factor());
        EXPECT_EQ(c.sewing, processor.options()->importSewingLine());
        EXPECT_EQ(c.points, processor.options()->points());
        // Holds for each unit and scale here, so the tolerance must be applied to coordinates
        // before the factor is.
        EXPECT_DOUBLE_EQ(0.001, processor.tolerance()) << "in file units";
        // Starting the processor stores the options again, with four items even where three were
        // found. A refused scale such as "-2" or "abc" is replaced by "1".
        QStringList saved = QSettings().value(QString::fromLatin1(TIIPProcessor::kOptionsKey)).toStringList();
        ASSERT_EQ(4, saved.size());
        EXPECT_EQ(QString::number(c.scale, 'g'), saved[1]);
    }
}

TEST(TIIPProcessorCallbacks, VerticesByTheirCodes)
{
    Callbacks drawing;
    // Code 2 moves the polyline from layer 42 to 14. Each vertex gets a layer from its own first
    // code, independent of the polyline's.
    drawing.beginPolyline(42, "2");
    drawing.codedVertex(42, "1,2", 1, 1, 0.5, 30.0, 0.25); // a curve point with its values
    drawing.codedVertex(42, "1,9", 2, 2);                  // also a single point
    drawing.codedVertex(42, "1,9", 2, 2);                  // the same place: dropped as a vertex
    drawing.codedVertex(42, ",2", 3, 3);                   // first code below 1: no curve point
    drawing.codedVertex(42, "12,2", 4, 4);
    drawing.processor.onEndPolyline(ParseState());

    Polyline const& polyline = drawing.polyline(0);
    EXPECT_EQ(14, polyline.layer);
    ASSERT_EQ(4u, polyline.vertices.size());
    Point const& curve = drawing.vertex(0, 0);
    EXPECT_EQ(1, curve.layer);
    EXPECT_EQ(Point::CurvePoint, curve.type);
    EXPECT_EQ(0.5, curve.attr1);
    EXPECT_EQ(30.0, curve.notchAngle);
    EXPECT_EQ(0.25, curve.attr3);
    EXPECT_EQ(Point::PlainPoint, drawing.vertex(0, 1).type);
    EXPECT_EQ(0.0, drawing.vertex(0, 1).notchAngle);
    EXPECT_EQ(42, drawing.vertex(0, 2).layer);
    EXPECT_EQ(Point::PlainPoint, drawing.vertex(0, 2).type);
    EXPECT_EQ(0, drawing.vertex(0, 3).layer);
    // Code 12 maps to layer 0 and still allows a curve point, whereas ",2" keeps layer 42 and does
    // not: the test is on the code being at least 1, not on the layer.
    EXPECT_EQ(Point::CurvePoint, drawing.vertex(0, 3).type);

    // Both vertices coded "1,9" count. The single point is therefore made apart from the check
    // that drops a repeated vertex.
    ASSERT_EQ(2u, drawing.singlePoints().size()) << "a single point per vertex, the dropped one too";
    EXPECT_EQ(1, drawing.singlePoints().front().layer);
    EXPECT_EQ(2.0, drawing.singlePoints().front().x);
}

// Single points are kept in a block, so without an open one there is nowhere to put them. The
// callbacks must then neither create a block nor reach for the last one.
TEST(TIIPProcessorCallbacks, SinglePointsOutsideABlockAreDropped)
{
    Callbacks drawing("ENTITIES", false);
    drawing.beginPolyline(0, "1");
    drawing.codedVertex(0, "1,9", 2, 2);
    drawing.codedLine(0, "9", 0, 0, 5, 0);
    EXPECT_TRUE(drawing.processor.sections().back().blocks.empty());

    Callbacks inBlock;
    inBlock.beginPolyline(0, "1");
    inBlock.codedVertex(0, "1,9", 2, 2);
    inBlock.codedVertex(0, "1,10", 3, 2);
    inBlock.codedVertex(0, "1,11", 4, 2);
    // A vertex with code 9, 10 or 11 is stored twice, once in the polyline and once among the
    // single points. The polyline can be read here although it was not ended.
    EXPECT_EQ(3u, inBlock.singlePoints().size());
    EXPECT_EQ(3u, inBlock.polyline(0).vertices.size());

    // After the block's end, nothing more goes into it.
    inBlock.endBlock();
    // block() still returns the ended block, so an entity that slipped into it would change the
    // counts below. The second line has no length and would otherwise become a single point.
    inBlock.codedLine(0, "9", 0, 0, 5, 0);
    inBlock.codedLine(0, "2", 7, 7, 7, 7);
    EXPECT_EQ(3u, inBlock.singlePoints().size());
    EXPECT_TRUE(inBlock.block().lines.empty());
}

// Only the codes 9 to 11 make single points: 8 and 12, a hair outside, make none.
TEST(TIIPProcessorCallbacks, SinglePointCodesAreNineToElevenOnly)
{
    Callbacks drawing;
    drawing.beginPolyline(0, "1");
    drawing.codedVertex(0, "1,8", 2, 2);
    drawing.codedVertex(0, "1,12", 3, 2);
    drawing.codedVertex(0, "1,11", 4, 2);
    drawing.processor.onEndPolyline(ParseState());
    drawing.codedLine(42, "8", 0, 0, 5, 0);
    drawing.codedLine(42, "12", 0, 1, 5, 1);
    drawing.codedLine(42, "11", 0, 2, 5, 2);
    std::vector<Point> singles(drawing.singlePoints().begin(), drawing.singlePoints().end());
    // One point comes from the vertex and two from the ends of the line; the order is that of the
    // callbacks.
    ASSERT_EQ(3u, singles.size()) << "the vertex and the line of code 11";
    EXPECT_EQ(4.0, singles[0].x);
    EXPECT_EQ(2.0, singles[1].y);
    EXPECT_EQ(2.0, singles[2].y);
    std::vector<Line> lines(drawing.block().lines.begin(), drawing.block().lines.end());
    // Lines are kept whatever their code says about single points. Codes 8 and 11 both map to
    // layer 3, and 12 maps to 0.
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ(3, lines[0].layer);
    EXPECT_EQ(0, lines[1].layer);
    EXPECT_EQ(3, lines[2].layer);
}

TEST(TIIPProcessorCallbacks, LinesByTheirCodes)
{
    Callbacks drawing;
    drawing.codedLine(42, "9", 0, 0, 5, 0);  // a line and two single points
    drawing.codedLine(42, "3", 0, 1, 5, 1);  // grain line
    drawing.codedLine(42, "", 0, 2, 5, 2);   // the DXF layer
    drawing.codedLine(42, "2", 7, 7, 7, 7);  // no length: its start is a single point
    std::vector<Line> lines(drawing.block().lines.begin(), drawing.block().lines.end());
    // Four lines were sent; the one without length is not among them.
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ(3, lines[0].layer);
    EXPECT_EQ(7, lines[1].layer);
    EXPECT_EQ(42, lines[2].layer);
    // Numbers rise in the order of arrival.
    EXPECT_LT(lines[0].number, lines[1].number);
    std::vector<Point> singles(drawing.singlePoints().begin(), drawing.singlePoints().end());
    // Two come from the line of code 9 and one from the line without length. They are on layer 0,
    // although the line of code 9 itself is on layer 3.
    ASSERT_EQ(3u, singles.size());
    EXPECT_EQ(0, singles[0].layer);
    EXPECT_EQ(0, singles[1].layer) << "both ends are single points of layer 0";
    EXPECT_EQ(5.0, singles[1].x);
    EXPECT_EQ(7.0, singles[2].x);
    EXPECT_EQ(0.0, singles[2].notchAngle);
}

TEST(TIIPProcessorCallbacks, RuleTexts)
{
    Callbacks drawing;
    drawing.beginPolyline(0, "1");
    drawing.codedVertex(0, "1", 0, 0);
    drawing.codedVertex(0, "1,9", 10, 0);
    drawing.codedLine(0, "5", 10, 0, 10, 5);
    drawing.point(13, 10, 0);
    // Lies 0.0005 from the vertex, inside the tolerance of 0.001. One text reaches everything at
    // that place: the vertex, the line's start, the point and the single point. The vertex at 0, 0
    // keeps tag 0.
    drawing.text(1, 10.0005, 0, "# 12"); // within the tolerance
    EXPECT_EQ(12, drawing.vertex(0, 1).tag);
    EXPECT_FALSE(drawing.vertex(0, 1).flag);
    EXPECT_EQ(0, drawing.vertex(0, 0).tag);
    EXPECT_EQ(12, drawing.block().lines.front().start.tag);
    EXPECT_EQ(12, drawing.block().points.front().tag);
    EXPECT_EQ(12, drawing.singlePoints().front().tag);
    EXPECT_TRUE(drawing.block().texts.empty()) << "a rule text is not kept";

    drawing.text(1, 10, 0, "# 12");
    EXPECT_EQ(12, drawing.vertex(0, 1).tag);
    EXPECT_TRUE(drawing.vertex(0, 1).flag) << "the same rule again sets the flag";
    EXPECT_TRUE(drawing.singlePoints().front().flag);

    drawing.text(1, 10, 0, "# x");
    EXPECT_EQ(0, drawing.vertex(0, 1).tag) << "no number: rule 0";
    // The text is split at blanks and the second word is the rule, so 7 is taken and 8 ignored.
    drawing.text(1, 10, 0, "#\t 7 8");
    EXPECT_EQ(7, drawing.vertex(0, 1).tag) << "any run of blanks";
    drawing.text(1, 10, 0, "# ");
    EXPECT_EQ(0, drawing.vertex(0, 1).tag) << "an empty second word: rule 0";
    // No rule texts: the first word must be a lone "#" at the very start, followed by a blank.
    // These stay ordinary texts, which the count of three below confirms.
    for (char const* kept : {"#12", " # 12", "#"}) {
        drawing.text(1, 0, 0, kept);
        EXPECT_EQ(0, drawing.vertex(0, 0).tag) << kept;
    }
    EXPECT_EQ(3u, drawing.block().texts.size());
}

TEST(TIIPProcessorCallbacks, MarkersOnLayersThreeAndFour)
{
    // Two places get two markers each, in opposite order, to show that the later one wins: 10, 0
    // goes from notch to curve point, and 10, 10 from curve point to notch with the values 2.0 and
    // 90.0.
    Callbacks drawing;
    drawing.beginPolyline(0, "1");
    drawing.codedVertex(0, "1", 0, 0);
    drawing.codedVertex(0, "1", 10, 0);
    drawing.codedVertex(0, "1", 10, 10);
    drawing.codedLine(0, "5", 10, 10, 20, 10);
    drawing.point(3, 0, 0);                 // curve point
    drawing.point(4, 10, 0, 1.5, 45.0);     // notch
    drawing.point(3, 10, 0);                // a later curve marker overrides the notch
    drawing.point(3, 10, 10);               // curve point on the vertex; lines are left alone
    drawing.point(4, 10, 10, 2.0, 90.0);    // a later marker overrides: a notch, on the line end too
    drawing.point(3, 30, 30);               // marks nothing
    drawing.point(4, 40, 40);               // marks nothing
    drawing.point(13, 10, 0);               // another layer marks nothing
    drawing.endBlock();

    EXPECT_EQ(Point::CurvePoint, drawing.vertex(0, 0).type);
    EXPECT_EQ(Point::CurvePoint, drawing.vertex(0, 1).type);
    EXPECT_EQ(Point::Notch, drawing.vertex(0, 2).type);
    EXPECT_EQ(90.0, drawing.vertex(0, 2).notchAngle);
    Line const& line = drawing.block().lines.front();
    // The notch marker reaches the line's start at 10, 10. The end at 20, 10 has no marker and
    // stays plain.
    EXPECT_EQ(Point::Notch, line.start.type);
    EXPECT_EQ(2.0, line.start.attr1);
    EXPECT_EQ(Point::PlainPoint, line.end.type);

    // Only the points that marked nothing stay, to become drill holes.
    std::vector<Point> left(drawing.block().points.begin(), drawing.block().points.end());
    // Of eight points sent, five marked a vertex and are gone, also those whose mark was
    // overridden later. The rest keep their order.
    ASSERT_EQ(3u, left.size());
    EXPECT_EQ(3, left[0].layer);
    EXPECT_EQ(4, left[1].layer);
    EXPECT_EQ(13, left[2].layer);
}

TEST(TIIPBuild, Texts)
{
    Block block;
    // All texts share one place, so the checks can tell that a kept text takes its coordinates
    // along.
    auto add = [&block](int layer, std::string const& value) {
        Text text;
        text.layer = layer;
        text.x = 1.0;
        text.y = 2.0;
        text.value = value;
        block.texts.push_back(text);
    };
    add(1, "Piece: Front");
    add(2, "COMMENT: cut 2 ");
    add(3, "A: B: C");
    add(5, "any: text");
    add(2, "Size: L ");
    add(1, "CATEGORY: SHELL");
    add(3, "no label");
    PattDxfPiece piece;
    // The size is the returned value and goes into neither list. Labels match in any case
    // ("Size:"), and the blank after the L is cut. Of the other six texts, two become info texts,
    // two plain texts, and the two on layer 3 are dropped.
    EXPECT_EQ("L", dealText(block, piece));
    ASSERT_EQ(2, piece.infoTexts.size());
    EXPECT_EQ(QStringLiteral("PIECE NAME: Front"), piece.infoTexts[0].text);
    EXPECT_EQ(QStringLiteral("CATEGORY: SHELL"), piece.infoTexts[1].text);
    ASSERT_EQ(2, piece.texts.size());
    EXPECT_EQ(QStringLiteral("cut 2"), piece.texts[0].text);
    EXPECT_EQ(1.0, piece.texts[0].x);
    // A text on layer 5 is kept whole; its label is not split off as with "COMMENT:".
    EXPECT_EQ(QStringLiteral("any: text"), piece.texts[1].text);

    PattDxfPiece unsized;
    // Without a size text the size is "0", not an empty string.
    EXPECT_EQ("0", dealText(Block(), unsized));
}

TEST(TIIPBuild, GrainLinesInternalLinesAndCurves)
{
    struct Case
    {
        char const* name;
        std::function<void(AAMADrawing&)> draw;
        int internalLines;
        // The rectangle is 10 wide and 20 high. A grain line along x leaves the width at 10; one
        // along y turns the piece by a quarter, so the width becomes 20.
        double width; // of the imported piece, turned by its grain angle
        int points;
    };
    // The first grain line with an angle turns the piece, and a further one is kept as an internal
    // line. In the second case the line from right to left gives no angle and is not kept, so the
    // vertical one turns the piece and no internal line remains.
    Case const cases[] = {
        {"left to right, then another",
         [](AAMADrawing& d) { tiipLine(d, "3", 2, 2, 8, 2); tiipLine(d, "3", 5, 2, 5, 12); }, 1, 10.0, 4},
        {"right to left has no angle: the second one sets it",
         [](AAMADrawing& d) { tiipLine(d, "3", 8, 2, 2, 2); tiipLine(d, "3", 5, 2, 5, 12); }, 0, 20.0, 4},
        {"layer 8 over the boundary",
         [](AAMADrawing& d) { tiipPolyline(d, "", {{0, 0}, {10, 0}}, false, "", 8); }, 0, 10.0, 4},
        {"layer 8 beside it", [](AAMADrawing& d) { tiipPolyline(d, "", {{2, 2}, {8, 2}}, false, "", 8); }, 1, 10.0, 4},
        {"layer 84 refines the boundary",
         [](AAMADrawing& d) {
             // The same outline with an extra vertex at 5, -1: the boundary gains that point, five
             // in place of four, and no internal line appears.
             tiipPolyline(d, "", {{0, 0}, {5, -1}, {10, 0}, {10, 20}, {0, 20}}, true, "", 84);
         },
         0, 10.0, 5},
        {"lines on 84 and 100 and polylines on 100 are nothing",
         [](AAMADrawing& d) {
             tiipLine(d, "", 2, 2, 8, 2, 84);
             tiipLine(d, "", 2, 3, 8, 3, 100);
             tiipPolyline(d, "", {{2, 4}, {8, 4}}, false, "", 100);
         },
         0, 10.0, 4},
        {"internal codes and a mirror line polyline",
         [](AAMADrawing& d) {
             // Codes 5, 8, 4 and 12 each give one internal line, whether drawn as a line or as an
             // open polyline.
             tiipLine(d, "5", 2, 2, 8, 2);
             tiipPolyline(d, "8", {{2, 4}, {8, 4}}, false);
             tiipPolyline(d, "4", {{2, 6}, {8, 6}}, false);
             tiipPolyline(d, "12", {{2, 8}, {8, 8}}, false);
         },
         4, 10.0, 4},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        AAMADrawing drawing;
        drawing.block("P");
        tiipRectangle(drawing, 0, 0, 10, 20);
        c.draw(drawing);
        drawing.endBlock();
        DocumentPat document;
        QJsonObject piece = importedPiece(drawing.bytes(), document);
        EXPECT_EQ(c.internalLines, piece.value(QStringLiteral("internalLines")).toInt());
        EXPECT_EQ(c.points, piece.value(QStringLiteral("points")).toInt());
        // Entries 0 and 2 are the left and right edges, so their difference is the width after
        // turning.
        QJsonArray bbox = piece.value(QStringLiteral("bbox")).toArray();
        ASSERT_EQ(4, bbox.size());
        EXPECT_NEAR(c.width, bbox[2].toDouble() - bbox[0].toDouble(), 1e-3);
    }
}

TEST(TIIPBuild, NotchesSinglePointsAndDrillHoles)
{
    AAMADrawing drawing;
    drawing.block("P");
    // The boundary has a vertex at 5, 0 in the middle of an edge, so that the notch marker has
    // something to mark.
    tiipPolyline(drawing, "1", {{0, 0}, {5, 0}, {10, 0}, {10, 20}, {0, 20}});
    drawing.point(4, 5, 0);   // a notch, no drill hole
    drawing.point(3, 10, 20); // a curve point marker, no drill hole
    drawing.point(0, 5, 10);  // a drill hole
    tiipLine(drawing, "9", 2, 2, 3, 3); // a line and two single points
    drawing.endBlock();
    DocumentPat document;
    QJsonObject piece = importedPiece(drawing.bytes(), document);
    EXPECT_EQ(1, piece.value(QStringLiteral("notches")).toInt());
    // Three points were drawn; the two markers were used up by their vertices, and only the one on
    // layer 0 is left to become a hole.
    EXPECT_EQ(1, piece.value(QStringLiteral("drillHoles")).toInt());
    EXPECT_EQ(1, piece.value(QStringLiteral("curvePoints")).toInt());
    EXPECT_EQ(1, piece.value(QStringLiteral("internalLines")).toInt());
    ASSERT_EQ(1, document.pieces().size());
    // These are the two ends of the line with code 9, which is also counted above as the internal
    // line.
    EXPECT_EQ(2, document.pieces().front()->group()->internalPoints().size());
}

namespace {

// Blocks "NAME_SIZE" with their size labels and grade reference lines, each size grown by
// one unit, after a block without boundary that names the sizes S, M and L; sample size M.
QByteArray sizeDrawing(std::vector<std::pair<QByteArray, QByteArray>> const& blocks)
{
    AAMADrawing drawing;
    drawing.block("SIZES").text(1, 0, 0, "SIZE: S").text(1, 0, 1, "SIZE: M").text(1, 0, 2, "SIZE: L").endBlock();
    double x = 0.0;
    for (auto const& block : blocks) {
        // Any size other than S and M grows by 2, also the "X" of the failure test.
        double grow = block.second == "S" ? 0.0 : block.second == "M" ? 1.0 : 2.0;
        drawing.block(block.first + "_" + block.second);
        tiipRectangle(drawing, x, 0, 10 + grow, 20 + grow);
        // The reference line moves with x like the rectangle. Sizes are compared relative to it,
        // so the 30 units between blocks do not show up as grading.
        tiipLine(drawing, "7", x, -2, x, -1);
        drawing.text(1, x + 1, 1, "SIZE: " + block.second);
        drawing.text(1, x + 1, 2, "PIECE: " + block.first + "_" + block.second);
        drawing.endBlock();
        // The widest rectangle is 12, so blocks 30 apart cannot overlap.
        x += 30.0;
    }
    return drawing.bytes({"SAMPLE SIZE: M"});
}

} // namespace

TEST(TIIPBuild, EverySizeDrawn)
{
    struct Case
    {
        char const* name;
        std::vector<std::pair<QByteArray, QByteArray>> blocks;
        QStringList pieces;
        bool warned;
    };
    Case const cases[] = {
        {"two pieces in three sizes",
         {{"A", "S"}, {"A", "M"}, {"A", "L"}, {"B", "S"}, {"B", "M"}, {"B", "L"}},
         {"A_M", "B_M"},
         false},
        // A-M is a group of its own, A-S and A-L have no base size: each comes as drawn, once.
        {"the base size first", {{"A", "M"}, {"A", "S"}, {"A", "L"}}, {"A_L", "A_M", "A_S"}, true},
        // The last group, of one size without the base size, comes in as drawn.
        {"the last piece in one size", {{"A", "S"}, {"A", "M"}, {"A", "L"}, {"B", "S"}}, {"A_M", "B_S"}, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        DocumentPat document;
        setTIIPOptions();
        MessageBoxCloser::instance()->clear();
        ASSERT_TRUE(importTIIP(sizeDrawing(c.blocks), document));
        QJsonObject report = summary(document);
        EXPECT_EQ(QJsonArray({QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")}),
                  report.value(QStringLiteral("sizes")).toArray());
        // The expected names are in alphabetical order, not in the order drawn: M, S, L gives A_L,
        // A_M, A_S.
        QStringList names = piecesByName(report).keys();
        EXPECT_EQ(c.pieces, names);
        // One box covers the whole import, even where both A_S and A_L come in ungraded.
        EXPECT_EQ(c.warned ? 1u : 0u, MessageBoxCloser::instance()->boxes().size());
        if (c.warned) {
            EXPECT_EQ(QStringLiteral("Some piece could not import grading.\n"),
                      MessageBoxCloser::instance()->boxes().front().text);
        } else {
            // Point 2 is the corner opposite the origin. From M, 11 by 21, to L, 12 by 22, it
            // moves by 1 in both directions.
            EXPECT_EQ(GeoPoint2D(1, 1), document.pieces().front()->group()->getFirstGabarit()->points()[2]->delta(
                                            t_0_Based(2)))
                << "graded from the drawn sizes";
        }
        // A wait cursor set during the import must be taken back, also on the paths that warn.
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST(TIIPBuild, FailuresLeaveTheDocumentAsItWas)
{
    // A block with a size and an internal line but no boundary, which makes no piece.
    AAMADrawing noPiece;
    noPiece.block("A");
    tiipLine(noPiece, "5", 0, 0, 10, 0);
    noPiece.text(1, 0, 0, "SIZE: L");
    noPiece.endBlock();
    struct Case
    {
        char const* name;
        QByteArray drawing;
        QString error;
        QString box; // the one message shown
    };
    Case const cases[] = {
        {"no valid piece", noPiece.bytes({"SAMPLE SIZE: M"}), QString(),
         QStringLiteral("Could not import, because the file contains no valid piece.\n")},
        {"an unknown size", sizeDrawing({{"A", "S"}, {"A", "M"}, {"A", "X"}}).replace("SIZE: X", "NOTE: X"),
         QStringLiteral("Could not import \"drawing.dxf\": Invalid Operation."),
         QStringLiteral("Could not import \"drawing.dxf\": Invalid Operation.\n")},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        setTIIPOptions();
        DocumentPat document;
        AAMADrawing first;
        first.block("FRONT");
        tiipRectangle(first, 0, 0, 10, 20);
        first.endBlock();
        // A successful import comes first, so that there are pieces and sizes for the failing one
        // to destroy.
        ASSERT_TRUE(importTIIP(first.bytes(), document));
        document.setGradingNest(GradingNest(7));
        // Taken after the grading nest is set, so the comparison covers the document exactly as
        // the failing import finds it.
        QByteArray before = DocumentReport::summaryJson(document);
        // Cleared after the first import; the count below is then of the failing one alone.
        MessageBoxCloser::instance()->clear();
        QString error;
        EXPECT_FALSE(importTIIP(c.drawing, document, QString(), &error));
        EXPECT_EQ(before, DocumentReport::summaryJson(document)) << "pieces and sizes";
        // An empty expected error means that the text is not checked; the message box is checked
        // in both cases.
        if (!c.error.isEmpty()) {
            EXPECT_EQ(c.error, error);
        }
        ASSERT_EQ(1u, MessageBoxCloser::instance()->boxes().size());
        EXPECT_EQ(c.box.toStdString(), MessageBoxCloser::instance()->boxes().front().text.toStdString());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST(TIIPBuild, RuleFileGradesByRuleNumberAndTheFactoryCreatesTheImporter)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(writeCoatRules(folder.filePath(QStringLiteral("coat.rul"))));
    AAMADrawing drawing;
    drawing.block("FRONT");
    tiipRectangle(drawing, 0, 0, 10, 20);
    drawing.point(0, 5, 5);
    drawing.text(1, 10, 0, "# 1").text(1, 10, 20, "# 2").text(1, 5, 5, "# 2");
    drawing.endBlock();
    // The drawing names its rule table "coat", and coat.rul lies beside coat.dxf. This is why the
    // test writes a real file and passes its path instead of importing from memory.
    QByteArray bytes = drawing.bytes({"GRADE RULE TABLE: coat"});
    QFile file(folder.filePath(QStringLiteral("coat.dxf")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    // Closing writes out buffered bytes and lets the same QFile be opened again for reading.
    file.close();

    setTIIPOptions();
    ImporterFactory* factory = pluginFactory<ImporterFactory>(QStringLiteral("Readkit"));
    ASSERT_TRUE(factory);
    boost::shared_ptr<Importer> importer = factory->createImporter(QStringLiteral("DXF-TIIP"));
    ASSERT_TRUE(importer);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    DocumentPat document;
    ASSERT_TRUE(importer->importFile(file, file.fileName(), &document));
    QJsonObject report = summary(document);
    EXPECT_EQ(QJsonArray({QStringLiteral("36"), QStringLiteral("38"), QStringLiteral("40")}),
              report.value(QStringLiteral("sizes")).toArray());
    std::vector<CDbPointQOR*> ring = document.pieces().front()->group()->getFirstGabarit()->points();
    ASSERT_EQ(4u, ring.size());
    // Index 0 is size 36 and index 2 is size 40. Rule 1 moves the corner at 10, 0 by 1, 0 for size
    // 40. Rule 2 gives -1, -2 for size 36 at the next corner and 1, 2 for size 40 at the drill
    // hole, so the two sides of size 38 have opposite signs.
    EXPECT_EQ(GeoPoint2D(1, 0), ring[1]->delta(t_0_Based(2)));
    EXPECT_EQ(GeoPoint2D(-1, -2), ring[2]->delta(t_0_Based(0)));
    QList<CDbPointQOR*> holes = document.pieces().front()->group()->punchHoles();
    ASSERT_EQ(1, holes.size());
    EXPECT_EQ(GeoPoint2D(1, 2), holes.front()->delta(t_0_Based(2))) << "a drill hole takes its rule";
}

// A rule text and a marker point take what lies within 0.001 file units of them, a hair
// farther nothing; a vertex within 1e-12 of the one before it is that one, and so is a
// line's end within 1e-12 of its start (the line is then a single point).
TEST(TIIPProcessorCallbacks, PlacesWithinTheirTolerancesAHairOnEachSide)
{
    for (double away : {0.0009, -0.0009, 0.0011, -0.0011}) {
        SCOPED_TRACE(testing::Message() << "text and marker " << away << " from the vertex");
        bool const near = std::fabs(away) < 0.001;
        Callbacks drawing;
        drawing.beginPolyline(0, "1");
        drawing.codedVertex(0, "1", 0, 0);
        drawing.codedVertex(0, "1", 10, 0);
        drawing.processor.onEndPolyline(ParseState());
        // The text is shifted along x and the marker along y, each at a vertex of its own, so both
        // axes and both signs are covered.
        drawing.text(1, away, 0, "# 12");
        drawing.point(4, 10, away, 1.5, 45.0);
        drawing.endBlock();
        EXPECT_EQ(near ? 12 : 0, drawing.vertex(0, 0).tag);
        EXPECT_EQ(near ? Point::Notch : Point::PlainPoint, drawing.vertex(0, 1).type);
    }
    for (double away : {1e-12, -1e-12, 2e-12, -2e-12}) {
        SCOPED_TRACE(testing::Message() << "second vertex and line end " << away << " away");
        // The limit sits halfway between the two distances tried, so rounding cannot put a case on
        // the wrong side.
        bool const same = std::fabs(away) < 1.5e-12;
        Callbacks drawing;
        drawing.beginPolyline(0, "1");
        drawing.codedVertex(0, "1", 0, 0);
        // The first vertex is at 0, so the distance is exactly the value tried; added to a large
        // coordinate it would be rounded.
        drawing.codedVertex(0, "1", 0, away);
        drawing.processor.onEndPolyline(ParseState());
        EXPECT_EQ(same ? 1u : 2u, drawing.polyline(0).vertices.size());
        drawing.codedLine(0, "2", 0, 5, away, 5);
        // The line turns into either one stored line or one single point, never both.
        EXPECT_EQ(same ? 0u : 1u, drawing.block().lines.size());
        EXPECT_EQ(same ? 1u : 0u, drawing.singlePoints().size());
    }
}

// "View Import Points" on, every vertex of a piece's lines is shown as a temporary point; off,
// none is.
TEST(TIIPBuild, ImportPointsFollowTheOption)
{
    for (bool points : {false, true}) {
        SCOPED_TRACE(points ? "on" : "off");
        AAMADrawing drawing;
        drawing.block("P");
        tiipRectangle(drawing, 0, 0, 10, 20);
        drawing.endBlock();
        // The second argument switches the import points on or off.
        setTIIPOptions(false, points);
        MessageBoxCloser::instance()->clear();
        DocumentPat document;
        ASSERT_TRUE(importTIIP(drawing.bytes(), document));
        ASSERT_EQ(1, document.pieces().size());
        int temporary = 0;
        for (CDbPointQOR const* point : document.pieces().front()->group()->vectors())
            temporary += point->isTemporary() ? 1 : 0;
        // The rectangle has four corners, hence four temporary points when the option is on.
        EXPECT_EQ(points ? 4 : 0, temporary);
    }
}

// A block end where no block is open (a stray ENDBLK) changes nothing and is no fault.
TEST(TIIPBuild, AStrayBlockEndChangesNothing)
{
    AAMADrawing drawing;
    drawing.block("P");
    tiipRectangle(drawing, 0, 0, 10, 20);
    drawing.point(4, 10, 0);
    drawing.endBlock();
    // Writes a second block end straight after the real one, with no block begun in between.
    drawing.endBlock();
    DocumentPat document;
    QJsonObject const piece = importedPiece(drawing.bytes(), document);
    EXPECT_EQ(1, document.pieces().size());
    // The notch is still there and counted once, so the stray end neither removed the finished
    // block's marks nor applied them again.
    EXPECT_EQ(1, piece.value(QStringLiteral("notches")).toInt());
}
