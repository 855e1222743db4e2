// Writing drawings as AAMA DXF files and grade-rule tables.
#include "DxfTesting.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using namespace QorSystem;
using QorSystem::Testing::Drawing;

namespace {

// A file that can't be opened reads as empty bytes, the same as an empty file, so missing output
// shows up as a failed comparison and not as a crash. The file is opened without text mode, so
// line ends are compared as they are stored.
QByteArray readAll(QString const& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// MORPHKIT_DATA_DIR must be defined by the build as a string literal, because it is joined to the
// slash at compile time.
QByteArray golden(char const* name)
{
    return readAll(QStringLiteral(MORPHKIT_DATA_DIR "/") + QString::fromLatin1(name));
}

// The date and time lines of a rule file, checked for their form and then masked.
QByteArray masked(QByteArray text)
{
    // Both patterns are static, so they are compiled once for all calls. Each takes in the line
    // feed right after the last digit, so a line that ends in a carriage return or in extra text
    // doesn't match.
    static QRegularExpression const date(QStringLiteral("CREATION DATE: \\d\\d\\.\\d\\d\\.\\d\\d\\d\\d\n"));
    static QRegularExpression const time(QStringLiteral("CREATION TIME: \\d\\d:\\d\\d\n"));
    QString s = QString::fromLatin1(text);
    // The form is checked before the replacement because replacing a pattern that isn't there
    // changes nothing and reports nothing. These are EXPECT and not ASSERT because an ASSERT can't
    // be used in a function that returns a value.
    EXPECT_TRUE(s.contains(date)) << text.toStdString();
    EXPECT_TRUE(s.contains(time)) << text.toStdString();
    s.replace(date, QStringLiteral("CREATION DATE: DD.MM.YYYY\n"));
    s.replace(time, QStringLiteral("CREATION TIME: HH:MM\n"));
    return s.toLatin1();
}

using Groups = std::vector<std::pair<int, std::string>>;

// Splits DXF text into pairs of lines, a group code and then its value. The value isn't trimmed,
// so trailing blanks count in comparisons, while padding around the code is dropped. A code line
// that is no number becomes 0, the code that starts an entity.
Groups groupsOf(QByteArray const& text)
{
    Groups groups;
    QList<QByteArray> lines = text.split('\n');
    // A last line without a partner is left out. "0\nEOF\n" splits into "0", "EOF" and an empty
    // string, which gives one pair and drops the empty rest.
    for (int i = 0; i + 1 < lines.size(); i += 2)
        groups.emplace_back(lines[i].trimmed().toInt(), lines[i + 1].toStdString());
    return groups;
}

// Counts the groups in the whole file that have this code and exactly this value, whatever entity
// they belong to. Each comparison adds 0 or 1.
int countOf(Groups const& groups, int code, std::string const& value)
{
    int n = 0;
    for (auto const& g : groups)
        n += g.first == code && g.second == value;
    return n;
}

// Collects the values of one code from the entities of one name, in file order. A group of code 0
// opens an entity and so closes the one before it, which keeps the 10 of an INSERT out of the
// answer for VERTEX. Asking for code 0 itself gives nothing, as the first branch takes those
// groups.
std::vector<std::string> valuesAfter(Groups const& groups, std::string const& entity, int code)
{
    std::vector<std::string> values;
    bool inside = false;
    for (auto const& g : groups) {
        if (g.first == 0)
            inside = g.second == entity;
        else if (inside && g.first == code)
            values.push_back(g.second);
    }
    return values;
}

// Saves the drawing under a base path without extension and returns the text of the .dxf file. Any
// status but kDxfOk gives an empty string, so tests that need the reason pass a status pointer.
std::string save(Drawing& d, QString const& base, int withRules, int* status = nullptr)
{
    // The temporary from toLocal8Bit lives until the call returns, so the pointer is valid for the
    // whole save.
    int s = DXFSaveFile(d.h, base.toLocal8Bit().constData(), withRules);
    if (status)
        *status = s;
    return s == kDxfOk ? readAll(base + ".dxf").toStdString() : std::string();
}

// Two pieces over two size sets; the golden files hold what the format makes of it.
void buildTwoPieces(Drawing& d)
{
    // The first size set has three sizes and the second two, so each rule below needs one list of
    // three pairs and one of two, in this order.
    d.sizes({{"S", "M", "L"}, {"R", "T"}});
    DXFSetBaseSize(d.h, 0, 1);
    // Under this rule S moves by (-1, -2), M stays and L moves by (1, 2); in the second set R
    // stays and T moves by (0, -1.5). Points must use the number that rule() returns, since it
    // comes from the fixup and may differ from the one first created.
    int graded = d.rule({{{-1, -2}, {0, 0}, {1, 2}}, {{0, 0}, {0, -1.5}}});
    int still = d.rule({{{0, 0}, {0, 0}, {0, 0}}, {{0, 0}, {0, 0}}});
    int front = d.piece("FRONT");
    DXFSetPieceAttributesEx(d.h, front, "Front", "Top", 2, 2, 1, 0, 0, "Denim");
    DXFSetExtraPieceAttributes(d.h, front, "E1", "E2");
    // Elements need the index of their piece and points the indices of both, so the calls have to
    // run in this order. This outline is the closed boundary, while the element below it is an
    // open line of two points.
    int outline = d.element(front, kDxfBoundaryType, 1);
    d.point(front, outline, 0, 0, graded);
    d.point(front, outline, 100, 0, graded, 1, 1);
    // The trailing arguments are layer 1, curve 0, notch 1, depth 5 and angle 90, so this corner
    // carries a notch. The point before it sets the curve flag instead.
    d.point(front, outline, 100, 50, graded, 1, 0, 1, 5, 90);
    int line = d.element(front, 8, 0);
    d.point(front, line, 10, 10, still);
    d.point(front, line, 20, 10, still);

    int back = d.piece("BACK");
    // This piece gets annotation flags but no attributes, so the golden file also covers what is
    // written for values nobody set.
    DXFSetAnnotationAttributes(d.h, back, kDxfAnnotateDescription | kDxfAnnotateFlat);
    int ring = d.element(back, 8, 1);
    d.point(back, ring, 0, 0, still, 5);
    d.point(back, ring, 10, 0, still, 5);
    d.point(back, ring, 10, 10, still, 5);
    // An element of one point can form neither a line nor a ring, which adds the shortest shape to
    // the closed outline, the open line and the closed ring.
    int single = d.element(back, 9, 0);
    d.point(back, single, 5, 5, still, 7);
}

} // namespace

// Each size set gets a rule file of its own, .RUL for the first and .RU1 for the second. With two
// sets there must be no .RU2.
TEST(DxfSave, TwoPiecesOverTwoSizeSetsMatchTheGoldenFiles)
{
    QTemporaryDir dir;
    Drawing d;
    buildTwoPieces(d);
    QString const base = dir.filePath(QStringLiteral("pat"));
    int status = -1;
    std::string const dxf = save(d, base, 1, &status);
    // This has to stop the test on failure, because save() then returns an empty string and the
    // comparisons below would only hide the status.
    ASSERT_EQ(status, kDxfOk);
    EXPECT_EQ(dxf, golden("two_pieces.dxf").toStdString());
    // The rule files carry the time of writing and are masked first. The .dxf above is compared
    // byte for byte, so nothing in it may depend on the clock.
    EXPECT_EQ(masked(readAll(base + ".RUL")).toStdString(), golden("two_pieces.RUL").toStdString());
    EXPECT_EQ(masked(readAll(base + ".RU1")).toStdString(), golden("two_pieces.RU1").toStdString());
    EXPECT_FALSE(QFile::exists(base + ".RU2"));
}

// The folder "set.b" has a dot and the file name "FRONT" has none. Cutting at the last dot of the
// whole path would turn out/set.b/FRONT into out/set and write out/set.dxf, which the test rules
// out.
TEST(DxfSave, OnlyTheFileNamesOwnExtensionIsCut)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("out/set.b")));
    Drawing d;
    d.sizes({{"M"}});
    d.point(d.piece("FRONT"), d.element(0, 1, 1), 0, 0, -1);
    ASSERT_EQ(DXFSaveFile(d.h, dir.filePath(QStringLiteral("out/set.b/FRONT")).toLocal8Bit().constData(), 1), kDxfOk);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("out/set.b/FRONT.dxf"))));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("out/set.b/FRONT.RUL"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("out/set.dxf"))));
    // The table is named after the file alone, without its folders.
    EXPECT_TRUE(readAll(dir.filePath(QStringLiteral("out/set.b/FRONT.RUL"))).contains("GRADE RULE TABLE: FRONT\n"));

    // Here the dot is in the file name itself, so "pat.old" loses ".old" and is written as
    // pat.dxf. The same drawing is saved a second time, so a save must leave it usable.
    ASSERT_EQ(DXFSaveFile(d.h, dir.filePath(QStringLiteral("out/pat.old")).toLocal8Bit().constData(), 0), kDxfOk);
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("out/pat.dxf"))));
}

