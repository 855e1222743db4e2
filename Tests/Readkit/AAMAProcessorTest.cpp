#include "AAMATesting.h"
#include "ProcessorCallbacks.h"

#include "Dialog/DXFOptionsWidget.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>
#include <QorCore/InfoBox.h>
#include <QorCore/Logger.h>
#include <QorCore/MessageBoxCloser.h>
#include <QorGeo/GeoConstants.h>
#include <Shapebase/GradingNest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace QorSystem;
using namespace QorSystem::Import;
using namespace QorSystem::Testing;

namespace {

// The callbacks of one processor, inside one block; polylines on the boundary layer.
struct Callbacks : ProcessorCallbacks<AAMAProcessor>
{
    using ProcessorCallbacks<AAMAProcessor>::polyline;
    void polyline(Vertices vertices) { polyline(1, vertices); }
};

} // namespace

TEST(AAMAProcessorCallbacks, PointsMarkTheVerticesOfTheLastPolyline)
{
    struct Case
    {
        char const* what;
        int layer;
        double notchValue;
        double angle;
        int type;
        double notchAngle;
    };
    Case const cases[] = {
        {"turn point", 2, 0.0, 720.0, Point::TurnPoint, 720.0},
        {"curve point", 3, 0.0, 720.0, Point::CurvePoint, 720.0},
        // Mended: a notch point of value 0 keeps the angle it gives; only an infinite value
        // or no angle gives 720.
        {"notch without a notch value keeps its angle", 4, 0.0, 30.0, Point::Notch, 30.0},
        {"notch without a notch value or an angle", 4, 0.0, 720.0, Point::Notch, 720.0},
        {"notch with an angle", 4, 1.0, 30.0, Point::Notch, 30.0},
        {"notch of an infinite value", 4, kInfinity, 30.0, Point::Notch, 720.0},
        {"notch without an angle", 4, 1.0, 720.0, Point::Notch, 720.0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        Callbacks drawing;
        drawing.polyline({{0, 0}, {10, 0}, {10, 10}});
        drawing.point(c.layer, 10.0005, 0, c.notchValue, c.angle);
        EXPECT_EQ(c.type, drawing.vertex(0, 1).type);
        EXPECT_EQ(c.notchAngle, drawing.vertex(0, 1).notchAngle);
        EXPECT_EQ(Point::PlainPoint, drawing.vertex(0, 0).type);
        EXPECT_TRUE(drawing.block().points.empty()) << "a placed point leaves the point list";
    }
}

// A turn, curve or notch point marks the vertex within 0.001 cm of it; a hair farther it marks
// nothing and waits in the point list for the block's end.
TEST(AAMAProcessorCallbacks, PointsMarkAVertexWithinAThousandthOfACentimetre)
{
    for (int layer : {2, 3, 4}) {
        for (double away : {0.0009, -0.0009, 0.0011, -0.0011}) {
            SCOPED_TRACE(testing::Message() << "layer " << layer << ", " << away << " from the vertex");
            bool const near = std::fabs(away) < 0.001;
            Callbacks drawing;
            drawing.polyline({{0, 0}, {10, 0}, {10, 10}});
            drawing.point(layer, 10, away, 1.0, 30.0);
            int const marked = layer == 2 ? Point::TurnPoint : layer == 3 ? Point::CurvePoint : Point::Notch;
            EXPECT_EQ(near ? marked : int(Point::PlainPoint), int(drawing.vertex(0, 1).type));
            EXPECT_EQ(near ? 0u : 1u, drawing.block().points.size());
        }
    }
}

// A rule text hands its rule to every vertex, line end, point and kept point at its place, in
// every list given; one that already has the rule is flagged; an absent list is passed over.
TEST(AAMAProcessorCallbacks, GradingNestInfoReachesEveryListAtItsPlace)
{
    auto at = [](double x, double y) {
        Point point;
        point.x = x;
        point.y = y;
        return point;
    };
    Polyline polyline;
    polyline.vertices = {at(1, 1), at(5, 5)};
    std::list<Polyline> polylines = {polyline};
    Line line;
    line.start = at(5, 5);
    line.end = at(1, 1);
    std::list<Line> lines = {line};
    VertexList points = {at(1, 1)};
    VertexList kept = {at(1, 1)};
    Point info = at(1.0005, 1);
    info.tag = 7;
    GradingNestInfo(&polylines, &lines, &kept, &points, info, 0.001, 0);
    EXPECT_EQ(7, polylines.front().vertices.front().tag);
    EXPECT_EQ(0, polylines.front().vertices.back().tag);
    EXPECT_EQ(0, lines.front().start.tag);
    EXPECT_EQ(7, lines.front().end.tag);
    EXPECT_EQ(7, points.front().tag);
    EXPECT_EQ(7, kept.front().tag);
    EXPECT_FALSE(points.front().flag);

    GradingNestInfo(nullptr, nullptr, nullptr, &points, info, 0.001, 0);
    EXPECT_TRUE(points.front().flag);
    EXPECT_FALSE(polylines.front().vertices.front().flag);
}

TEST(AAMAProcessorCallbacks, PointsLeftForTheBlockEnd)
{
    Callbacks drawing;
    drawing.polyline({{0, 0}, {10, 0}});
    drawing.point(4, 0, 0, 1.0, 45.0);
    drawing.polyline({{20, 0}, {30, 0}});
    drawing.point(3, 0, 0);  // on a notch of an earlier polyline
    drawing.point(2, 10, 0); // on no vertex of the last polyline
    drawing.point(3, 20, 0);
    drawing.point(3, 30, 0);
    drawing.point(2, 30, 0); // a turn point over a curve point
    EXPECT_EQ(Point::Notch, drawing.vertex(0, 0).type);
    EXPECT_EQ(2u, drawing.block().points.size());
    drawing.endBlock();
    EXPECT_EQ(Point::Notch, drawing.vertex(0, 0).type) << "a later curve point never downgrades a notch";
    EXPECT_EQ(45.0, drawing.vertex(0, 0).notchAngle);
    EXPECT_EQ(Point::TurnPoint, drawing.vertex(0, 1).type);
    EXPECT_EQ(Point::CurvePoint, drawing.vertex(1, 0).type);
    EXPECT_EQ(Point::TurnPoint, drawing.vertex(1, 1).type);
}

// A notch point on no vertex: the nearest vertex or line end within 0.1 mm takes it, else it
// becomes a vertex of the edge it lies on, in order; one on no line is logged.
TEST(AAMAProcessorCallbacks, NotchesOffAVertexJoinTheirEdge)
{
    Sinks::clearAll();
    Callbacks drawing;
    drawing.point(4, 5, 0, 1.0, 90.0);   // before the polyline, on its first edge
    drawing.polyline({{0, 0}, {10, 0}, {10, 10}});
    drawing.polyline(8, {{2, 2}, {8, 2}});
    drawing.point(4, 10.002, 0);         // 0.02 mm from a vertex
    drawing.point(4, 10, 4);             // on the second edge
    drawing.point(4, 8.003, 2);          // near the internal line's end
    drawing.point(4, 5, 5);              // on no line
    drawing.endBlock();
    std::vector<std::pair<double, double>> outline;
    for (Point const& vertex : drawing.polyline(0).vertices)
        outline.push_back({vertex.x, vertex.y});
    EXPECT_EQ((std::vector<std::pair<double, double>>{{0, 0}, {5, 0}, {10, 0}, {10, 4}, {10, 10}}), outline);
    EXPECT_EQ(Point::Notch, drawing.vertex(0, 1).type);
    EXPECT_EQ(90.0, drawing.vertex(0, 1).notchAngle) << "an inserted notch keeps its angle";
    EXPECT_TRUE(drawing.vertex(0, 1).onEdge);
    EXPECT_EQ(Point::Notch, drawing.vertex(0, 2).type) << "snapped to the vertex";
    EXPECT_FALSE(drawing.vertex(0, 2).onEdge);
    EXPECT_EQ(Point::Notch, drawing.vertex(0, 3).type);
    EXPECT_EQ(Point::Notch, drawing.vertex(1, 1).type);
    EXPECT_EQ(2u, drawing.polyline(1).vertices.size());
    std::vector<std::string> const logged = Sinks::logLines(2);
    ASSERT_EQ(1u, logged.size());
    EXPECT_EQ("Notch at 5 5 of piece P lies on no line of the piece", logged.front());
}

// At the block's end a notch point marks the start or the end of each line it lies on, each
// end on its own; a turn or curve point marks no line.
TEST(AAMAProcessorCallbacks, NotchPointsMarkTheLineEndsTheyLieOn)
{
    Callbacks drawing;
    drawing.polyline({{0, 0}, {10, 0}, {10, 10}});
    drawing.line(8, 2, 2, 8, 2);
    drawing.line(8, 2, 4, 8, 4);
    drawing.line(8, 2, 6, 8, 6);
    drawing.point(4, 2, 2, 1.5, 30.0); // the first line's start
    drawing.point(4, 8, 4, 2.5, 60.0); // the second line's end
    drawing.point(3, 2, 6);            // a curve point on the third line's start
    drawing.endBlock();
    std::vector<Line> lines(drawing.block().lines.begin(), drawing.block().lines.end());
    ASSERT_EQ(3u, lines.size());
    EXPECT_EQ(Point::Notch, lines[0].start.type);
    EXPECT_EQ(1.5, lines[0].start.attr1);
    EXPECT_EQ(30.0, lines[0].start.notchAngle);
    EXPECT_EQ(Point::PlainPoint, lines[0].end.type);
    EXPECT_EQ(Point::PlainPoint, lines[1].start.type);
    EXPECT_EQ(Point::Notch, lines[1].end.type);
    EXPECT_EQ(2.5, lines[1].end.attr1);
    EXPECT_EQ(Point::PlainPoint, lines[2].start.type);
    EXPECT_EQ(Point::PlainPoint, lines[2].end.type);
}

TEST(AAMAProcessorCallbacks, KeptAndDroppedPoints)
{
    Callbacks drawing;
    drawing.polyline({{0, 0}, {10, 0}});
    drawing.point(5, 0, 0);
    drawing.point(13, 3, 3);
    drawing.point(8, 4, 4);
    EXPECT_TRUE(drawing.block().points.empty());
    ASSERT_EQ(2u, drawing.block().keptPoints.size());
    EXPECT_EQ(Point::DrillHole, drawing.block().keptPoints.front().type);
    EXPECT_EQ(13, drawing.block().keptPoints.front().layer);
    EXPECT_EQ(Point::PlainPoint, drawing.block().keptPoints.back().type);
    EXPECT_EQ(Point::PlainPoint, drawing.vertex(0, 0).type) << "a grade reference point leaves no trace";
}

TEST(AAMAProcessorCallbacks, PointsOutsideABlockAreIgnored)
{
    AAMAProcessor processor;
    ParseState point;
    point.layer = 4;
    processor.onNewPoint(point); // before any section
    ParseState section;
    section.name = "ENTITIES";
    processor.onBeginSection(section);
    for (int layer : {2, 3, 4, 8, 13, 5}) {
        point.layer = layer;
        processor.onNewPoint(point);
    }
    ASSERT_EQ(1u, processor.sections().size());
    EXPECT_TRUE(processor.sections().front().blocks.empty());
}

TEST(AAMAProcessorCallbacks, RuleTexts)
{
    struct Case
    {
        std::string text;
        int layer;
        int rule;     // -1: not a rule text
        bool kept;    // passed on as a text of the block
    };
    Case const cases[] = {
        {"# 12", 1, 12, false}, {"#12", 1, 12, false},   {"# abc", 1, 0, false},
        {"#abc", 1, -1, true},  {"SIZE: M", 1, -1, true}, {"note", 15, -1, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.text);
        Callbacks drawing;
        drawing.polyline({{0, 0}, {10, 0}});
        drawing.point(13, 10, 0);
        drawing.text(1, 10, 0, "# 7");
        drawing.text(c.layer, 10, 0, c.text);
        int expected = c.rule < 0 ? 7 : c.rule;
        EXPECT_EQ(expected, drawing.vertex(0, 1).tag);
        EXPECT_EQ(expected, drawing.block().keptPoints.front().tag);
        EXPECT_EQ(0, drawing.vertex(0, 0).tag);
        EXPECT_EQ(c.kept ? 1u : 0u, drawing.block().texts.size());
    }

    Callbacks twice;
    twice.polyline({{0, 0}, {10, 0}});
    twice.text(1, 0, 0, "# 5");
    EXPECT_FALSE(twice.vertex(0, 0).flag);
    twice.text(1, 0, 0, "# 5");
    EXPECT_EQ(5, twice.vertex(0, 0).tag);
    EXPECT_TRUE(twice.vertex(0, 0).flag) << "the same rule twice sets the rule flag";
}

// A rule text reaches the entities drawn before it within the tolerance (0.001), wherever
// they lie about its position, and none drawn after it.
TEST(AAMAProcessorCallbacks, RuleTextsReachWhatIsDrawnBeforeThem)
{
    Callbacks drawing;
    drawing.polyline({{0, 0}, {0.0007, -0.0007}, {-0.0011, 0}, {50, 50}});
    drawing.line(8, 40, 40, 0.0003, 0);
    drawing.text(1, 0, 0, "# 3");
    drawing.line(8, -0.0007, 0.0007, 20, 20);
    drawing.polyline({{0, 0.0004}, {30, 30}});
    EXPECT_EQ(3, drawing.vertex(0, 0).tag);
    EXPECT_EQ(3, drawing.vertex(0, 1).tag) << "within reach, diagonally";
    EXPECT_EQ(0, drawing.vertex(0, 2).tag) << "out of reach";
    EXPECT_EQ(3, drawing.block().lines.front().end.tag) << "a line's end";
    EXPECT_EQ(0, drawing.block().lines.back().start.tag) << "drawn after the text";
    EXPECT_EQ(0, drawing.vertex(1, 0).tag);
    drawing.text(1, 0, 0, "# 4");
    EXPECT_EQ(4, drawing.vertex(0, 0).tag);
    EXPECT_EQ(4, drawing.block().lines.back().start.tag);
    EXPECT_EQ(4, drawing.vertex(1, 0).tag);
    EXPECT_EQ(0, drawing.vertex(1, 1).tag);
    drawing.text(1, 50, 50, "# 9");
    drawing.text(1, 0, 0, "# 4");
    EXPECT_TRUE(drawing.vertex(1, 0).flag && drawing.vertex(0, 0).flag) << "the same rule twice";
    EXPECT_EQ(9, drawing.vertex(0, 3).tag);
    EXPECT_FALSE(drawing.vertex(0, 3).flag);
}

// Within reach across a border of the 0.002-wide cells, towards larger x and larger y.
TEST(AAMAProcessorCallbacks, RuleTextsReachAcrossTheCellBorders)
{
    Callbacks drawing;
    drawing.polyline({{0.0027, 0.0019}, {0.0019, 0.0027}, {0.0025, 0.0025}, {0.0030, 0.0019}});
    drawing.text(1, 0.0019, 0.0019, "# 6");
    EXPECT_EQ(6, drawing.vertex(0, 0).tag) << "x + 0.0008";
    EXPECT_EQ(6, drawing.vertex(0, 1).tag) << "y + 0.0008";
    EXPECT_EQ(6, drawing.vertex(0, 2).tag) << "both, 0.0006 each";
    EXPECT_EQ(0, drawing.vertex(0, 3).tag) << "x + 0.0011: out of reach";
}

TEST(AAMAProcessorOptions, FactorToleranceAndStoredScale)
{
    QBuffer device;
    {
        AAMAProcessor processor;
        ASSERT_TRUE(processor.initProcessing(device, QStringLiteral("a.dxf")));
        EXPECT_DOUBLE_EQ(2.5396825396825, processor.factor());
        EXPECT_DOUBLE_EQ(0.001 / 2.5396825396825, processor.tolerance());
        ASSERT_TRUE(processor.initProcessing(device, QStringLiteral("a.dxf")));
        EXPECT_DOUBLE_EQ(0.001 / 2.5396825396825, processor.tolerance()) << "a second call divides again";
    }
    EXPECT_EQ(4, QSettings().value(QString::fromLatin1(AAMAProcessor::kOptionsKey)).toStringList().size());

    struct Case
    {
        QStringList stored;
        QString typed; // the scale text typed into the panel, if any
        double scale;
        bool sewing;
    };
    Case const cases[] = {
        {{"2", "0.5", "1", "0"}, QString(), 0.5, true},
        {{"2", "0", "1", "1"}, QString(), 1.0, true},    // a stored scale of 0 is no scale
        {{"2", "-3", "0", "1"}, QString(), 1.0, false},
        {{"2", "0.5", "1"}, QString(), 1.0, false},      // three items: the defaults
        {{"2", "0.5", "1", "0"}, QStringLiteral("abc"), 1.0, true},
        {{"2", "0.5", "1", "0"}, QStringLiteral("-50 %"), 1.0, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.stored.join(QLatin1Char(',')).toStdString() + " " + c.typed.toStdString());
        QSettings().setValue(QString::fromLatin1(AAMAProcessor::kOptionsKey), c.stored);
        AAMAProcessor processor;
        if (!c.typed.isNull())
            processor.optionsPanel()->findChild<QLineEdit*>(QStringLiteral("editScale"))->setText(c.typed);
        ASSERT_TRUE(processor.initProcessing(device, QStringLiteral("a.dxf")));
        double unit = c.stored.size() == 4 ? 0.1 : 2.5396825396825;
        EXPECT_DOUBLE_EQ(c.scale, processor.scale());
        EXPECT_DOUBLE_EQ(c.scale * unit, processor.factor());
        EXPECT_DOUBLE_EQ(0.001 / (c.scale * unit), processor.tolerance());
        EXPECT_EQ(c.sewing, processor.options()->importSewingLine());
    }
}

// A unit picked in the panel is a choice, kept beside the options list; a list stored before
// choices were kept holds one when its unit is not the panel's first.
TEST(AAMAProcessorOptions, UnitChosenOrNot)
{
    QString const key = QString::fromLatin1(AAMAProcessor::kOptionsKey);
    QString const chosenKey = key + QStringLiteral("_unit_chosen");
    struct Case
    {
        char const* name;
        QStringList stored; // empty: nothing stored
        QVariant chosen;    // invalid: not stored
        bool unitChosen;
    } const cases[] = {
        {"nothing stored", {}, QVariant(), false},
        {"inches stored as every import stored them", {"0", "1", "0", "0"}, QVariant(), false},
        {"centimetres stored before choices were kept", {"1", "1", "0", "0"}, QVariant(), true},
        {"centimetres not chosen", {"1", "1", "0", "0"}, QStringList{"1", "0"}, false},
        {"inches chosen", {"0", "1", "0", "0"}, QStringList{"0", "1"}, true},
        // A list written since, by hand: the choice was made for another unit.
        {"centimetres written over inches not chosen", {"1", "1", "0", "0"}, QStringList{"0", "0"}, true},
        {"inches written over centimetres chosen", {"0", "1", "0", "0"}, QStringList{"1", "1"}, false},
    };
    QBuffer device;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        QSettings().remove(key);
        QSettings().remove(chosenKey);
        if (!c.stored.isEmpty())
            QSettings().setValue(key, c.stored);
        if (c.chosen.isValid())
            QSettings().setValue(chosenKey, c.chosen);
        AAMAProcessor processor;
        EXPECT_EQ(c.unitChosen, processor.options()->unitChosen());
        ASSERT_TRUE(processor.initProcessing(device, QStringLiteral("a.dxf")));
        EXPECT_EQ((QStringList{c.stored.value(0, QStringLiteral("0")), c.unitChosen ? QStringLiteral("1") : QStringLiteral("0")}),
                  QSettings().value(chosenKey).toStringList());
        EXPECT_EQ(4, QSettings().value(key).toStringList().size());
    }
    // Picking a unit in the panel chooses it; setting it in code does not.
    QSettings().remove(key);
    QSettings().remove(chosenKey);
    AAMAProcessor processor;
    processor.options()->setUnit(Processor::Millimeter);
    EXPECT_FALSE(processor.options()->unitChosen());
    QComboBox* units = processor.optionsPanel()->findChild<QComboBox*>(QStringLiteral("selectUnit"));
    ASSERT_TRUE(units);
    Q_EMIT units->activated(0);
    EXPECT_TRUE(processor.options()->unitChosen());
    QSettings().remove(chosenKey);
}

