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

// Reads the bytes into the content as the processors do; the error of the extractor or parser.
template <typename Extractor, typename Parser>
QString readInto(PlotFileContent& content, QByteArray bytes, Parser& parser)
{
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QDataStream stream(&device);
    Extractor extractor(stream);
    do
        parser.Exec(extractor.GetNextCommand());
    while (!extractor.atEnd());
    parser.finish();
    return extractor.failed() ? extractor.error() : parser.error();
}

QString readHPGL(PlotFileContent& content, QByteArray const& bytes, double factor = 1.0)
{
    PlotFileParserGGT parser(&content, GenericTraceur, factor);
    return readInto<CmdExtractorGGT>(content, bytes, parser);
}

QString readSTD(PlotFileContent& content, QByteArray const& bytes, double factor = 1.0)
{
    PlotFileParserSTD parser(&content, factor);
    return readInto<CmdExtractorSTD>(content, bytes, parser);
}

std::vector<std::pair<double, double>> positions(Polyline const& path)
{
    std::vector<std::pair<double, double>> result;
    for (Point const& vertex : path.vertices)
        result.push_back(std::make_pair(vertex.x, vertex.y));
    return result;
}

typedef std::vector<std::pair<double, double>> Positions;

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
    // down and up without moving marks a hole; AA (an arc) is skipped; a number past the
    // range of doubles makes its command skipped.
    ASSERT_TRUE(readHPGL(content, "IN;SP1;PU10,10;PD20,10,20,20,10,20,10,10;PU;SP2;PR5,0;PD0,5,5,0;PU;"
                                  "PA40,40;PD;PU;AA0,0,90;PU50,50;LBNOTE\x03PD1" + QByteArray(400, '0') + ",0;PU;",
                         0.5)
                    .isEmpty());
    ASSERT_EQ(1, content.frames.size());
    PlotFileFrame const& frame = *content.frames[0];
    ASSERT_EQ(2u, frame.paths().size());
    EXPECT_EQ((Positions{{5, 5}, {10, 5}, {10, 10}, {5, 10}, {5, 5}}), positions(frame.paths()[0]));
    EXPECT_EQ(1, frame.paths()[0].layer);
    EXPECT_EQ((Positions{{7.5, 5}, {7.5, 7.5}, {10, 7.5}}), positions(frame.paths()[1]));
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
                                 "M 1,1,2\nD 2,2\nT 3,4, A text\nD nan,1\nZ 1\nP 70000\nH 1,1\n",
                        0.1)
                    .isEmpty());
    ASSERT_EQ(1, content.frames.size());
    PlotFileFrame const& frame = *content.frames[0];
    ASSERT_EQ(2u, frame.paths().size());
    Polyline const& outline = frame.paths()[0];
    EXPECT_EQ((Positions{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}), positions(outline));
    std::vector<int> types;
    for (Point const& vertex : outline.vertices)
        types.push_back(vertex.type);
    EXPECT_EQ((std::vector<int>{0, 0, 2, 3, 0}), types);
    EXPECT_EQ(90.0, std::next(outline.vertices.begin(), 3)->notchAngle);
    EXPECT_EQ(1, outline.number);
    Polyline const& numbered = frame.paths()[1];
    EXPECT_EQ(7, numbered.number);
    EXPECT_EQ(Point::CurvePoint, numbered.vertices.front().type);
    ASSERT_EQ(2, frame.punchHoles().size());
    EXPECT_EQ(1, frame.punchHoles()[0]->pieceNumber());
    // P 70000 is out of the range of piece numbers and skipped.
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