TEST(DxfSave, RefusedNamesWriteNothing)
{
    QTemporaryDir dir;
    Drawing d;
    d.sizes({{"M"}});
    d.piece("P");
    // A null drawing, a null name and an empty name are told apart from a file that can't be
    // written: they give kDxfBadIndex, the others below kDxfFileError.
    EXPECT_EQ(DXFSaveFile(nullptr, "x", 1), kDxfBadIndex);
    EXPECT_EQ(DXFSaveFile(d.h, nullptr, 1), kDxfBadIndex);
    EXPECT_EQ(DXFSaveFile(d.h, "", 1), kDxfBadIndex);
    // The writer doesn't create folders, so a path through a missing one is a file error.
    EXPECT_EQ(DXFSaveFile(d.h, dir.filePath(QStringLiteral("missing/pat")).toLocal8Bit().constData(), 1),
              kDxfFileError);
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    // A path longer than the writer's paths hold, in folders the system can open: refused, not cut.
    QString deep = dir.path();
    // Five folders of 201 characters with their slash make 1005, and "/pat.dxf" adds 8, which
    // together with the temporary folder's own path passes the bound of 1023. Each single name
    // stays at 200, short enough for common file systems.
    for (int i = 0; i < 5; ++i)
        deep += QLatin1Char('/') + QString(200, QLatin1Char('a' + i));
    ASSERT_TRUE(QDir().mkpath(deep));
    EXPECT_EQ(DXFSaveFile(d.h, (deep + "/pat").toLocal8Bit().constData(), 1), kDxfFileError);
    EXPECT_TRUE(QDir(deep).entryList(QDir::Files).isEmpty());
    // The same drawing saves under a short name afterwards, so a refusal doesn't damage it and the
    // length was the cause.
    QString const shorter = dir.filePath(QString(40, QLatin1Char('p')));
    EXPECT_EQ(DXFSaveFile(d.h, shorter.toLocal8Bit().constData(), 1), kDxfOk);
}

