// The plot-file reader: commands as the extractors split them, what the parsers draw, how
// the analysis groups paths into piece records, and the record merge of the back end.
#include <QorImpExp/CmdExtractor.h>
#include <QorImpExp/ImpExpMaths.h>
#include <QorImpExp/PlotAnalyse.h>
#include <QorImpExp/PlotFileContent.h>
#include <QorImpExp/PlotFileParser.h>

#include <QBuffer>
#include <QDataStream>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace QorSystem;
using namespace QorSystem::Import;

namespace {

template <typename Extractor>
std::vector<std::string> commandsOf(QByteArray bytes, Extractor** last = nullptr)
{
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QDataStream stream(&device);
    Extractor extractor(stream);
    std::vector<std::string> commands;
    do
        commands.push_back(extractor.GetNextCommand());
    while (!extractor.atEnd());
    EXPECT_FALSE(extractor.failed()) << extractor.error().toStdString();
    return commands;
}

// What a reading left besides the content: the error, the warnings, whether the file ends early.
struct Outcome
{
    QString error;
    QStringList warnings;
    bool endsEarly = false;
};

// Reads the bytes into the content as the processors do.
template <typename Extractor, typename Parser>
Outcome readInto(PlotFileContent& content, QByteArray bytes, Parser& parser)
{
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QDataStream stream(&device);
    Extractor extractor(stream);
    parser.setSource(&extractor);
    do
        parser.Exec(extractor.GetNextCommand());
    while (!extractor.atEnd() && !parser.failed());
    parser.finish();
    return {extractor.failed() ? extractor.error() : parser.error(), parser.warnings(), extractor.endsEarly()};
}

Outcome readingOfHPGL(PlotFileContent& content, QByteArray const& bytes, double factor = 1.0)
{
    PlotFileParserGGT parser(&content, GenericTraceur, factor);
    return readInto<CmdExtractorGGT>(content, bytes, parser);
}

Outcome readingOfSTD(PlotFileContent& content, QByteArray const& bytes, double factor = 1.0)
{
    PlotFileParserSTD parser(&content, factor);
    return readInto<CmdExtractorSTD>(content, bytes, parser);
}

QString readHPGL(PlotFileContent& content, QByteArray const& bytes, double factor = 1.0)
{
    return readingOfHPGL(content, bytes, factor).error;
}

QString readSTD(PlotFileContent& content, QByteArray const& bytes, double factor = 1.0)
{
    return readingOfSTD(content, bytes, factor).error;
}

std::vector<std::pair<double, double>> positions(Polyline const& path)
{
    std::vector<std::pair<double, double>> result;
    for (Point const& vertex : path.vertices)
        result.push_back(std::make_pair(vertex.x, vertex.y));
    return result;
}

typedef std::vector<std::pair<double, double>> Positions;

// The frame's path at `index` with its vertices.
Polyline drawnPath(PlotFileFrame const& frame, std::size_t index)
{
    Polyline path = frame.paths()[index];
    path.vertices = frame.vertices(index);
    return path;
}

std::vector<double> edges(GeoRectangle const& r)
{
    return {r.minX(), r.maxX(), r.minY(), r.maxY()};
}

Polyline path(Positions const& points, int number = 1)
{
    Polyline line;
    line.number = number;
    for (auto const& xy : points) {
        Point vertex;
        vertex.x = xy.first;
        vertex.y = xy.second;
        line.vertices.push_back(vertex);
        line.bounds.include(GeoPoint2D(xy.first, xy.second));
    }
    return line;
}

Positions square(double x, double y, double side)
{
    return {{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}};
}

} // namespace