// The build shows 5 on the progress field before the pieces move it on from 10.
TEST(AAMABuild, ProgressStartsAtFive)
{
    setAAMAOptions();
    AAMADrawing drawing;
    drawing.block("FRONT").rectangle(0, 0, 10, 20).text(1, 1, 1, "PIECE NAME: FRONT").endBlock();
    GetInfoBox()->clear();
    DocumentPat document;
    ASSERT_TRUE(importAAMA(drawing.bytes(), document));
    std::vector<int> values;
    for (InfoBox::Call const& call : GetInfoBox()->calls())
        if (call.kind == InfoBox::Call::SetInt && call.field == 0x80000)
            values.push_back(int(call.value));
    ASSERT_FALSE(values.empty());
    EXPECT_EQ(5, values.front());
    for (std::size_t i = 1; i < values.size(); ++i)
        EXPECT_GE(values[i], 10) << i;
}

TEST(AAMABuild, GrainLinesAndTexts)
{
    setAAMAOptions();
    AAMADrawing drawing;
    drawing.block("FRONT").rectangle(0, 0, 10, 20);
    drawing.line(7, 5, 2, 5, 12);  // the first grain line: the piece turns by 90 degrees
    drawing.line(7, 2, 2, 8, 2);   // a second one is an internal line
    drawing.text(1, 1, 1, "PIECE NAME: FRONT");
    drawing.text(2, 1, 2, "CATEGORY: SHELL");
    drawing.text(1, 1, 3, "A: B: C"); // two colons: an ordinary text
    drawing.text(8, 1, 4, "CUT 2");
    drawing.text(15, 1, 5, "annotation");
    drawing.endBlock();
    DocumentPat document;
    ASSERT_TRUE(importAAMA(drawing.bytes(), document));
    QJsonObject front = piecesByName(summary(document)).value(QStringLiteral("FRONT")).toObject();
    EXPECT_EQ(1, front.value(QStringLiteral("internalLines")).toInt());
    EXPECT_EQ(2, front.value(QStringLiteral("texts")).toInt());
    QJsonArray bbox = front.value(QStringLiteral("bbox")).toArray();
    EXPECT_NEAR(20.0, bbox[2].toDouble() - bbox[0].toDouble(), 1e-3) << "turned so that the grain is horizontal";
    EXPECT_NEAR(10.0, bbox[3].toDouble() - bbox[1].toDouble(), 1e-3);
    EXPECT_EQ(QStringLiteral("SHELL"), QString(document.pieces().front()->group()->pieceInfo()->category));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(AAMABuild, SizeTextsOfAFileThatDrawsEverySize)
{
    struct Case
    {
        QByteArray secondSize;
        bool imported;
        int pieces;
        int sizes;
    };
    Case const cases[] = {
        {"SIZE: L", true, 1, 2},
        {"Size:L", true, 1, 2},
        {"Size :L", false, 0, 0}, // no size ("0"): the blank stays in the key
        {"NOTE", true, 2, 1},      // one size only: the blocks are pieces of their own
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.secondSize.toStdString());
        setAAMAOptions();
        AAMADrawing drawing;
        drawing.block("FRONT_M").rectangle(0, 0, 10, 20).text(1, 1, 1, "SIZE: M").endBlock();
        drawing.block("FRONT_L").rectangle(0, 0, 11, 21).text(1, 1, 1, c.secondSize).endBlock();
        DocumentPat document;
        document.setGradingNest(GradingNest(7));
        GradingNest before = document.gradingNest();
        QString error;
        EXPECT_EQ(c.imported, importAAMA(drawing.bytes({"SAMPLE SIZE: M"}), document, QString(), &error));
        EXPECT_EQ(c.pieces, document.pieces().size());
        if (c.imported) {
            EXPECT_EQ(c.sizes, document.gradingNest().sizeCount());
        } else {
            EXPECT_TRUE(document.gradingNest() == before) << "the document is as it was";
            EXPECT_EQ(QStringLiteral("Could not import \"drawing.dxf\": Invalid Operation."), error);
        }
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

TEST(AAMABuild, AFileWithoutBoundaryWarnsAndLeavesTheDocument)
{
    setAAMAOptions();
    DocumentPat document;
    AAMADrawing first;
    first.block("FRONT").rectangle(0, 0, 10, 20).endBlock();
    ASSERT_TRUE(importAAMA(first.bytes(), document));
    QByteArray before = DocumentReport::summaryJson(document);

    MessageBoxCloser::instance()->clear();
    AAMADrawing drawing;
    drawing.block("A").line(8, 0, 0, 10, 0).text(1, 0, 0, "PIECE NAME: A").endBlock();
    EXPECT_FALSE(importAAMA(drawing.bytes(), document));
    ASSERT_EQ(1u, MessageBoxCloser::instance()->boxes().size());
    EXPECT_EQ(QStringLiteral("Could not import, because the file contains no valid piece.\n"),
              MessageBoxCloser::instance()->boxes().front().text);
    EXPECT_EQ(before, DocumentReport::summaryJson(document));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST(AAMABuild, BlocksGroupedByPieceNameOnlyWithGradingRuleTable)
{
    // The sizes of two pieces drawn in turn; only "GRADING RULE TABLE" sorts them by piece.
    AAMADrawing drawing;
    for (char const* size : {"S", "M"}) {
        for (char const* piece : {"A", "B"}) {
            double grow = size[0] == 'M' ? 1.0 : 0.0;
            drawing.block(QByteArray(piece) + "_" + size)
                .rectangle(0, 0, 10 + grow, (piece[0] == 'A' ? 20 : 15) + grow)
                .text(1, 1, 1, QByteArray("SIZE: ") + size)
                .text(1, 1, 2, QByteArray("Piece Name: ") + piece)
                .endBlock();
        }
    }
    struct Case
    {
        QByteArray header;
        int pieces;
    };
    // Unsorted, the sizes of both pieces make one group, graded as one piece.
    Case const cases[] = {{"GRADING RULE TABLE: shirt", 2}, {"STYLE NAME: shirt", 1}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.header.toStdString());
        setAAMAOptions();
        MessageBoxCloser::instance()->clear();
        DocumentPat document;
        ASSERT_TRUE(importAAMA(drawing.bytes({c.header, "SAMPLE SIZE: M"}), document));
        EXPECT_EQ(c.pieces, document.pieces().size());
        EXPECT_TRUE(MessageBoxCloser::instance()->boxes().empty());
    }
}

TEST(AAMABuild, RuleFileGradesByRuleNumber)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(writeCoatRules(folder.filePath(QStringLiteral("coat.rul"))));
    setAAMAOptions();
    AAMADrawing drawing;
    drawing.block("FRONT").rectangle(0, 0, 10, 20).text(1, 10, 0, "# 1").text(1, 10, 20, "#2").endBlock();
    // A curve point without a rule of its own, a quarter of the way from (0, 0) (no rule) to
    // (12, 0) (rule 1) along the curve.
    drawing.block("CURVED")
        .polyline(1, {{0, 0}, {3, 4}, {12, 0}, {12, 20}, {0, 20}}, true)
        .point(3, 3, 4)
        .text(1, 12, 0, "# 1")
        .endBlock();
    DocumentPat document;
    ASSERT_TRUE(importAAMA(drawing.bytes({"GRADE RULE TABLE: coat"}), document, folder.filePath(QStringLiteral("coat.dxf"))));
    QJsonObject report = summary(document);
    EXPECT_EQ(QJsonArray({QStringLiteral("36"), QStringLiteral("38"), QStringLiteral("40")}),
              report.value(QStringLiteral("sizes")).toArray());
    EXPECT_EQ(QStringLiteral("38"), report.value(QStringLiteral("baseSize")).toString());
    PiecePatPtr front, curved;
    for (PiecePatPtr const& piece : document.pieces())
        (piece->name() == QLatin1String("FRONT") ? front : curved) = piece;
    ASSERT_TRUE(front && curved);
    std::vector<CDbPointQOR*> ring = front->group()->getFirstGabarit()->points();
    ASSERT_EQ(4u, ring.size());
    EXPECT_EQ(GeoPoint2D(0, 0), ring[0]->delta(t_0_Based(2)));
    EXPECT_EQ(GeoPoint2D(1, 0), ring[1]->delta(t_0_Based(2)));
    EXPECT_EQ(GeoPoint2D(-1, -2), ring[2]->delta(t_0_Based(0)));

    // 5 cm of the 5 + 9.85 cm from (0, 0) to (12, 0).
    double const share = 5.0 / (5.0 + std::sqrt(81.0 + 16.0));
    CDbPointQOR const* inner = nullptr;
    for (CDbPointQOR* point : curved->group()->getFirstGabarit()->points())
        if (point->type() == CDbPointQOR::CurveInnerPoint)
            inner = point;
    ASSERT_TRUE(inner);
    EXPECT_NEAR(share, inner->delta(t_0_Based(2)).x(), 1e-9);
    EXPECT_NEAR(-share, inner->delta(t_0_Based(0)).x(), 1e-9);
    EXPECT_NEAR(0.0, inner->delta(t_0_Based(2)).y(), 1e-9);
}

TEST(AAMABuild, PiecesThatCannotBeGradedComeAsDrawn)
{
    // A: its L size lacks the internal line of the base size. B: no base-size block at all.
    AAMADrawing drawing;
    struct Block
    {
        QByteArray name;
        QByteArray size;
        bool internalLine;
    };
    Block const blocks[] = {{"A_S", "S", false}, {"A_M", "M", true}, {"A_L", "L", false},
                            {"B_S", "S", false}, {"B_L", "L", false}};
    double x = 0.0;
    for (Block const& block : blocks) {
        drawing.block(block.name).rectangle(x, 0, 10, 20).point(4, x + 10, 0).line(5, x, -2, x, -1);
        if (block.internalLine)
            drawing.line(8, x + 2, 5, x + 8, 5);
        drawing.text(1, x + 1, 1, "SIZE: " + block.size).text(1, x + 1, 2, "PIECE NAME: " + block.name).endBlock();
        x += 30.0;
    }
    setAAMAOptions();
    MessageBoxCloser::instance()->clear();
    DocumentPat document;
    ASSERT_TRUE(importAAMA(drawing.bytes({"SAMPLE SIZE: M"}), document));
    ASSERT_EQ(1u, MessageBoxCloser::instance()->boxes().size());
    EXPECT_EQ(QStringLiteral("Some piece could not import grading.\n"), MessageBoxCloser::instance()->boxes().front().text);
    QJsonObject pieces = piecesByName(summary(document));
    ASSERT_EQ(5, pieces.size());
    for (Block const& block : blocks) {
        SCOPED_TRACE(block.name.toStdString());
        QJsonObject piece = pieces.value(QString::fromLatin1(block.name)).toObject();
        EXPECT_EQ(1, piece.value(QStringLiteral("notches")).toInt()) << "each size keeps its notch";
        EXPECT_EQ(block.internalLine ? 1 : 0, piece.value(QStringLiteral("internalLines")).toInt());
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}