TEST(DxfSave, WithoutRulesEverySizeOfTheFirstSetGetsABlock)
{
    QTemporaryDir dir;
    Drawing d;
    d.sizes({{"S", "M", "L"}});
    DXFSetBaseSize(d.h, 0, 1);
    // On x the rule moves S by -2, M by 0 and L by 3. The second point below has rule -1, which
    // means none, so it stays at 50 in all three blocks.
    int rule = d.rule({{{-2, 0}, {0, 0}, {3, 0}}});
    int p = d.piece("FRONT");
    int e = d.element(p, kDxfBoundaryType, 1);
    d.point(p, e, 0, 0, rule);
    d.point(p, e, 50, 0, -1);
    Groups const groups = groupsOf(QByteArray::fromStdString(save(d, dir.filePath(QStringLiteral("pat")), 0)));
    EXPECT_EQ(valuesAfter(groups, "BLOCK", 2), (std::vector<std::string>{"FRONT_S", "FRONT_M", "FRONT_L"}));
    EXPECT_EQ(valuesAfter(groups, "INSERT", 2), (std::vector<std::string>{"FRONT_S", "FRONT_M", "FRONT_L"}));
    // The sample size is the base size M in each of the three blocks, also in those drawn for S
    // and L.
    EXPECT_EQ(countOf(groups, 1, "Sample Size:M"), 3);
    EXPECT_EQ(countOf(groups, 1, "Grade Rule Table:"), 3);
    // Each block has 6 + 4 = 10 texts, so three sizes give 30. A rule text beside the graded point
    // would raise the count.
    EXPECT_EQ(countOf(groups, 0, "TEXT"), 3 * 6 + 3 * 4) << "no rule texts";
    // Extent -2 .. 53 on x: offset x -2, so X = x + 2 - 2 + dx of the size.
    EXPECT_EQ(valuesAfter(groups, "VERTEX", 10),
              (std::vector<std::string>{"-2.0000", "50.0000", "0.0000", "50.0000", "3.0000", "50.0000"}));
    EXPECT_EQ(d.file()->size_sets->active_size, 2) << "left at the last size";
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("pat.RUL"))));
}