TEST(PlotReaderExtractor, HPGLCommandsAndTheEmptyLastOne)
{
    struct Case
    {
        QByteArray bytes;
        std::vector<std::string> commands;
    } const cases[] = {
        {"", {""}},
        {"IN;SP1;PU0,0;PD10 20 30,40;", {"IN", "SP1", "PU0,0", "PD10,20,30,40", ""}},
        // Mnemonics without ";" between them, in lower case, blanks and line ends around.
        {" in\r\nsp2pa1,2pd\n", {"IN", "SP2", "PA1,2", "PD", ""}},
        // A label runs to ETX and keeps its ";" and blanks; escape sequences are skipped.
        {"LBA; b\x03\x1b.(;\x1b%-1BPU", {"LBA; b", "PU", ""}},
        // A label without its terminator ends with the data.
        {"LBOPEN", {"LBOPEN", ""}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        EXPECT_EQ(c.commands, commandsOf<CmdExtractorGGT>(c.bytes));
    }
    EXPECT_EQ((std::vector<std::string>{"P 3", "M 1,2", "T 1,2, two words", ""}),
              commandsOf<CmdExtractorSTD>("P 3\r\n\r\nM 1,2\r  T 1,2, two words\n"));
}

TEST(PlotReaderExtractor, CommandsPastTheirBoundAreRefused)
{
    struct Case
    {
        QByteArray bytes;
        bool hpgl;
    } const cases[] = {
        {"PD" + QByteArray(CmdExtractor::kMaxCommand + 10, '1'), true},
        {"LB" + QByteArray(CmdExtractor::kMaxLabel + 1, 'a') + "\x03", true},
        {"D " + QByteArray(CmdExtractor::kMaxCommand + 10, '1'), false},
    };
    for (Case const& c : cases) {
        PlotFileContent content(c.hpgl ? 1 : 2);
        QString error = c.hpgl ? readHPGL(content, c.bytes) : readSTD(content, c.bytes);
        EXPECT_FALSE(error.isEmpty());
        EXPECT_TRUE(error.contains(QLatin1String("longer than"))) << error.toStdString();
    }
    // A label at its bound is read.
    PlotFileContent content(1);
    EXPECT_TRUE(readHPGL(content, "LB" + QByteArray(CmdExtractor::kMaxLabel, 'a') + "\x03").isEmpty());
    ASSERT_EQ(1, content.frames.size());
    EXPECT_EQ(std::size_t(CmdExtractor::kMaxLabel), content.frames[0]->strings()[0]->text().size());
    // A text line past the label bound is refused by the STD parser.
    PlotFileContent std(2);
    EXPECT_FALSE(readSTD(std, "T 1,2," + QByteArray(CmdExtractor::kMaxLabel + 1, 'a')).isEmpty());
}

TEST(PlotReaderParser, HPGLPathsHolesAndLabels)
{
    PlotFileContent content(1);
    // Pen 1 draws a closed square absolutely, then pen 2 a line relatively; a pen that goes
    // down and up without moving marks a hole.
    ASSERT_TRUE(readHPGL(content, "IN;SP1;PU10,10;PD20,10,20,20,10,20,10,10;PU;SP2;PR5,0;PD0,5,5,0;PU;"
                                  "PA40,40;PD;PU;PU50,50;LBNOTE\x03",
                         0.5)
                    .isEmpty());
    ASSERT_EQ(1, content.frames.size());
    PlotFileFrame const& frame = *content.frames[0];
    ASSERT_EQ(2u, frame.paths().size());
    EXPECT_EQ((Positions{{5, 5}, {10, 5}, {10, 10}, {5, 10}, {5, 5}}), positions(drawnPath(frame, 0)));
    EXPECT_EQ(1, frame.paths()[0].layer);
    EXPECT_EQ((Positions{{7.5, 5}, {7.5, 7.5}, {10, 7.5}}), positions(drawnPath(frame, 1)));
    EXPECT_EQ(2, frame.paths()[1].layer);
    EXPECT_EQ(edges(GeoRectangle(7.5, 10, 5, 7.5)), edges(frame.paths()[1].bounds));
    ASSERT_EQ(1, frame.punchHoles().size());
    EXPECT_EQ(20.0, frame.punchHoles()[0]->position().x);
    EXPECT_EQ(Point::DrillHole, frame.punchHoles()[0]->position().type);
    ASSERT_EQ(1, frame.strings().size());
    EXPECT_EQ("NOTE", frame.strings()[0]->text());
    EXPECT_EQ(25.0, frame.strings()[0]->position().x);
    // Nothing is numbered in HPGL.
    ASSERT_EQ(4u, frame.entries().size());
    for (PlotFileFrame::Entry const& entry : frame.entries())
        EXPECT_EQ(0, entry.value());

    // IN after a drawing starts a new frame; a file that draws nothing has none.
    PlotFileContent twoSheets(1);
    readHPGL(twoSheets, "IN;PU0,0;PD1,0;PU;IN;IN;PU;PD0,1;PU;");
    EXPECT_EQ(2, twoSheets.frames.size());
    PlotFileContent nothing(1);
    readHPGL(nothing, "IN;SP1;PU100,100;XX;");
    EXPECT_TRUE(nothing.frames.isEmpty());
}

TEST(PlotReaderParser, STDPiecesTypesTextsAndHoles)
{
    PlotFileContent content(2);
    ASSERT_TRUE(readSTD(content, "M 0,0\nD 10,0\nD 10,10,2\nD 0,10,3,90\nD 0,0\nH 5,5\nP 7\n"
                                 "M 1,1,2\nD 2,2\nT 3,4, A text\nH 1,1\n",
                        0.1)
                    .isEmpty());
    ASSERT_EQ(1, content.frames.size());
    PlotFileFrame const& frame = *content.frames[0];
    ASSERT_EQ(2u, frame.paths().size());
    Polyline const outline = drawnPath(frame, 0);
    EXPECT_EQ((Positions{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}), positions(outline));
    std::vector<int> types;
    for (Point const& vertex : outline.vertices)
        types.push_back(vertex.type);
    EXPECT_EQ((std::vector<int>{0, 0, 2, 3, 0}), types);
    EXPECT_EQ(90.0, std::next(outline.vertices.begin(), 3)->notchAngle);
    EXPECT_EQ(1, outline.number);
    Polyline const numbered = drawnPath(frame, 1);
    EXPECT_EQ(7, numbered.number);
    EXPECT_EQ(Point::CurvePoint, numbered.vertices.front().type);
    ASSERT_EQ(2, frame.punchHoles().size());
    EXPECT_EQ(1, frame.punchHoles()[0]->pieceNumber());
    EXPECT_EQ(7, frame.punchHoles()[1]->pieceNumber());
    ASSERT_EQ(1, frame.strings().size());
    EXPECT_EQ(" A text", frame.strings()[0]->text());
    EXPECT_DOUBLE_EQ(0.3, frame.strings()[0]->position().x);
    EXPECT_EQ(7, frame.strings()[0]->pieceNumber());
    std::vector<int> entries;
    for (PlotFileFrame::Entry const& entry : frame.entries())
        entries.push_back(entry.value());
    EXPECT_EQ((std::vector<int>{0, 0, 1, 1, 1}), entries);
}

TEST(PlotReaderParser, NumbersOutOfBoundAreRefusedWithTheirPlace)
{
    // The bound is 10000 cm once scaled; the place is the command's first byte, or its line.
    // (In HPGL "nan" and "inf" are letters, mnemonics of their own.)
    struct Case
    {
        QByteArray bytes;
        bool hpgl;
        double factor;
        char const* said;
    } const cases[] = {
        {"PU0,0;PD1" + QByteArray(400, '0') + ",0;", true, 1.0, "byte 7"},
        {"PU0,0;PD4000001,0;", true, 0.0025, "byte 7"},
        {"IN;PU0,0;PR6000000,0;PR-2000000,0;", true, 0.0025, "byte 10"},
        {"IN;PU0,0;CI4000001;", true, 0.0025, "byte 10"},
        {"IN;PU0,0;IP0,0,4000,4000;SC0,1,0,1;PD10001,0;", true, 0.0025, "byte 36"},
        {"M 0,0\r\nD 1,inf\n", false, 1.0, "line 2"},
        {"M 0,0\n\nD 100001,0\n", false, 0.1, "line 3"},
        {"H 0,-1e5\n", false, 1.0, "line 1"},
        {"P 70000\n", false, 1.0, "line 1"},
        {"P -1\n", false, 1.0, "line 1"},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.bytes.left(60).toStdString());
        PlotFileContent content(c.hpgl ? 1 : 2);
        QString const error = c.hpgl ? readHPGL(content, c.bytes, c.factor) : readSTD(content, c.bytes, c.factor);
        EXPECT_TRUE(error.contains(QLatin1String(c.said))) << error.toStdString();
    }
    // At the bound a position is read.
    PlotFileContent content(1);
    EXPECT_TRUE(readHPGL(content, "PU0,0;PD4000000,0;", 0.0025).isEmpty());
}

