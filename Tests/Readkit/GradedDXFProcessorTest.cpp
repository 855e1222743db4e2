#include "AAMATesting.h"
#include "ASTM/ASTMProcessor.h"
#include "ProcessorCallbacks.h"
#include "TIIP/TIIPProcessor.h"
#include "GradedDXFImport.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorCore/Logger.h>
#include <QorCore/MessageBoxCloser.h>
#include <QorImpExp/DXFParser.h>

#include <QApplication>
#include <QBuffer>
#include <QCursor>

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>

using namespace QorSystem;
using namespace QorSystem::Import;
using namespace QorSystem::Testing;

namespace {

// A block of one polyline whose middle vertex a notch point marks, ended: it stays as read,
// marked as the block's end left them, until the next block begins; then its vertices wait
// packed, and come back whole.
template <typename Processor>
void checkBlockWaitsPacked(char const* reader)
{
    SCOPED_TRACE(reader);
    ProcessorCallbacks<Processor> callbacks;
    callbacks.polyline(1, {{0, 0}, {10, 0}, {10, 10}});
    callbacks.point(4, 10, 0);
    callbacks.processor.onEndBlock(ParseState());

    Block& block = const_cast<Block&>(callbacks.block());
    ASSERT_EQ(1u, block.polylines.size());
    EXPECT_EQ(0u, block.packedVertexCount);
    ASSERT_EQ(3u, block.polylines.front().vertices.size());
    EXPECT_EQ(Point::Notch, std::next(block.polylines.front().vertices.begin())->type);

    ParseState next;
    next.name = "Q";
    callbacks.processor.onBeginBlock(next);
    EXPECT_TRUE(block.polylines.front().vertices.empty());
    EXPECT_EQ(3u, block.packedVertexCount);

    unpackVertices(block);
    VertexList const& vertices = block.polylines.front().vertices;
    ASSERT_EQ(3u, vertices.size());
    EXPECT_EQ(10.0, std::next(vertices.begin())->x);
    EXPECT_EQ(Point::Notch, std::next(vertices.begin())->type);
    EXPECT_EQ(10.0, vertices.back().y);
}

// The parse begun on `device` and a 10 cm square read.
template <typename Processor>
void beginSquare(ProcessorCallbacks<Processor>& callbacks, QBuffer& device)
{
    callbacks.processor.initProcessing(device, QStringLiteral("drawing.dxf"));
    callbacks.polyline(1, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
}

// A block the parse left open is built at the scale of the options once, as an ended one: a
// 10 cm square at 200 % is 20 cm wide.
template <typename Processor>
void checkOpenBlockScaledOnce(char const* reader)
{
    SCOPED_TRACE(reader);
    setDXFOptions(Processor::kOptionsKey, false, false, QStringLiteral("2"));
    ProcessorCallbacks<Processor> callbacks;
    QBuffer device;
    beginSquare(callbacks, device);
    DocumentPat document;
    ASSERT_TRUE(callbacks.processor.buildDocument(&document));
    std::string const summary = DocumentReport::summaryJson(document).toStdString();
    EXPECT_NE(std::string::npos, summary.find("\"bbox\":[0,0,20,20]")) << summary;
}

// Two ended blocks, the first packed when the second began, the second as read: both built
// at the scale of the options once, 10 cm squares at 200 % 20 cm wide.
template <typename Processor>
void checkEndedBlocksScaledOnce(char const* reader)
{
    SCOPED_TRACE(reader);
    setDXFOptions(Processor::kOptionsKey, false, false, QStringLiteral("2"));
    ProcessorCallbacks<Processor> callbacks;
    QBuffer device;
    beginSquare(callbacks, device);
    callbacks.processor.onEndBlock(ParseState());
    ParseState second;
    second.name = "Q";
    callbacks.processor.onBeginBlock(second);
    callbacks.polyline(1, {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
    callbacks.processor.onEndBlock(ParseState());
    ASSERT_EQ(2u, callbacks.blocks().size());
    ASSERT_EQ(5u, callbacks.blocks().front().packedVertexCount);
    ASSERT_EQ(0u, callbacks.blocks().back().packedVertexCount);
    DocumentPat document;
    ASSERT_TRUE(callbacks.processor.buildDocument(&document));
    ASSERT_EQ(2, document.pieces().size());
    for (PiecePatPtr const& piece : document.pieces()) {
        GeoRectangle const bounds = piece->boundingRect(0, 0, 0);
        EXPECT_DOUBLE_EQ(20.0, bounds.maxX() - bounds.minX());
        EXPECT_DOUBLE_EQ(20.0, bounds.maxY() - bounds.minY());
    }
}

// A notch that lies on no vertex goes to the vertex at most 0.01 cm from it, else onto the
// edge at most 0.01 cm from it, as a vertex of its own; a hair farther it lies on no line.
template <typename Processor>
void checkNotchReach(char const* reader)
{
    struct Case
    {
        double x, y;
        std::size_t vertices;
        int notchAt; // the vertex that is the notch, -1 for none
    };
    const Case cases[] = {
        {10.007, -0.007, 4, 1}, // 0.0099 from the corner (10, 0)
        {10.008, -0.008, 4, -1}, // 0.0113 from it
        {5.0, 0.0099, 5, 1},
        {5.0, 0.0101, 4, -1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << reader << " notch at " << c.x << ", " << c.y);
        ProcessorCallbacks<Processor> callbacks;
        callbacks.polyline(1, {{0, 0}, {10, 0}, {10, 10}, {0, 10}});
        callbacks.point(4, c.x, c.y);
        callbacks.endBlock();
        ASSERT_EQ(1u, callbacks.block().polylines.size());
        VertexList const& vertices = callbacks.block().polylines.front().vertices;
        ASSERT_EQ(c.vertices, vertices.size());
        int index = 0;
        for (Point const& vertex : vertices) {
            EXPECT_EQ(index == c.notchAt, vertex.type == Point::Notch) << "vertex " << index;
            ++index;
        }
    }
}

// A polyline of one vertex has no edge: a notch off its vertex lies on no line and is logged.
template <typename Processor>
void checkNotchBesideOneVertex(char const* reader)
{
    SCOPED_TRACE(reader);
    Sinks::clearAll();
    ProcessorCallbacks<Processor> callbacks;
    callbacks.polyline(1, {{20, 20}});
    callbacks.point(4, 5, 5);
    callbacks.endBlock();
    std::vector<std::string> const logged = Sinks::logLines(2);
    ASSERT_EQ(1u, logged.size());
    EXPECT_EQ("Notch at 5 5 of piece P lies on no line of the piece", logged.front());
    Sinks::clearAll();
}

// A block end where no block is open (a stray ENDBLK) is no fault and leaves the ended
// block as it was.
template <typename Processor>
void checkStrayBlockEnd(char const* reader)
{
    SCOPED_TRACE(reader);
    ProcessorCallbacks<Processor> callbacks;
    callbacks.polyline(1, {{0, 0}, {10, 0}, {10, 10}});
    callbacks.point(4, 10, 0);
    callbacks.endBlock();
    callbacks.processor.onEndBlock(ParseState());
    ASSERT_EQ(1u, callbacks.blocks().size());
    ASSERT_EQ(1u, callbacks.block().polylines.size());
    VertexList const& vertices = callbacks.block().polylines.front().vertices;
    ASSERT_EQ(3u, vertices.size());
    EXPECT_EQ(Point::Notch, std::next(vertices.begin())->type);
}

} // namespace

TEST(GradedDXFProcessor, AnOpenBlockIsScaledOnce)
{
    checkOpenBlockScaledOnce<AAMAProcessor>("AAMA");
    checkOpenBlockScaledOnce<ASTMProcessor>("ASTM");
    checkOpenBlockScaledOnce<TIIPProcessor>("TIIP");
}

TEST(GradedDXFProcessor, EndedBlocksPackedOrNotAreScaledOnce)
{
    checkEndedBlocksScaledOnce<AAMAProcessor>("AAMA");
    checkEndedBlocksScaledOnce<ASTMProcessor>("ASTM");
    checkEndedBlocksScaledOnce<TIIPProcessor>("TIIP");
}

TEST(GradedDXFProcessor, AnEndedBlockWaitsPackedOnceTheNextBegins)
{
    checkBlockWaitsPacked<AAMAProcessor>("AAMA");
    checkBlockWaitsPacked<ASTMProcessor>("ASTM");
    checkBlockWaitsPacked<TIIPProcessor>("TIIP");
}

// A notch point on a vertex gives it both notch values, its angle and its flag, and makes it
// a notch; the vertex keeps its place, layer and grade rule.
TEST(GradedDXFProcessor, ANotchGivesTheVertexItsNotchValues)
{
    Point vertex;
    vertex.layer = 1;
    vertex.tag = 7;
    vertex.x = 2.0;
    vertex.y = 3.0;
    Point notch;
    notch.layer = 4;
    notch.x = 2.00001;
    notch.y = 3.0;
    notch.attr1 = 0.3;
    notch.attr3 = 0.5;
    notch.notchAngle = 45.0;
    notch.attrFlag = true;
    copyNotch(vertex, notch);
    EXPECT_EQ(Point::Notch, vertex.type);
    EXPECT_EQ(0.3, vertex.attr1);
    EXPECT_EQ(0.5, vertex.attr3);
    EXPECT_EQ(45.0, vertex.notchAngle);
    EXPECT_TRUE(vertex.attrFlag);
    EXPECT_EQ(2.0, vertex.x);
    EXPECT_EQ(3.0, vertex.y);
    EXPECT_EQ(1, vertex.layer);
    EXPECT_EQ(7, vertex.tag);
}

// The build lifts the host's wait cursor for its warnings and sets the wait cursor again only
// after the grading warning: built without a host cursor, a group without its sample size
// leaves the wait cursor set, a graded one none.
TEST(GradedDXFProcessor, TheWaitCursorComesBackAfterTheGradingWarningOnly)
{
    for (bool graded : {false, true}) {
        SCOPED_TRACE(graded ? "graded" : "not graded");
        AAMADrawing drawing;
        double x = 0.0;
        for (QByteArray const& size : {QByteArray("S"), QByteArray("M"), QByteArray("L")}) {
            if (size == "M" && !graded)
                continue;
            drawing.block("A_" + size).rectangle(x, 0, 10, 20).line(5, x, -2, x, -1);
            drawing.text(1, x + 1, 1, "SIZE: " + size).text(1, x + 1, 2, "PIECE NAME: A").endBlock();
            x += 30.0;
        }
        setAAMAOptions();
        MessageBoxCloser::instance()->clear();
        QByteArray bytes = drawing.bytes({"SAMPLE SIZE: M"});
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        AAMAProcessor processor;
        ASSERT_TRUE(processor.initProcessing(device, QStringLiteral("drawing.dxf")));
        DXFParser(processor).parse(device);
        ASSERT_EQ(nullptr, QApplication::overrideCursor());
        DocumentPat document;
        ASSERT_TRUE(processor.buildDocument(&document));
        EXPECT_EQ(graded ? 0u : 1u, MessageBoxCloser::instance()->boxes().size());
        QCursor const* cursor = QApplication::overrideCursor();
        if (graded) {
            EXPECT_EQ(nullptr, cursor);
        } else {
            ASSERT_NE(nullptr, cursor);
            EXPECT_EQ(Qt::WaitCursor, cursor->shape());
        }
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
}

TEST(GradedDXFProcessor, ALooseNotchReachesAHundredthOfACentimetre)
{
    checkNotchReach<AAMAProcessor>("AAMA");
    checkNotchReach<ASTMProcessor>("ASTM");
}

TEST(GradedDXFProcessor, ANotchBesideAOneVertexPolylineIsLogged)
{
    checkNotchBesideOneVertex<AAMAProcessor>("AAMA");
    checkNotchBesideOneVertex<ASTMProcessor>("ASTM");
}

// A piece text is the drawing's text field by field: place, height, turn, value and style.
TEST(GradedDXFProcessor, APieceTextIsTheTextFieldByField)
{
    Text text;
    text.x = 1.5;
    text.y = -2.5;
    text.height = 0.3;
    text.rotation = 30.0;
    text.value = "FRONT";
    text.style = "STANDARD";
    QorText const made = pieceText(text);
    EXPECT_EQ(1.5, made.x);
    EXPECT_EQ(-2.5, made.y);
    EXPECT_EQ(0.3, made.height);
    EXPECT_EQ(30.0, made.rotation);
    EXPECT_EQ(QStringLiteral("FRONT"), made.text);
    EXPECT_EQ(QStringLiteral("STANDARD"), made.style);
}

// A grain line counts as the first while the piece's grain angle lies within 1e-12 of 0: a
// later one then sets the angle; past it the later one is an internal line.
TEST(GradedDXFProcessor, AGrainLineCountsAsTheFirstWhileTheAngleIsWithinATrillionthOfNought)
{
    for (double rise : {0.0, 1e-12, -1e-12, 2e-12, -2e-12}) {
        SCOPED_TRACE(testing::Message() << "first grain line rising " << rise);
        bool const first = std::fabs(rise) < 1.5e-12;
        Block block;
        Line grain;
        grain.layer = 7;
        grain.end.x = 1.0;
        grain.end.y = rise;
        Line upright;
        upright.layer = 7;
        upright.end.y = 1.0;
        block.lines = {grain, upright};
        PattDxfPiece piece;
        readLayers(block, piece, GrainDirection::FromStart);
        EXPECT_EQ(first ? 0u : 1u, piece.internalLines.size());
        EXPECT_DOUBLE_EQ(first ? 3.141592653589793 / 2 : rise, piece.grainAngle);
    }
}

// A polyline flagged closed whose last vertex lies within 1e-12 of its first ends there; a
// hair farther off it gets its first vertex again.
TEST(GradedDXFProcessor, AClosedPolylineEndsOnItsFirstVertexWithinATrillionth)
{
    for (double away : {1e-12, -1e-12, 2e-12, -2e-12}) {
        SCOPED_TRACE(testing::Message() << "last vertex " << away << " from the first");
        bool const ends = std::fabs(away) < 1.5e-12;
        Polyline polyline;
        polyline.layer = 14;
        polyline.flags = 1;
        for (std::pair<double, double> const& at : {std::make_pair(0.0, 0.0), std::make_pair(10.0, 0.0),
                                                      std::make_pair(10.0, 10.0), std::make_pair(0.0, away)}) {
            Point vertex;
            vertex.x = at.first;
            vertex.y = at.second;
            polyline.vertices.push_back(vertex);
        }
        Block block;
        block.polylines = {polyline};
        PattDxfPiece piece;
        readLayers(block, piece, GrainDirection::FromStart);
        ASSERT_EQ(1u, piece.sewLines.size());
        VertexList const& vertices = piece.sewLines.begin()->second.vertices;
        ASSERT_EQ(ends ? 4u : 5u, vertices.size());
        EXPECT_EQ(0.0, vertices.back().x);
        EXPECT_EQ(ends ? away : 0.0, vertices.back().y);
    }
}

// A file that draws every size grades a piece from its sample size, also when that is the
// first or the last size of the file: the corner grows by the size steps on either side.
TEST(GradedDXFProcessor, TheSampleSizeGradesAsTheFirstAndAsTheLastSize)
{
    struct Case
    {
        QByteArray sample;
        GeoPoint2D first, last; // the corner's steps to S and to L
    };
    Case const cases[] = {
        {"S", GeoPoint2D(0, 0), GeoPoint2D(2, 2)},
        {"L", GeoPoint2D(-2, -2), GeoPoint2D(0, 0)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.sample.toStdString());
        AAMADrawing drawing;
        double x = 0.0;
        for (QByteArray const& size : {QByteArray("S"), QByteArray("M"), QByteArray("L")}) {
            double const grow = size == "S" ? 0.0 : size == "M" ? 1.0 : 2.0;
            drawing.block("A_" + size).rectangle(x, 0, 10 + grow, 20 + grow).line(5, x, -2, x, -1);
            drawing.text(1, x + 1, 1, "SIZE: " + size).text(1, x + 1, 2, "PIECE NAME: A").endBlock();
            x += 30.0;
        }
        setAAMAOptions();
        MessageBoxCloser::instance()->clear();
        DocumentPat document;
        ASSERT_TRUE(importAAMA(drawing.bytes({"SAMPLE SIZE: " + c.sample}), document));
        EXPECT_TRUE(MessageBoxCloser::instance()->boxes().empty());
        ASSERT_EQ(1, document.pieces().size());
        QJsonObject const report = summary(document);
        EXPECT_EQ(QJsonArray({QStringLiteral("S"), QStringLiteral("M"), QStringLiteral("L")}),
                  report.value(QStringLiteral("sizes")).toArray());
        EXPECT_EQ(QString::fromLatin1(c.sample), report.value(QStringLiteral("baseSize")).toString());
        CDbPointQOR const* corner = document.pieces().front()->group()->getFirstGabarit()->points()[2];
        EXPECT_EQ(c.first, corner->delta(t_0_Based(0)));
        EXPECT_EQ(GeoPoint2D(1, 1) + c.first, corner->delta(t_0_Based(1)));
        EXPECT_EQ(c.last, corner->delta(t_0_Based(2)));
    }
}

// A quality validation curve replaces the line of its own map that it refines: 84 the
// boundary, 85 and 86 an internal line, 87 a sew line; the other maps keep theirs. A LINE of
// those layers is ignored.
TEST(GradedDXFProcessor, ValidationCurvesRefineTheLinesOfTheirOwnMap)
{
    struct Case
    {
        int lineLayer, curveLayer;
    };
    const Case cases[] = {{1, 84}, {8, 85}, {8, 86}, {14, 87}};
    auto polylineOf = [](int layer, std::vector<std::pair<double, double>> const& at) {
        Polyline polyline;
        polyline.layer = layer;
        for (auto const& p : at) {
            Point vertex;
            vertex.x = p.first;
            vertex.y = p.second;
            polyline.vertices.push_back(vertex);
        }
        return polyline;
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "layer " << c.curveLayer);
        Block block;
        for (int layer : {1, 8, 14})
            block.polylines.push_back(polylineOf(layer, {{0, 10.0 * layer}, {10, 10.0 * layer}}));
        double const y = 10.0 * c.lineLayer;
        block.polylines.push_back(polylineOf(c.curveLayer, {{0, y}, {2.5, y + 0.5}, {5, y + 1}, {7.5, y + 0.5}, {10, y}}));
        Line ignored; // a LINE of a curve layer is no line of the piece
        ignored.layer = c.curveLayer;
        ignored.start.y = 50.0;
        ignored.end.x = 10.0;
        ignored.end.y = 50.0;
        block.lines.push_back(ignored);
        PattDxfPiece piece;
        readLayers(block, piece, GrainDirection::FromStart);
        for (std::pair<int, std::map<int, Polyline> const*> const map :
             {std::make_pair(1, &piece.boundary), std::make_pair(8, &piece.internalLines), std::make_pair(14, &piece.sewLines)}) {
            SCOPED_TRACE(testing::Message() << "the map of layer " << map.first);
            ASSERT_EQ(1u, map.second->size());
            EXPECT_EQ(map.first == c.lineLayer ? 5u : 2u, map.second->begin()->second.vertices.size());
        }
    }
}

TEST(GradedDXFProcessor, AStrayBlockEndChangesNothing)
{
    checkStrayBlockEnd<AAMAProcessor>("AAMA");
    checkStrayBlockEnd<ASTMProcessor>("ASTM");
    checkStrayBlockEnd<TIIPProcessor>("TIIP");
}