TEST(DxfSave, InternalLinesAndPiecesWithoutBoundary)
{
    struct Case
    {
        char const* name;
        std::vector<std::pair<double, double>> points;
        int closed;
        int vertices;
        int lines;
    };
    // A closed ring of three points gets its start repeated as a fourth vertex, while one that
    // already returns to its start gets no fifth. Two open points become a LINE, but two closed
    // ones stay a polyline with 3 vertices.
    Case const cases[] = {
        {"closed ring gets its closing vertex", {{0, 0}, {10, 0}, {10, 10}}, 1, 4, 0},
        {"closed ring that returns to its start", {{0, 0}, {10, 0}, {10, 10}, {0, 0}}, 1, 4, 0},
        {"open polyline", {{0, 0}, {10, 0}, {10, 10}}, 0, 3, 0},
        {"two points", {{0, 0}, {10, 0}}, 0, 0, 1},
        {"two points closed", {{0, 0}, {10, 0}}, 1, 3, 0},
        {"no points", {}, 0, 0, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        Drawing d;
        int p = d.piece("P");
        // The element type 13 must come out as the layer name. The points are given layer 3, so a
        // writer that took the layer from them would fail the count on layer "13".
        int e = d.element(p, 13, c.closed);
        for (auto const& q : c.points)
            d.point(p, e, q.first, q.second, -1, 3);
        Groups const groups = groupsOf(QByteArray::fromStdString(save(d, dir.filePath(QStringLiteral("pat")), 0)));
        EXPECT_EQ(countOf(groups, 0, "VERTEX"), c.vertices);
        EXPECT_EQ(countOf(groups, 0, "LINE"), c.lines);
        EXPECT_EQ(countOf(groups, 8, "13"), (c.vertices ? 1 : 0) + c.lines) << "drawn on the type's layer";
        // The ten texts and the insert are there even for an element without points and although
        // the drawing has no size set.
        EXPECT_EQ(countOf(groups, 0, "TEXT"), 10);
        EXPECT_EQ(countOf(groups, 0, "INSERT"), 1);
    }
}

TEST(DxfSave, InchesDivideLengthsAndKeepHeights)
{
    QTemporaryDir dir;
    Drawing d;
    d.sizes({{"S", "M"}});
    // The deltas are in millimetres and divided by 25.4 on writing: -1.5 becomes -0.0591, 25.4
    // becomes 1 and 50.8 becomes 2.
    int rule = d.rule({{{0, -1.5}, {25.4, 50.8}}});
    DXFSetFileMetric(d.h, 1);
    int p = d.piece("P");
    int e = d.element(p, kDxfBoundaryType, 1);
    d.point(p, e, 0, 0, rule);
    // Depth 12.7 and the last value 6.35 are lengths and become 0.5 and 0.25, while the angle 30
    // must pass through undivided.
    d.point(p, e, 254, 0, rule, 1, 0, 1, 12.7, 30, 6.35);
    QString const base = dir.filePath(QStringLiteral("pat"));
    Groups const groups = groupsOf(QByteArray::fromStdString(save(d, base, 1)));
    EXPECT_EQ(valuesAfter(groups, "VERTEX", 10), (std::vector<std::string>{"0.0000", "10.0000"}));
    EXPECT_EQ(valuesAfter(groups, "POINT", 30), (std::vector<std::string>{"0.5000"}));
    EXPECT_EQ(valuesAfter(groups, "POINT", 39), (std::vector<std::string>{"0.2500"}));
    EXPECT_EQ(valuesAfter(groups, "POINT", 50), (std::vector<std::string>{"30.0000"}));
    std::vector<std::string> heights = valuesAfter(groups, "TEXT", 40);
    // Text heights aren't divided by 25.4. Ten texts keep 25 and two keep 0.4; those two are the
    // rule texts of the two graded points.
    EXPECT_EQ(std::count(heights.begin(), heights.end(), "25.0000"), 10);
    EXPECT_EQ(std::count(heights.begin(), heights.end(), "0.4000"), 2);
    EXPECT_EQ(countOf(groups, 1, "Units:ENGLISH"), 1);
    QByteArray const rules = readAll(base + ".RUL");
    EXPECT_TRUE(rules.contains("UNITS: ENGLISH\n"));
    EXPECT_TRUE(rules.contains("RULE: DELTA 1\n    0.0000,  -0.0591    1.0000,   2.0000\n")) << rules.toStdString();
}

TEST(DxfSave, RuleLinesHoldFourPairs)
{
    QTemporaryDir dir;
    Drawing d;
    d.sizes({{"1", "2", "3", "4", "5"}});
    d.rule({{{0, -1.5}, {1, 1}, {2, 2}, {3, 3}, {-12345.5, 4}}});
    d.point(d.piece("P"), d.element(0, 1, 1), 0, 0, 0);
    QString const base = dir.filePath(QStringLiteral("pat"));
    save(d, base, 1);
    QByteArray const rules = readAll(base + ".RUL");
    // 14 is the length of "RULE: DELTA 1" with its line feed, so the text starts at the first
    // pair.
    QByteArray const pairs = rules.mid(rules.indexOf("RULE: DELTA 1\n") + 14);
    QList<QByteArray> lines = pairs.split('\n');
    ASSERT_GE(lines.size(), 2);
    // A pair takes 10 characters, a comma and 9 more, 20 in all, so four pairs fill 80 and the
    // fifth size goes to the next line.
    EXPECT_EQ(lines[0].size(), 80);
    EXPECT_TRUE(lines[0].startsWith("    0.0000,  -1.5000    1.0000,   1.0000")) << lines[0].toStdString();
    EXPECT_EQ(lines[1], "-12345.5000,   4.0000") << "a value wider than its field is written whole";
    // No base size was set here, and the first size is then named as the sample size. The size
    // list ends in a blank before its line feed.
    EXPECT_TRUE(rules.contains("SIZE LIST: 1 2 3 4 5 \nSAMPLE SIZE: 1\n"));
}

TEST(DxfSave, EachAnnotationFlagAloneNamesItsOwnItem)
{
    // Each flag is set alone, so an item tied to the wrong bit shows at once. The bits 0x1f below
    // the named ones and 0x4000 above them add nothing, and the label stays with its trailing
    // blank.
    struct Case
    {
        int flags;
        char const* text;
    } const cases[] = {
        {0, "ANNOTATION: "},
        {0x20, "ANNOTATION: Description=D "},
        {0x40, "ANNOTATION: Category=C "},
        {0x80, "ANNOTATION: Flat=1 "},
        {0x100, "ANNOTATION: FlipX=1 "},
        {0x200, "ANNOTATION: FlipY=2 "},
        {0x400, "ANNOTATION: FlipXY=3 "},
        {0x800, "ANNOTATION: Fabric=F "},
        {0x1000, "ANNOTATION: E1 "},
        {0x2000, "ANNOTATION: E2 "},
        {0x1f, "ANNOTATION: "},
        {0x4000, "ANNOTATION: "},
    };
    QTemporaryDir dir;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.flags);
        Drawing d;
        int p = d.piece("P");
        // FlipX, FlipY and FlipXY get different values, so two of them swapped in the output would
        // be noticed.
        DXFSetPieceAttributesEx(d.h, p, "D", "C", 2, 3, 1, 2, 3, "F");
        DXFSetExtraPieceAttributes(d.h, p, "E1", "E2");
        DXFSetAnnotationAttributes(d.h, p, c.flags);
        Groups const groups = groupsOf(QByteArray::fromStdString(save(d, dir.filePath(QStringLiteral("pat")), 0)));
        std::vector<std::string> texts = valuesAfter(groups, "TEXT", 1);
        // rfind from position 0 can match at the very start only, which makes it a test for the
        // prefix.
        auto annotation = std::find_if(texts.begin(), texts.end(),
                                       [](std::string const& t) { return t.rfind("ANNOTATION:", 0) == 0; });
        ASSERT_NE(annotation, texts.end());
        EXPECT_EQ(*annotation, c.text);
    }
}