TEST(PlotReaderParser, WhatIsLeftOutIsWarnedOf)
{
    struct Case
    {
        QByteArray bytes;
        bool hpgl;
        char const* warning; // in the last warning; null for none
        bool endsEarly;
    } const cases[] = {
        {"IN;XX;YY1,2;XX;PU0,0;PD1,0;PU;", true, "skipped: XX, YY.", false},
        {"IN;PU0,0;PD1#,2;PU;", true, "PD at byte 10", false},
        {"IN;PU0,0;PD10,0,10,10", true, nullptr, true},
        {"IN;PU0,0;LBcut", true, nullptr, true},
        {"IN;PU0,0;LT2;PW0.3;PD1,0;PU;SP0;", true, nullptr, false},
        {"IN;PU0,0;PE<\xbf""\xbf""_", true, nullptr, true},
        {"M 0,0\nZ 1\nQ\nD 1,0\n", false, "2 line(s) of no known command not read, the first at line 2.", false},
        {"M 0,0\nD 1\n", false, "line 2 is not read", false},
        {"M 0,0\nD 1,0\nD 1,", false, "line 3 is not read", true},
        {"M 0,0\nD 1,0", false, nullptr, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        PlotFileContent content(c.hpgl ? 1 : 2);
        Outcome const read = c.hpgl ? readingOfHPGL(content, c.bytes) : readingOfSTD(content, c.bytes);
        EXPECT_TRUE(read.error.isEmpty()) << read.error.toStdString();
        if (c.warning) {
            ASSERT_FALSE(read.warnings.isEmpty());
            EXPECT_TRUE(read.warnings.last().contains(QLatin1String(c.warning))) << read.warnings.last().toStdString();
        } else {
            EXPECT_TRUE(read.warnings.isEmpty()) << read.warnings.join(QLatin1Char('|')).toStdString();
        }
        EXPECT_EQ(c.endsEarly, read.endsEarly);
    }
}

TEST(PlotReaderParser, HPGLLabelTerminatorsAndShapes)
{
    // DT sets the terminator; a label ends at its line end when no terminator comes first.
    PlotFileContent labels(1);
    // Mode 0 keeps the terminator, printed, in the label.
    ASSERT_TRUE(readHPGL(labels, "IN;PU0,0;DT$;LBAB$PU10,0;LBCD$DT;LBEF\x03PU20,0;LBGH\r\nPU30,0;LBIJ\x03"
                                 "DT#,0;LBKL#DT#,1;LBMN#")
                    .isEmpty());
    ASSERT_EQ(1, labels.frames.size());
    std::vector<std::string> texts;
    for (PlotString const* string : labels.frames[0]->strings())
        texts.push_back(string->text() + "@" + std::to_string(int(string->position().x)));
    EXPECT_EQ((std::vector<std::string>{"AB@0", "CD@10", "EF@10", "GH@20", "IJ@30", "KL#@30", "MN@30"}), texts);

    // IP and SC map user units onto plotter units: 0..100 user units onto 0..4000, so user 1 is 40.
    struct Case
    {
        QByteArray bytes;
        Positions first; // the first path drawn
    } const cases[] = {
        {"IP0,0,4000,4000;SC0,100,0,100;PU10,10;PD20,10;", {{400, 400}, {800, 400}}},
        // Isotropic: 0..100 by 0..50 into 4000 by 4000, centred: 40 a unit, y from 1000.
        {"IP0,0,4000,4000;SC0,100,0,50,1;PU0,0;PD100,50;", {{0, 1000}, {4000, 3000}}},
        // Isotropic at the left and bottom.
        {"IP0,0,4000,4000;SC0,100,0,50,1,0,0;PU0,0;PD100,50;", {{0, 0}, {4000, 2000}}},
        // Point factor: 10 plotter units a user unit from P1 = (1000, 2000).
        {"IP1000,2000,5000,6000;SC0,10,0,20,2;PU1,1;PD2,1;", {{1010, 2020}, {1020, 2020}}},
        // IP with P1 only moves P2 along; scaling follows it.
        {"IP0,0,4000,4000;SC0,100,0,100;IP400,400;PU0,0;PD100,0;", {{400, 400}, {4400, 400}}},
        // Relative moves in user units.
        {"IP0,0,4000,4000;SC0,100,0,100;PU10,10;PR;PD10,0;", {{400, 400}, {800, 400}}},
        // SC alone turns the scaling off.
        {"IP0,0,4000,4000;SC0,100,0,100;SC;PU10,10;PD20,10;", {{10, 10}, {20, 10}}},
        // Rectangles from the pen, and back where the pen was.
        {"PU10,10;EA30,20;PD40,10;", {{10, 10}, {30, 10}, {30, 20}, {10, 20}, {10, 10}}},
        {"PU10,10;ER20,10;", {{10, 10}, {30, 10}, {30, 20}, {10, 20}, {10, 10}}},
        {"PU10,10;RR20,10;", {{10, 10}, {30, 10}, {30, 20}, {10, 20}, {10, 10}}},
        // A wedge of 90 degrees by chords of 45.
        {"PU0,0;EW10,0,90,45;", {{0, 0}, {10, 0}, {7.0710678118654755, 7.0710678118654746}, {0, 10}, {0, 0}}},
        // Arcs from the pen, the pen as it was (down): chords of 45 degrees.
        {"PU10,0;PD;AA0,0,90,45;", {{10, 0}, {7.0710678118654755, 7.0710678118654746}, {0, 10}}},
        {"PU10,0;PD;AR-10,0,-90,45;", {{10, 0}, {7.0710678118654755, -7.0710678118654746}, {0, -10}}},
        // A circle of 4 chords from angle 0, wherever the pen was.
        {"PU0,0;CI10,90;", {{10, 0}, {0, 10}, {-10, 0}, {0, -10}, {10, 0}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.bytes.toStdString());
        PlotFileContent content(1);
        Outcome const read = readingOfHPGL(content, c.bytes + "PU;");
        ASSERT_TRUE(read.error.isEmpty()) << read.error.toStdString();
        EXPECT_TRUE(read.warnings.isEmpty()) << read.warnings.join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(1, content.frames.size());
        ASSERT_FALSE(content.frames[0]->paths().empty());
        Positions const got = positions(drawnPath(*content.frames[0], 0));
        ASSERT_EQ(c.first.size(), got.size());
        for (std::size_t i = 0; i < got.size(); ++i) {
            EXPECT_NEAR(c.first[i].first, got[i].first, 1e-9) << i;
            EXPECT_NEAR(c.first[i].second, got[i].second, 1e-9) << i;
        }
    }
    // After EA the pen is back at its start and draws on from there.
    PlotFileContent after(1);
    readHPGL(after, "PU10,10;PD;EA30,20;PD40,10;PU;");
    ASSERT_EQ(2u, after.frames[0]->paths().size());
    EXPECT_EQ((Positions{{10, 10}, {40, 10}}), positions(drawnPath(*after.frames[0], 1)));
    EXPECT_TRUE(after.frames[0]->punchHoles().isEmpty());
}

TEST(PlotReaderAnalyse, OutlinesTakeWhatTheirRectangleHolds)
{
    PlotFileContent content(1);
    PlotFileFrame* frame = content.currentFrame();
    frame->addPath(path({{1, 1}, {3, 1}}), false);     // inside the big square
    frame->addPath(path(square(0, 0, 10)), false);     // outline
    frame->addPath(path(square(2, 2, 2)), false);      // inside: an internal line
    frame->addPath(path(square(20, 0, 5)), false);     // second outline
    frame->addPath(path({{30, 0}, {40, 0}}), false);   // loose: a record of its own
    frame->addPath(path(square(20, 0, 5)), false);     // a repetition: inside the second
    frame->addPath(path({{21, 0}, {22, 0}}), false);   // on the second's edge
    PlotAnalyse analyse(&content, PlotAnalyse::PlotFileSource);
    std::vector<DxfPieces> records = analyse.PlaceContent();
    ASSERT_EQ(3u, records.size());
    EXPECT_EQ(edges(GeoRectangle(0, 10, 0, 10)), edges(firstBoundaryBounds(records[0])));
    EXPECT_EQ(2u, records[0].internalLines.size());
    EXPECT_EQ(edges(GeoRectangle(20, 25, 0, 5)), edges(firstBoundaryBounds(records[1])));
    EXPECT_EQ(2u, records[1].internalLines.size());
    EXPECT_EQ(edges(GeoRectangle(30, 40, 0, 0)), edges(firstBoundaryBounds(records[2])));
    EXPECT_TRUE(records[2].internalLines.empty());

    // Strings and holes go to the smallest outline holding them; others are left.
    std::vector<DxfPieces> nested;
    nested.push_back(DxfPieces());
    nested.back().boundary[0] = path(square(0, 0, 10));
    nested.push_back(DxfPieces());
    nested.back().boundary[0] = path(square(1, 1, 3));
    Point at;
    at.x = 4;
    at.y = 4;
    Point away;
    away.x = 50;
    PlotString inner("in", at, 1);
    PlotString outside("out", away, 1);
    PlotPunchHole hole(at, 1);
    addStringToPiece(nested, QListEx<PlotString*>() << &inner << &outside, nullptr);
    addpunchHoleToPiece(nested, QListEx<PlotPunchHole*>() << &hole);
    EXPECT_TRUE(nested[0].texts.isEmpty());
    ASSERT_EQ(1, nested[1].texts.size());
    EXPECT_EQ(QStringLiteral("in"), nested[1].texts[0].text);
    EXPECT_EQ(4.0, nested[1].texts[0].x);
    EXPECT_EQ(1u, nested[1].internalPoints.size());
}

// The frame keeps the vertices packed; records made packed get every vertex back, field
// by field, when a record is unpacked, and know their rectangles while packed.
TEST(PlotReaderAnalyse, PackedPathsComeBackWholeRecordByRecord)
{
    PlotFileContent content(1);
    PlotFileFrame* frame = content.currentFrame();
    Polyline outline = path(square(0, 0, 10));
    std::next(outline.vertices.begin(), 1)->type = Point::CurvePoint;
    Point& notch = *std::next(outline.vertices.begin(), 2);
    notch.type = Point::Notch;
    notch.notchAngle = 45.0;
    notch.attr1 = 0.5;
    outline.bounds = GeoRectangle();                   // the frame works them out
    frame->addPath(outline, false);
    frame->addPath(path({{1, 1}, {3, 1}}), false);     // inside: an internal line
    frame->addPath(path({{30, 0}, {40, 0}}), false);   // loose, with a flat rectangle
    frame->addPath(path({{50, 0}, {60, 0}}), false);   // two vertices: never closed
    ASSERT_EQ(4u, frame->paths().size());
    for (Polyline const& drawn : frame->paths())
        EXPECT_TRUE(drawn.vertices.empty());
    EXPECT_EQ((std::vector<bool>{true, false, false, false}),
              (std::vector<bool>{frame->isClosed(0), frame->isClosed(1), frame->isClosed(2), frame->isClosed(3)}));
    EXPECT_EQ(edges(GeoRectangle(0, 10, 0, 10)), edges(frame->paths()[0].bounds));
    EXPECT_EQ(square(0, 0, 10), positions(drawnPath(*frame, 0)));

    std::vector<PackedRecordLines> packed;
    std::vector<DxfPieces> records = PlotAnalyse(&content, PlotAnalyse::PlotFileSource).PlaceContent(&packed);
    ASSERT_EQ(3u, records.size());
    ASSERT_EQ(records.size(), packed.size());
    EXPECT_TRUE(records[0].boundary.begin()->second.vertices.empty());
    EXPECT_EQ(edges(GeoRectangle(0, 10, 0, 10)), edges(firstBoundaryBounds(records[0])));
    EXPECT_EQ(edges(GeoRectangle(30, 40, 0, 0)), edges(firstBoundaryBounds(records[1])));
    EXPECT_EQ(edges(GeoRectangle(50, 60, 0, 0)), edges(firstBoundaryBounds(records[2])));

    packed[0].unpackInto(records[0]);
    EXPECT_TRUE(packed[0].boundary.empty() && packed[0].internalLines.empty());
    Polyline const& ring = records[0].boundary.begin()->second;
    EXPECT_EQ(square(0, 0, 10), positions(ring));
    std::vector<int> types;
    for (Point const& vertex : ring.vertices)
        types.push_back(vertex.type);
    EXPECT_EQ((std::vector<int>{0, 2, 3, 0, 0}), types);
    EXPECT_EQ(45.0, std::next(ring.vertices.begin(), 2)->notchAngle);
    EXPECT_EQ(0.5, std::next(ring.vertices.begin(), 2)->attr1);
    ASSERT_EQ(1u, records[0].internalLines.size());
    EXPECT_EQ((Positions{{1, 1}, {3, 1}}), positions(records[0].internalLines.begin()->second));
    EXPECT_TRUE(records[1].boundary.begin()->second.vertices.empty());
    packed[1].unpackInto(records[1]);
    EXPECT_EQ((Positions{{30, 0}, {40, 0}}), positions(records[1].boundary.begin()->second));

    // A record packed again gives back what it held.
    PackedRecordLines again = PackedRecordLines::of(records[0]);
    EXPECT_TRUE(records[0].boundary.begin()->second.vertices.empty());
    again.unpackInto(records[0]);
    EXPECT_EQ(square(0, 0, 10), positions(records[0].boundary.begin()->second));
}

TEST(PlotReaderAnalyse, CutFilesGroupEveryPieceNumberApart)
{
    PlotFileContent content(3);
    PlotFileFrame* frame = content.currentFrame();
    frame->addPath(path(square(0, 0, 10), 2), true);
    frame->addPath(path({{1, 1}, {3, 1}}, 3), true); // inside, but of piece 3
    frame->addPath(path({{1, 2}, {3, 2}}, 2), true);
    std::vector<DxfPieces> records = PlotAnalyse(&content, PlotAnalyse::CutFileSource).PlaceContent();
    ASSERT_EQ(2u, records.size());
    EXPECT_EQ(1u, records[0].internalLines.size());
    EXPECT_EQ(2, records[0].boundary.begin()->second.number);
    EXPECT_EQ(3, records[1].boundary.begin()->second.number);
    EXPECT_TRUE(PlotAnalyse(nullptr, 1).PlaceContent().empty());
}

namespace {
struct PlotMaths : ImpExpMaths
{
    PlotMaths() : ImpExpMaths(ImpExpPlot) {}
};
} // namespace

TEST(PlotRecordMerge, TargetKeepsItsOutlineAndTakesTheRest)
{
    PlotMaths maths;
    DxfPieces big;
    big.boundary[0] = path(square(0, 0, 10), 4);
    big.internalLines[5] = path({{1, 1}, {2, 1}}, 4);
    DxfPieces small;
    small.boundary[0] = path(square(1, 1, 2), 4);
    small.internalLines[0] = path({{3, 3}, {4, 3}}, 4);
    QorText text;
    text.x = text.y = 3;
    small.texts.append(text);
    Point hole;
    hole.x = hole.y = 2;
    small.internalPoints.push_back(hole);
    EXPECT_EQ(0, maths.compareArea(big, small));
    EXPECT_EQ(1, maths.compareArea(small, big));
    EXPECT_EQ(0, maths.compareArea(big, big));
    EXPECT_EQ(edges(GeoRectangle(1, 4, 1, 3)), edges(maths.compareArea(small)));
    EXPECT_TRUE(maths.compareArea(DxfPieces()).isNull());

    DxfPieces merged = big;
    maths.copyDxfPiece(small, merged);
    ASSERT_EQ(1u, merged.boundary.size());
    EXPECT_EQ(edges(GeoRectangle(0, 10, 0, 10)), edges(firstBoundaryBounds(merged)));
    // Its own line, then the source's boundary, then the source's line, after its last key.
    ASSERT_EQ(3u, merged.internalLines.size());
    EXPECT_EQ((std::vector<int>{5, 6, 7}),
              (std::vector<int>{merged.internalLines.begin()->first, std::next(merged.internalLines.begin())->first,
                                merged.internalLines.rbegin()->first}));
    EXPECT_EQ(5u, std::next(merged.internalLines.begin())->second.vertices.size());
    EXPECT_EQ(4, merged.internalLines.rbegin()->second.number);
    EXPECT_EQ(1, merged.texts.size());
    EXPECT_EQ(1u, merged.internalPoints.size());

    // A target without a boundary takes the source's.
    DxfPieces lines;
    lines.internalLines[0] = path({{1, 1}, {2, 1}});
    maths.copyDxfPiece(big, lines);
    EXPECT_EQ(edges(GeoRectangle(0, 10, 0, 10)), edges(firstBoundaryBounds(lines)));
    EXPECT_EQ(2u, lines.internalLines.size());
}
