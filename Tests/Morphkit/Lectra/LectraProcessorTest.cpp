/*
 * Checks how Lectra piece and variant files turn into converter records and then into document
 * pieces. Most tests describe a piece as a list of P entries, which file() turns into a fixture;
 * Models writes it to a temporary folder and loads it back. The loaded models then go to
 * Lectra::sizeSetOf for the common size set, or through generated() to Lectra::generatePiece for
 * the records. Tests that need a size set of a given length and base build it with nestOf()
 * instead. The last two tests start from a file path, through LectraProcessor and G_ConvertDoc,
 * and look at the document and the hint lines.
 */
#include "FileConverter.h"
#include "LectraProcessor.h"
#include "VetFixture.h"

#include <QorCore/AssertionError.h>
#include <QorCore/Logger.h>
#include <Shapebase/DocumentPat.h>
#include <TestSupport/DocumentBuilders.h>

#include <QTemporaryDir>

#include <boost/exception/get_error_info.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

using namespace QorSystem;
using Converter::ConverterPieces;
using IbaFixture::Pairs;

namespace {

// Models loaded from IBA fixtures, released at the end.
class Models
{
public:
    ~Models()
    {
        // The destructor body runs before the members are destroyed, so the list and the temporary
        // folder both still exist while the models are released.
        for (iba_file_data* m : list)
            IBADataReleaseFile(m);
    }
    // Writes the fixture to disk and loads it from there, so each test goes through the real
    // reader. The loader also appends the model to the list, which is how the tests reach it as
    // list[0], list[1] and so on. Pieces loaded into one Models share a folder and therefore need
    // names of their own.
    iba_file_data* load(IbaFixture::File const& f, QString const& name = QStringLiteral("P.iba"))
    {
        void* handle = nullptr;
        QString const path = VetFixture::save(dir.path(), name, IbaFixture::write(f));
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and cannot
        // stand in a function that returns one.
        EXPECT_EQ(IbaLoaded, IBADataLoadFile(path, &handle, 1.0, 0.025, list));
        return static_cast<iba_file_data*>(handle);
    }
    QTemporaryDir dir;
    std::vector<iba_file_data*> list;
};

// Describes a size range with the same step throughout: sizes(34, 40, 44, 48, 2) stands for 34, 36
// and so on to 48 with base 40. When the break equals the last size, as in sizes(1, 3, 5, 5, 1),
// the range ends there.
IbaFixture::SizeBlock sizes(int first, int base, int brk, int last, int step)
{
    IbaFixture::SizeBlock s;
    s.first = first, s.base = base, s.brk = brk, s.last = last;
    s.stepBelow = s.stepAbove = step;
    s.stepBreak = brk == last ? 0 : step; // a step past an equal break would add one size

    return s;
}

// A point record together with its coordinates. The tests fill it by position, so the order of the
// members matters: {8, {{0, 1000}}, 0, 84} is kind 8, one coordinate pair, attribute 0 and line
// type 84.
struct P
{
    int kind;
    std::vector<std::pair<int, int>> coords;
    int attribute = 0;
    int lineType = 1;
    int mode = 1;
    Pairs deltas = {};
};

// Spreads each P over two parallel lists: the record at index i of points owns the coordinates at
// index i of coordinates, so both must grow together. The default block holds the single size 34,
// which suits pieces without grading.
IbaFixture::File file(std::vector<P> const& points, IbaFixture::SizeBlock const& block = sizes(34, 34, 34, 34, 0))
{
    IbaFixture::File f;
    f.sizes = block;
    for (P const& p : points) {
        IbaFixture::Point record;
        record.kind = p.kind;
        record.mode = p.mode;
        record.deltas = p.deltas;
        record.attribute = p.attribute;
        record.lineType = p.lineType;
        f.points.push_back(record);
        f.coordinates.push_back(p.coords);
    }
    return f;
}

// An outline of three corners, from (0, 0) by 10 cm steps.
std::vector<P> outline()
{
    // Coordinates are in hundredths of the unit the records use, so 1000 comes out as 10.0. In
    // these tests a line of corners starts with kind 7, goes on with kind 1 and ends with kind 3.
    return {{7, {{0, 0}}}, {1, {{1000, 0}}}, {3, {{1000, 1000}}}};
}

QStringList infoOf(ConverterPieces const& record)
{
    QStringList texts;
    for (QorText const& info : record.pieceInfo)
        texts << info.text;
    return texts;
}

// Uses generatePiece, which leaves the points in the loaded models; takePieces, tested further
// down, frees them. The empty default set is enough for pieces without deltas.
std::vector<ConverterPieces> generated(Models& models, GradingNest const& nest = GradingNest())
{
    return Lectra::generatePiece(nest, models.list);
}

TEST(LectraSizes, EnumeratesTheHeadersRangesAndCategorisesAroundTheBase)
{
    Models models;
    models.load(file(outline(), sizes(34, 40, 44, 48, 2)));
    GradingNest const nest = Lectra::sizeSetOf(models.list);
    ASSERT_EQ(8, nest.sizeCount());
    // Positions count from 0: of 34, 36, 38, 40 the base 40 is at 3. With eight sizes the integer
    // limits are 3 / 2 = 1 and (8 + 3) / 2 = 5, so only position 0 is X-Small, and positions 6 and
    // 7 are X-Large.
    EXPECT_EQ(3u, models.list[0]->base_size_position);
    EXPECT_EQ(40, nest.mediumSize());
    QStringList const expected = {"34 X-Small", "36 Small", "38 Small",  "40 Medium",
                                  "42 Large",   "44 Large", "46 X-Large", "48 X-Large"};
    QStringList got;
    for (GradingSize const& size : nest.sizeList()) {
        got << QStringLiteral("%1 %2").arg(size.name(), size.sizeBreak.toString());
        EXPECT_EQ(size.sizeBreak.color(), size.color);
    }
    EXPECT_EQ(expected, got);

    // Base position 4 of nine sizes: X-Small below 4 / 2, X-Large above (9 + 4) / 2.
    Models nine;
    nine.load(file(outline(), sizes(32, 40, 44, 48, 2)));
    GradingNest const wider = Lectra::sizeSetOf(nine.list);
    QStringList const categories = {"32 X-Small", "34 X-Small", "36 Small", "38 Small",  "40 Medium",
                                    "42 Large",   "44 Large",   "46 X-Large", "48 X-Large"};
    got.clear();
    for (GradingSize const& size : wider.sizeList())
        got << QStringLiteral("%1 %2").arg(size.name(), size.sizeBreak.toString());
    EXPECT_EQ(categories, got);
}

TEST(LectraSizes, NamesStepsAndTheChosenPiece)
{
    Models models;
    // Steps 0: the first size alone, the base not among them.
    models.load(file(outline(), sizes(34, 40, 44, 48, 0)), QStringLiteral("A.iba"));
    Lectra::PieceSizes one = Lectra::pieceSizes(models.list[0]);
    EXPECT_EQ(std::vector<SizeNumber>{34}, one.numbers);
    EXPECT_EQ(0, one.basePosition);

    // Names from the table from the entry of the first size on.
    IbaFixture::File named = file(outline(), sizes(2, 3, 4, 4, 1));
    // The expected names begin at T2 because the first size, 2, is the index into this table. The
    // leading space in each entry must not reach the result.
    for (int i = 0; i < 20; ++i)
        named.sizeNames.push_back(" T" + std::to_string(i));
    models.load(named, QStringLiteral("B.iba"));
    Lectra::PieceSizes table = Lectra::pieceSizes(models.list[1]);
    EXPECT_EQ((QStringList{"T2", "T3", "T4"}), table.names);

    // Pieces of 5, 7 and 7 sizes: the second gives the set.
    models.list.clear();
    // With break equal to last, these ranges give 1 to 5, 10 to 16 and 20 to 26. The two longest
    // tie at seven sizes and the earlier one wins, hence first size 10 and medium size 13.
    models.load(file(outline(), sizes(1, 3, 5, 5, 1)), QStringLiteral("C.iba"));
    models.load(file(outline(), sizes(10, 13, 16, 16, 1)), QStringLiteral("D.iba"));
    models.load(file(outline(), sizes(20, 23, 26, 26, 1)), QStringLiteral("E.iba"));
    GradingNest const nest = Lectra::sizeSetOf(models.list);
    EXPECT_EQ(7, nest.sizeCount());
    EXPECT_EQ(10, nest.sizeList().first().number);
    EXPECT_EQ(13, nest.mediumSize());
    // The piece that did not give the set still has a base position in its own list: 3 is the
    // third of 1 to 5, so position 2.
    EXPECT_EQ(2u, models.list[0]->base_size_position);
}

// The two numbers of a quantity count separately and go to separate records. A first number above
// zero gives "n,0"; a second above zero gives "1,m", where the leading 1 is fixed. So 2,1 becomes
// 2,0 and 1,1, while 0,3 leaves only 1,3. The keyword matches in either case and keeps its
// spelling, a missing second number reads as 0, and other texts pass unsplit.
TEST(LectraGeneration, SplitsQuantityPairsIntoTwoRecords)
{
    struct Case
    {
        char const* quantity;
        QStringList records;
    } const cases[] = {
        {"Quantity:2,1", {"Quantity:2,0", "Quantity:1,1"}},
        {"Quantity:0,3", {"Quantity:1,3"}},
        {"Quantity:1,0", {"Quantity:1,0"}},
        {"QUANTITY:3,2", {"QUANTITY:3,0", "QUANTITY:1,2"}},
        {"Fabric:2,1", {"Fabric:2,1"}},
        {"Quantity:2,0", {"Quantity:2,0"}},
        {"Quantity:1", {"Quantity:1,0"}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.quantity);
        ConverterPieces record;
        QorText info;
        info.text = QString::fromLatin1(c.quantity);
        record.pieceInfo << info;
        std::vector<ConverterPieces> out;
        Lectra::splitPiece(out, record);
        QStringList got;
        for (ConverterPieces const& r : out)
            got << infoOf(r);
        EXPECT_EQ(c.records, got);
    }
}

// Without a variant there is no quantity or fabric to take over, so the quantity becomes 1,0 and
// no fabric entry appears. The piece name is the file name without its suffix, whatever the
// suffix's case.
TEST(LectraGeneration, ALoneIbaIsOnceWithoutFabric)
{
    Models models;
    IbaFixture::File f = file(outline());
    f.text = "Yoke";
    models.load(f, QStringLiteral("yoke.IBA"));
    std::vector<ConverterPieces> records = generated(models);
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ((QStringList{"Piece Name:yoke", "Description:Yoke", "Quantity:1,0"}), infoOf(records[0]));
    EXPECT_EQ("yoke", records[0].pieceName);
}

TEST(LectraGeneration, NotchAnglesUseTheTruncatedPi)
{
    Models models;
    std::vector<P> points = outline();
    // A kind 6 record gives the notch position in its first pair and a point on the notch's
    // direction in its second. From (1000, 500) to (1100, 600) is 45 degrees, and from (1200, 500)
    // down to (1200, 400) is -90. The second pair adds no vertex, so three corners and two notches
    // make five.
    points.insert(points.begin() + 1, P{6, {{1000, 500}, {1100, 600}}});
    points.insert(points.begin() + 2, P{6, {{1200, 500}, {1200, 400}}, 23});
    models.load(file(points));
    std::vector<ConverterPieces> records = generated(models);
    ASSERT_EQ(1u, records.size());
    std::vector<Point> vertices(records[0].outline.at(0).vertices.begin(), records[0].outline.at(0).vertices.end());
    ASSERT_EQ(5u, vertices.size());
    // The conversion to degrees divides by 3.14159265, which makes 45 degrees about 5e-8 too
    // large. The 1e-12 tolerance together with the strict comparisons below fails if a more exact
    // pi is put in its place.
    double const scale = 3.14159265358979323846 / 3.14159265;
    EXPECT_EQ(Point::Notch, vertices[1].type);
    EXPECT_DOUBLE_EQ(10.0, vertices[1].x);
    EXPECT_DOUBLE_EQ(5.0, vertices[1].y);
    EXPECT_NEAR(45.0 * scale, vertices[1].notchAngle, 1e-12);
    EXPECT_GT(vertices[1].notchAngle, 45.0 + 1e-8);
    EXPECT_FALSE(vertices[1].attrFlag);
    EXPECT_NEAR(-90.0 * scale, vertices[2].notchAngle, 1e-12);
    EXPECT_LT(vertices[2].notchAngle, -90.0 - 1e-8);
    EXPECT_TRUE(vertices[2].attrFlag);
    EXPECT_EQ(1.0, vertices[2].attr3);
    EXPECT_EQ(Point::PlainPoint, vertices[0].type);
    // A point that is not a notch holds 720, which no real direction reaches; punch holes hold it
    // too.
    EXPECT_EQ(720.0, vertices[0].notchAngle);
}

TEST(LectraGeneration, SortsLinesIntoOutlineInternalMirrorGrainAndHoles)
{
    Models models;
    std::vector<P> points = {
        {7, {{0, 0}}}, {1, {{0, 0}}}, {1, {{0, 0}}}, {1, {{2000, 0}}}, {3, {{2000, 1000}}}, // three equal points
        {8, {{0, 1000}}, 0, 0}, {8, {{0, 0}}, 0, 0},                                         // mirror line
        {7, {{500, 500}}, 0, 5}, {3, {{800, 500}}, 0, 5},                                    // internal line
        {9, {{300, 300}}, 35}, {9, {{400, 300}}, 37}, {9, {{400, 400}}, 12},                 // holes and a point
        {7, {{100, 100}}, 0, 81}, {3, {{200, 200}}, 0, 81},                                  // grain line
    };
    models.load(file(points));
    std::vector<ConverterPieces> records = generated(models);
    ASSERT_EQ(1u, records.size());
    ConverterPieces const& r = records[0];
    ASSERT_EQ(1u, r.outline.count(0));
    // The three equal points at the origin merge into one, which leaves three of the five
    // vertices.
    EXPECT_EQ(3u, r.outline.at(0).vertices.size());
    EXPECT_EQ(0, r.outline.at(0).number);
    EXPECT_EQ(1, r.mirrorLine.number);
    EXPECT_DOUBLE_EQ(0.0, r.mirrorLine.start.y);
    EXPECT_DOUBLE_EQ(10.0, r.mirrorLine.end.y);
    ASSERT_EQ(1u, r.internalLines.size());
    EXPECT_EQ(2, r.internalLines.begin()->first);
    // Attributes 35 and 37 make a kind 9 point a punch hole; the one with attribute 12 is left
    // out.
    EXPECT_EQ(2u, r.punchHoles.size());
    EXPECT_DOUBLE_EQ(3.0, r.punchHoles.front().x);
    EXPECT_EQ(720.0, r.punchHoles.front().notchAngle);
    // The grain line is not kept as a line but as the record's rotation: from (100, 100) to (200,
    // 200) gives atan2(1, 1), in radians.
    EXPECT_NEAR(std::atan2(1.0, 1.0), r.rotation, 1e-12);
}

// Kind 8 alone would make this a mirror line, but one point of line type 84 is enough to turn it
// into the grain line, even when the line's first point has type 0. The mirror line number then
// stays -1, which stands for none.
TEST(LectraGeneration, AKindEightLineWithAGrainPointIsTheGrainLine)
{
    Models models;
    std::vector<P> points = outline();
    points.push_back({8, {{0, 0}}, 0, 0});
    points.push_back({8, {{0, 1000}}, 0, 84});
    models.load(file(points));
    std::vector<ConverterPieces> records = generated(models);
    ASSERT_EQ(1u, records.size());
    EXPECT_EQ(-1, records[0].mirrorLine.number);
    EXPECT_NEAR(std::atan2(1.0, 0.0), records[0].rotation, 1e-12);
}

// A record needs a real line. Punch holes alone do not count, nor does a line whose two points
// coincide.
TEST(LectraGeneration, APieceOfSinglePointsOnlyGivesNoRecord)
{
    Models models;
    models.load(file({{9, {{300, 300}}, 35}, {9, {{400, 300}}, 37}}));
    models.load(file({{8, {{0, 0}}}, {8, {{0, 0}}}}), QStringLiteral("Q.iba")); // two points in one place
    EXPECT_TRUE(generated(models).empty());
}

// A one-line piece over sizes 1 to `count` whose first point has `deltas` deltas in mode 5.
IbaFixture::File gradedPiece(int count, int base)
{
    std::vector<P> points = outline();
    points[0].mode = 5;
    // One delta for each size except the base, so a piece of 5 sizes gets 4: 100, 200, 300 and
    // 400, which come out as offsets of 1 to 4. The base itself has no entry in the file.
    for (int i = 1; i < count; ++i)
        points[0].deltas.emplace_back(100 * i, 0);
    return file(points, sizes(1, base, count, count, 1));
}

GradingNest nestOf(int count, int base)
{
    GradingNest nest(0);
    // The medium size break marks the base of the set; the other sizes only need to be something
    // else.
    for (int i = 1; i <= count; ++i)
        nest.insertSize(GradingSize(i, i == base ? SizeBreak::medium : SizeBreak::small, QString()), false);
    return nest;
}

// The piece's base is lined up with the set's base, and sizes the piece lacks get zero offsets.
// With base position 1 against 3, two zeros go in front of 1, 0, 2, 3, 4, where the 0 between 1
// and 2 is the base. With equal positions nothing is missing in front, so both zeros go behind.
TEST(LectraGeneration, PadsShortGradingOnTheSideOfTheMissingSizes)
{
    struct Case
    {
        char const* name;
        int pieceBase;
        int setBase;
        std::vector<double> dx;
    } const cases[] = {
        {"base earlier than the set's: zeros in front", 2, 4, {0, 0, 1, 0, 2, 3, 4}},
        {"base at the set's position: zeros behind", 4, 4, {1, 2, 3, 0, 4, 0, 0}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Models models;
        models.load(gradedPiece(5, c.pieceBase));
        // Positions count from 0, so base 2 is position 1. It is set by hand because this test
        // brings its own size set and never calls sizeSetOf().
        models.list[0]->base_size_position = static_cast<std::uint32_t>(c.pieceBase - 1);
        std::vector<ConverterPieces> records = generated(models, nestOf(7, c.setBase));
        ASSERT_EQ(1u, records.size());
        std::vector<double> dx;
        for (PointOffset const& v : records[0].outline.at(0).vertices.front().grading)
            dx.push_back(v.x());
        EXPECT_EQ(c.dx, dx);
    }
}

TEST(LectraGeneration, PointsBetweenCornersAreCurvePoints)
{
    Models models;
    std::vector<P> points = outline();
    // A second pair in a kind 7 record is a further vertex, unlike in a notch. It becomes a curve
    // point and carries an offset for each of the three sizes as well.
    points[0] = P{7, {{0, 0}, {500, -100}}, 0, 1, 2, {{-10, 0}, {10, 0}}};
    models.load(file(points, sizes(1, 2, 3, 3, 1)));
    std::vector<ConverterPieces> records = generated(models, nestOf(3, 2));
    ASSERT_EQ(1u, records.size());
    std::vector<Point> vertices(records[0].outline.at(0).vertices.begin(), records[0].outline.at(0).vertices.end());
    ASSERT_EQ(4u, vertices.size());
    EXPECT_EQ(Point::PlainPoint, vertices[0].type);
    EXPECT_EQ(Point::CurvePoint, vertices[1].type);
    EXPECT_DOUBLE_EQ(5.0, vertices[1].x);
    EXPECT_DOUBLE_EQ(-1.0, vertices[1].y);
    EXPECT_EQ(3u, vertices[1].grading.size());
}

// Eight sizes give seven deltas, and with the base that makes eight offsets for a set of seven.
// Padding can only add offsets, so the surplus is refused by an exception.
TEST(LectraGeneration, MoreDeltasThanSizesIsAnInvalidOperation)
{
    Models models;
    models.load(gradedPiece(8, 4));
    try {
        generated(models, nestOf(7, 4));
        ADD_FAILURE() << "no exception";
    } catch (AssertionError const& error) {
        EXPECT_STREQ("Invalid Operation", error.what());
        // The message is a general one, so the line stored in the exception is what ties the
        // failure to this particular check.
        EXPECT_EQ(199, *boost::get_error_info<boost::throw_line>(error));
    }
}

// Every point of a record in words: position, kind, notch angle and offsets.
std::string described(Polyline const& line)
{
    std::string text;
    for (Point const& point : line.vertices) {
        text += std::to_string(point.x) + ',' + std::to_string(point.y) + ' ' + std::to_string(point.type) + ' '
              + std::to_string(point.notchAngle) + ' ';
        for (PointOffset const& offset : point.grading)
            text += std::to_string(offset.x()) + '/' + std::to_string(offset.y()) + ' ';
        text += ';';
    }
    return text;
}

// Loads the same piece twice and converts one copy with generatePiece and the other with
// takePieces. The records must match, while only the taken model loses its points.
TEST(LectraRecordsTaken, EachLineIsFreedOnceReadAndTheRecordsStayTheSame)
{
    std::vector<P> points = {
        {7, {{0, 0}}, 0, 1, 5, {{100, 0}, {200, 50}}}, {1, {{2000, 0}}}, {3, {{2000, 1000}}}, // graded corner
        {7, {{500, 500}}, 0, 5}, {3, {{800, 500}}, 0, 5},                                    // internal line
        {9, {{300, 300}}, 35},                                                               // hole
        {7, {{100, 100}}, 0, 81}, {3, {{200, 200}}, 0, 81},                                  // grain line
    };
    Models read;
    Models taken;
    read.load(file(points, sizes(1, 1, 3, 3, 1)));
    taken.load(file(points, sizes(1, 1, 3, 3, 1)));
    GradingNest const nest = nestOf(3, 1);
    std::vector<ConverterPieces> const kept = generated(read, nest);
    std::vector<ConverterPieces> const records = Lectra::takePieces(nest, taken.list);

    iba_file_data const* piece = taken.list[0];
    // The line entries stay in place; only their points go, with count and pointer cleared
    // together so that a later release finds nothing left to free there.
    ASSERT_EQ(4u, piece->num_lines);
    for (std::uint32_t l = 0; l < piece->num_lines; ++l) {
        EXPECT_EQ(0u, piece->lines[l].num_points) << "line " << l;
        EXPECT_EQ(nullptr, piece->lines[l].points) << "line " << l;
    }
    EXPECT_EQ(3u, read.list[0]->lines[0].num_points);

    ASSERT_EQ(1u, records.size());
    ConverterPieces const& r = records[0];
    ASSERT_EQ(1u, r.outline.count(0));
    Point const& corner = r.outline.at(0).vertices.front();
    ASSERT_EQ(3u, corner.grading.size());
    // The base is the first size, so its zero offset comes before the two deltas from the file.
    EXPECT_EQ(PointOffset(0.0, 0.0), corner.grading[0]);
    EXPECT_EQ(PointOffset(1.0, 0.0), corner.grading[1]);
    EXPECT_EQ(PointOffset(2.0, 0.5), corner.grading[2]);
    ASSERT_EQ(1u, r.internalLines.count(1));
    ASSERT_EQ(1u, r.punchHoles.size());
    EXPECT_DOUBLE_EQ(3.0, r.punchHoles.front().x);
    EXPECT_NEAR(std::atan2(1.0, 1.0), r.rotation, 1e-12);

    ASSERT_EQ(kept.size(), records.size());
    EXPECT_EQ(described(kept[0].outline.at(0)), described(r.outline.at(0)));
    EXPECT_EQ(described(kept[0].internalLines.at(1)), described(r.internalLines.at(1)));
    EXPECT_EQ(infoOf(kept[0]), infoOf(r));
}

TEST(LectraProcessor, OpensByTheSuffixInAnyCase)
{
    QTemporaryDir dir;
    // The content is a valid piece in each case, so the name alone decides whether the file opens.
    std::string const piece = VetFixture::piece(34, 36, 38);
    struct Case
    {
        char const* name;
        bool opens;
    } const cases[] = {{"x.Iba", true}, {"x.IBA", true}, {"x.vet.bak", false}, {"x.ibax", false}};
    for (Case const& c : cases) {
        QString const path = VetFixture::save(dir.path(), QString::fromLatin1(c.name), piece);
        LectraProcessor processor(path);
        EXPECT_EQ(c.opens, processor.open(path)) << c.name;
    }
    QString const vet = VetFixture::save(dir.path(), QStringLiteral("m.Vet"), VetFixture::write({}));
    EXPECT_TRUE(LectraProcessor(vet).open(vet));
}

TEST(LectraProcessor, AFailedFileIsNamedOnTheHintLineAndChangesNothing)
{
    QTemporaryDir dir;
    QString const broken = VetFixture::save(dir.path(), QStringLiteral("broken.iba"), std::string(10, '\x7f'));
    DocumentPat doc;
    Testing::addSquare(doc, 0, 0, 2);
    GradingNest const before = doc.gradingNest();
    Sinks::clearAll();
    EXPECT_FALSE(G_ConvertDoc(broken, doc));
    // A failed conversion must leave the document as it was: still the one square and an equal
    // size set. Only the last hint line is compared here.
    std::vector<std::wstring> const hints = Sinks::hintLines(1);
    ASSERT_FALSE(hints.empty());
    EXPECT_EQ(QStringLiteral("failed to open ") + broken + QStringLiteral(": a point record is damaged"),
              QString::fromStdWString(hints.back()));
    EXPECT_EQ(1, doc.pieces().size());
    EXPECT_TRUE(doc.gradingNest() == before);

    // A variant names each missing piece file and converts the others.
    VetFixture::save(dir.path(), QStringLiteral("AB.IBA"), VetFixture::piece(34, 36, 38));
    VetFixture::Article ab, lost;
    ab.name = "AB";
    lost.name = "LOST";
    QString const vet = VetFixture::save(dir.path(), QStringLiteral("m.vet"), VetFixture::write({lost, ab}));
    // Cleared again because the hint lines are compared as a whole below, and the line about the
    // broken file would otherwise still be among them. The missing article comes first in the
    // variant, which shows that the one after it is still converted.
    Sinks::clearAll();
    EXPECT_TRUE(G_ConvertDoc(vet, doc));
    EXPECT_EQ(2, doc.pieces().size());
    EXPECT_EQ(std::vector<std::wstring>{(QStringLiteral("failed to open ") + QDir(dir.path()).filePath(
                                             QStringLiteral("LOST.IBA")) + QStringLiteral(": No such file or directory"))
                                            .toStdWString()},
              Sinks::hintLines(1));
    EXPECT_EQ(5, doc.gradingNest().sizeCount());
}

} // namespace