TEST(DxfSave, AnyNonzeroUnitFlagWritesInches)
{
    QTemporaryDir dir;
    // The unit flag counts as set for 2 and -1 as well as for 1. The second vertex shows it: 254
    // stays 254.0000 for flag 0 and becomes 10.0000 for the others.
    for (int flag : {0, 1, 2, -1}) {
        SCOPED_TRACE(flag);
        Drawing d;
        DXFSetFileMetric(d.h, flag);
        int p = d.piece("P");
        int e = d.element(p, kDxfBoundaryType, 1);
        d.point(p, e, 0, 0, -1);
        d.point(p, e, 254, 0, -1);
        Groups const groups = groupsOf(QByteArray::fromStdString(save(d, dir.filePath(QStringLiteral("pat")), 0)));
        EXPECT_EQ(countOf(groups, 1, flag ? "Units:ENGLISH" : "Units:METRIC"), 1);
        EXPECT_EQ(valuesAfter(groups, "VERTEX", 10)[1], flag ? "10.0000" : "254.0000");
    }
}

// Pieces stand one above the other 10 mm apart, from x = the smaller of 0 and the smallest
// minimum x: 0 for pieces right of the axis, -0.5 for one a hair left of it.
TEST(DxfSave, PiecesStandAboveEachOtherFromTheSmallerOfZeroAndTheirLeftmostX)
{
    // With left at 10 both pieces lie right of the axis and the common start is 0. With -0.5 the
    // second piece sets the start for the first one too.
    for (double left : {10.0, -0.5}) {
        SCOPED_TRACE(left);
        QTemporaryDir dir;
        Drawing d;
        int first = d.piece("A");
        int e = d.element(first, kDxfBoundaryType, 1);
        d.point(first, e, 10, 5, -1);
        d.point(first, e, 60, 25, -1);
        int second = d.piece("B");
        e = d.element(second, kDxfBoundaryType, 1);
        d.point(second, e, left, -10, -1);
        d.point(second, e, left + 20, 0, -1);
        Groups const groups = groupsOf(QByteArray::fromStdString(save(d, dir.filePath(QStringLiteral("pat")), 0)));
        std::string const offsetX = left < 0 ? "-0.5000" : "0.0000";
        EXPECT_EQ(valuesAfter(groups, "BLOCK", 10), (std::vector<std::string>{offsetX, offsetX}));
        // The first piece keeps its own lowest y of 5. The second starts at 5 plus the first one's
        // height of 20 plus the gap of 10, which is 35.
        EXPECT_EQ(valuesAfter(groups, "BLOCK", 20), (std::vector<std::string>{"5.0000", "35.0000"}));
        // A: X = x - 10 + offset, Y = y - 5 + 5; B: X = x - left + offset, Y = y + 10 + 35.
        std::vector<std::string> const xs = valuesAfter(groups, "VERTEX", 10);
        std::vector<std::string> const ys = valuesAfter(groups, "VERTEX", 20);
        std::string const twenty = left < 0 ? "19.5000" : "20.0000";
        std::string const fifty = left < 0 ? "49.5000" : "50.0000";
        std::string const zero = offsetX;
        EXPECT_EQ(xs, (std::vector<std::string>{zero, fifty, zero, twenty}));
        EXPECT_EQ(ys, (std::vector<std::string>{"5.0000", "25.0000", "35.0000", "45.0000"}));
        // The insert points are half of each piece's width and height: 50 by 20 gives (25, 10) and
        // 20 by 10 gives (10, 5).
        EXPECT_EQ(valuesAfter(groups, "INSERT", 10), (std::vector<std::string>{"25.0000", "10.0000"}));
        EXPECT_EQ(valuesAfter(groups, "INSERT", 20), (std::vector<std::string>{"10.0000", "5.0000"}));
    }
}

// A path of 1023 characters fits the writer's 1024 bytes with its NUL; one of 1024 does not.
TEST(DxfSave, ThePathBoundAHairEachSide)
{
    QTemporaryDir dir;
    QString deep = dir.path();
    for (int i = 0; i < 4; ++i)
        deep += QLatin1Char('/') + QString(200, QLatin1Char('a' + i));
    ASSERT_TRUE(QDir().mkpath(deep));
    Drawing d;
    d.piece("P");
    for (int length : {1023, 1024}) {
        SCOPED_TRACE(length);
        // The name fills what the folder, the slash and ".dxf" leave. With a folder path of 824
        // characters, length 1023 gives 1023 - 4 - 824 - 1 = 194 letters.
        QString const base = deep + QLatin1Char('/') + QString(length - 4 - deep.size() - 1, QLatin1Char('p'));
        // Checks the arithmetic before it is relied on. Characters stand for bytes here, which
        // holds while the temporary folder's path is plain ASCII.
        ASSERT_EQ(length, (base + ".dxf").size());
        EXPECT_EQ(DXFSaveFile(d.h, base.toLocal8Bit().constData(), 0), length < 1024 ? kDxfOk : kDxfFileError);
        EXPECT_EQ(length < 1024, QFile::exists(base + ".dxf"));
    }
}

// The creation date and time are those of the writing, as the system clock tells them.
TEST(DxfSave, RuleFilesCarryTheDateAndTimeOfWriting)
{
    QTemporaryDir dir;
    Drawing d;
    d.sizes({{"M"}});
    d.piece("P");
    QString const base = dir.filePath(QStringLiteral("pat"));
    // The minute, or even the day, may turn while the file is written, so the times just before
    // and just after are both accepted.
    QDateTime const before = QDateTime::currentDateTime();
    ASSERT_EQ(DXFSaveFile(d.h, base.toLocal8Bit().constData(), 1), kDxfOk);
    QDateTime const after = QDateTime::currentDateTime();
    QByteArray const rules = readAll(base + ".RUL");
    auto lineOf = [&](QDateTime const& t) {
        // In these patterns MM is the month and mm the minute, and HH counts 24 hours.
        return QStringLiteral("CREATION DATE: %1\nCREATION TIME: %2\n")
            .arg(t.toString(QStringLiteral("dd.MM.yyyy")), t.toString(QStringLiteral("HH:mm")))
            .toLatin1();
    };
    EXPECT_TRUE(rules.contains(lineOf(before)) || rules.contains(lineOf(after))) << rules.toStdString();
}
