// The AAMA DXF loader on small hand-made drawings and rule files.
#include "DxfData.h"
#include "DxfRead.h"

#include "DxfFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <sys/stat.h>
#include <vector>

using namespace QorSystem;
using QorSystem::Testing::DxfFolder;

namespace {

// DXF text group by group, as the converter writes it.
class DxfText
{
public:
    // Writes one group as two lines, the code padded to three columns and then the value.
    // Returning *this lets calls be chained in file order, which is also the order the loader
    // meets the groups in.
    DxfText& g(int code, std::string const& value)
    {
        char head[16];
        std::snprintf(head, sizeof head, "%3d\n", code);
        m_text += head + value + "\n";
        return *this;
    }
    // Four decimals are written, so anything finer is lost. A test that needs a more exact
    // position passes the number as a string to the other overload.
    DxfText& g(int code, double value)
    {
        char text[32];
        std::snprintf(text, sizeof text, "%.4f", value);
        return g(code, text);
    }
    // Layer and position have defaults because texts such as "Size:M" count by their content. They
    // matter for the "# n" rule texts, which must stand at the corner they grade.
    DxfText& text(std::string const& value, double x = 0.0, double y = 0.0, int layer = 1)
    {
        return g(0, "TEXT").g(8, std::to_string(layer)).g(10, x).g(20, y).g(40, 25.0).g(1, value);
    }
    DxfText& point(int layer, double x, double y)
    {
        return g(0, "POINT").g(8, std::to_string(layer)).g(10, x).g(20, y);
    }
    // The vertices repeat the polyline's layer, group 70 carries the closed flag, and SEQEND ends
    // the list of vertices.
    DxfText& polyline(int layer, bool closed, std::vector<std::pair<double, double>> const& points)
    {
        g(0, "POLYLINE").g(8, std::to_string(layer)).g(66, "1").g(70, closed ? "1" : "0");
        for (auto const& p : points)
            g(0, "VERTEX").g(8, std::to_string(layer)).g(10, p.first).g(20, p.second);
        return g(0, "SEQEND");
    }
    DxfText& block(std::string const& name) { return g(0, "BLOCK").g(2, name).g(10, 0.0).g(20, 0.0); }
    DxfText& endBlock() { return g(0, "ENDBLK"); }
    DxfText& section(char const* name) { return g(0, "SECTION").g(2, name); }
    DxfText& endSection() { return g(0, "ENDSEC"); }
    // Adds the end mark to a copy, so m_text can still grow afterwards. The mark is 8 characters
    // long ("  0", a newline, "EOF", a newline); code that joins several texts cuts those 8 off
    // each part, and must be changed along with this line.
    std::string str() const { return m_text + "  0\nEOF\n"; }

private:
    std::string m_text;
};

// Loads in the constructor and releases in the destructor, including after a failed load, when h
// is null. The destructor releases whatever h holds, so pass a Loaded by reference: a copy would
// release the same drawing twice.
struct Loaded
{
    void* h = nullptr;
    int status = -1;
    explicit Loaded(std::string const& path) { status = DXFLoadFromFile(&h, path.c_str()); }
    ~Loaded() { DXFReleaseFile(&h); }

    // Takes one of the C getters that fill a single number for the whole drawing. The result stays
    // -1 if the getter wrote nothing.
    int count(int (*get)(void*, int*)) const
    {
        int n = -1;
        get(h, &n);
        return n;
    }
    int pieces() const { return count(DXFGetNumPieces); }
    // The getter hands out several attributes together; the others are dropped here. The name is
    // copied into the returned string, and a null name becomes an empty one.
    std::string pieceName(int piece) const
    {
        char* name = nullptr;
        int q1 = 0, q2 = 0;
        char* fabric = nullptr;
        DXFGetPieceAttributes(h, piece, &name, &q1, &q2, &fabric);
        return name ? name : "";
    }
    // A size without a name shows as "?", so that the list keeps its length and a comparison
    // points at the gap.
    std::vector<std::string> sizes(int set) const
    {
        int n = 0;
        DXFGetSizesNum(h, set, &n);
        std::vector<std::string> names;
        for (int k = 0; k < n; ++k) {
            char* name = nullptr;
            DXFGetSizeName(h, set, k, &name);
            names.push_back(name ? name : "?");
        }
        return names;
    }
    // The result is an index into sizes(set), not a name: for S, M, L with sample M it is 1.
    int base(int set) const
    {
        int b = -1;
        DXFGetBaseSize(h, set, &b);
        return b;
    }
    int points(int piece, int element) const
    {
        int n = -1;
        DXFGetNumPoints(h, piece, element, &n);
        return n;
    }
    int elements(int piece) const
    {
        int n = -1;
        DXFGetNumElements(h, piece, &n);
        return n;
    }
    // Offset of a point in one size from its place in the base size. NaN equals nothing, so
    // comparing the pair fails if the getter left it unwritten.
    std::pair<double, double> delta(int piece, int element, int point, int set, int size) const
    {
        double dx = NAN, dy = NAN;
        DXFGetDelta(h, piece, element, point, set, size, &dx, &dy);
        return {dx, dy};
    }
};

// The defaults are values the tests don't expect, so an attribute that was not filled in shows up
// as a failure instead of passing as 0.
struct PointSeen
{
    int layer = -1, curve = -1, notch = -1;
    double x = NAN, y = NAN, depth = NAN, angle = NAN, notch39 = NAN;
};

PointSeen pointOf(Loaded const& drawing, int piece, int element, int point)
{
    PointSeen p;
    DXFGetPointAttributes(drawing.h, piece, element, point, &p.layer, &p.curve, &p.x, &p.y, &p.notch, &p.depth,
                          &p.angle, &p.notch39);
    return p;
}

// FRONT in size M: a square boundary graded by "# n" texts at three corners (the fourth is
// interpolated), a curve point, a notch and an internal line.
DxfText frontBlock(char const* size, double grow = 0.0, bool ruleTexts = true, bool pointForLine = false)
{
    DxfText t;
    // The name has to match the INSERT in ruleDrawing, which refers to FRONT_M.
    t.block(std::string("FRONT_") + size);
    // grow moves the right side by grow in x and the top by grow in y, while (0, 0) stays. The
    // difference between two sizes is thus known by hand: corner 2 moves by (grow, grow), corner 1
    // by (grow, 0).
    t.polyline(1, true, {{0, 0}, {100 + grow, 0}, {100 + grow, 50 + grow}, {0, 50 + grow}});
    // Layer 2 marks a corner that turns and layer 3 one on a curve, so corner 1 alone reads back
    // with curve 1.
    t.point(2, 0, 0).point(3, 100 + grow, 0).point(2, 100 + grow, 50 + grow).point(2, 0, 50 + grow);
    // The texts stand at fixed places and not at the grown ones, so they meet the corners just
    // when grow is 0, as in ruleDrawing.
    if (ruleTexts)
        t.text("# 1", 0, 0, 2).text("# 2", 100, 0, 2).text("# 3", 100, 50, 2);
    // The notch sits exactly on corner 2. It has two candidates for its depth, 5 in group 38 and 4
    // in group 30, besides group 39 and the angle in group 50.
    t.g(0, "POINT").g(8, "4").g(10, 100 + grow).g(20, 50 + grow).g(38, 5.0).g(30, 4.0).g(39, 2.0).g(50, 90.0);
    // Either entity comes at the same place in the block's order. That is what lets a test offer a
    // different kind of entity in one size where the other sizes have the line.
    if (pointForLine)
        t.point(8, 50, 50);
    else
        t.g(0, "LINE").g(8, "8").g(10, 10.0).g(20, 10.0).g(11, 20.0 + grow).g(21, 10.0);
    t.text("Piece Name:FRONT").text(std::string("Size:") + size).text("Quantity: 2,1");
    t.text("ANNOTATION: Category=SHELL Flat=1 FlipX=1 Fabric=DENIM ").text("Description: FRONT PANEL");
    t.text("Category: SHELL");
    return t.endBlock();
}

std::string ruleDrawing(char const* units, char const* table)
{
    DxfText t;
    t.section("BLOCKS");
    DxfText block = frontBlock("M");
    std::string text = t.str();
    // Both parts end in the 8 characters of the end mark. They are cut off here, or the drawing
    // would end before its block; tail supplies the one mark that stays.
    text = text.substr(0, text.size() - 8) + block.str().substr(0, block.str().size() - 8);
    DxfText tail;
    tail.endSection().section("ENTITIES").text("Piece Name:FRONT").text("Sample Size:M");
    // The table is named without folder or ending. The loader looks for it beside the drawing and
    // adds the ending itself.
    tail.text(std::string("Units:") + units).text(std::string("Grade Rule Table:") + table);
    tail.g(0, "INSERT").g(8, "1").g(2, "FRONT_M").g(10, 0.0).g(20, 0.0).endSection();
    return text + tail.str();
}

// Each rule has one dx, dy pair for each size in the order of the size list. M is the sample, so
// the middle pair is zero in each rule. A corner with the text "# 2" takes the rule DELTA 2.
std::string const kRules = "UNITS: METRIC\nNUMBER OF SIZES: 3\nSIZE LIST: S M L \nSAMPLE SIZE: M\n"
                           "RULE: DELTA 1\n   -1.0000,  -1.0000    0.0000,   0.0000    1.0000,   1.0000\n"
                           "RULE: DELTA 2\n   -2.0000,   0.0000    0.0000,   0.0000    2.0000,   0.0000\n"
                           "RULE: DELTA 3\n   -2.0000,  -3.0000    0.0000,   0.0000    2.0000,   3.0000\n";

TEST(DxfLoader, RuleGradedDrawingComesInWhole)
{
    DxfFolder folder;
    // Written as the converter names its tables.
    folder.write("style.RUL", kRules);
    // The drawing says "style" and the file is style.RUL; another test here names it style.rul.
    // Both spellings of the ending must be found, also where file names are case-sensitive.
    Loaded drawing(folder.write("style.dxf", ruleDrawing("METRIC", "style")));
    ASSERT_EQ(0, drawing.status);
    EXPECT_EQ((std::vector<std::string>{"S", "M", "L"}), drawing.sizes(0));
    EXPECT_EQ(1, drawing.base(0));
    ASSERT_EQ(1, drawing.pieces());
    EXPECT_EQ("FRONT", drawing.pieceName(0));
    ASSERT_EQ(2, drawing.elements(0));
    int type = 0, closed = 0;
    DXFGetElementAttributes(drawing.h, 0, 0, &type, &closed);
    EXPECT_EQ(1, type);
    EXPECT_EQ(1, closed);
    ASSERT_EQ(4, drawing.points(0, 0));
    PointSeen const corner = pointOf(drawing, 0, 0, 1);
    EXPECT_DOUBLE_EQ(100.0, corner.x);
    EXPECT_EQ(1, corner.curve);
    EXPECT_EQ(0, corner.notch);
    PointSeen const notched = pointOf(drawing, 0, 0, 2);
    EXPECT_EQ(0, notched.curve);
    EXPECT_EQ(1, notched.notch);
    EXPECT_DOUBLE_EQ(5.0, notched.depth); // the larger of groups 38 and 30
    EXPECT_DOUBLE_EQ(90.0, notched.angle);
    EXPECT_DOUBLE_EQ(2.0, notched.notch39);
    // The vertex reports the boundary's layer, not layer 4 of the notch point that was merged into
    // it.
    EXPECT_EQ(1, notched.layer);
    // Rules 1 to 3 at three corners; the fourth, without a rule text, between its neighbours
    // (corner 3 at 100 mm, corner 1 at 50 mm: 2/3 of the nearer one).
    EXPECT_EQ(std::make_pair(-1.0, -1.0), drawing.delta(0, 0, 0, 0, 0));
    // The arguments are piece, element, point, set and size, so this is corner 1 in size L: the
    // last pair of rule 2.
    EXPECT_EQ(std::make_pair(2.0, 0.0), drawing.delta(0, 0, 1, 0, 2));
    EXPECT_EQ(std::make_pair(2.0, 3.0), drawing.delta(0, 0, 2, 0, 2));
    // In L the neighbours hold (2, 3) from rule 3 and (1, 1) from rule 1. With weights 1/3 and 2/3
    // the corner gets (4/3, 5/3).
    std::pair<double, double> const between = drawing.delta(0, 0, 3, 0, 2);
    EXPECT_NEAR(2.0 / 3.0 * 1.0 + 1.0 / 3.0 * 2.0, between.first, 1e-12);
    EXPECT_NEAR(2.0 / 3.0 * 1.0 + 1.0 / 3.0 * 3.0, between.second, 1e-12);
    EXPECT_EQ(std::make_pair(0.0, 0.0), drawing.delta(0, 0, 3, 0, 1));
    // The internal line, on its layer, with its two ends.
    DXFGetElementAttributes(drawing.h, 0, 1, &type, &closed);
    // An internal element's type is the number of the layer it was drawn on.
    EXPECT_EQ(8, type);
    EXPECT_EQ(0, closed);
    ASSERT_EQ(2, drawing.points(0, 1));
    EXPECT_DOUBLE_EQ(20.0, pointOf(drawing, 0, 1, 1).x);
    // Attributes: the annotation's flat 1 comes after the quantity and so changes nothing.
    char *description = nullptr, *category = nullptr, *fabric = nullptr;
    int q1 = 0, q2 = 0, fx = 0, fy = 0, fxy = 0;
    DXFGetPieceAttributesEx(drawing.h, 0, &description, &category, &q1, &q2, &fx, &fy, &fxy, &fabric);
    EXPECT_STREQ("FRONT PANEL", description);
    EXPECT_STREQ("SHELL", category);
    EXPECT_STREQ("DENIM", fabric);
    EXPECT_EQ(2, q1);
    EXPECT_EQ(1, q2);
    EXPECT_EQ(1, fx);
    EXPECT_EQ(0, fy);
}

TEST(DxfLoader, EnglishUnitsAreMultipliedBy254)
{
    DxfFolder folder;
    folder.write("style.rul", kRules);
    Loaded drawing(folder.write("style.dxf", ruleDrawing("ENGLISH", "style")));
    ASSERT_EQ(0, drawing.status);
    PointSeen const notched = pointOf(drawing, 0, 0, 2);
    EXPECT_DOUBLE_EQ(100.0 * 25.4, notched.x);
    EXPECT_DOUBLE_EQ(50.0 * 25.4, notched.y);
    // Lengths are scaled, the notch depth among them; the angle on the next line is not.
    EXPECT_DOUBLE_EQ(5.0 * 25.4, notched.depth);
    EXPECT_DOUBLE_EQ(90.0, notched.angle);
    // The table itself says METRIC, yet its offsets are multiplied as well: the units of the
    // drawing decide for both. Rule 3 gives (-2, -3) in size S.
    std::pair<double, double> const d = drawing.delta(0, 0, 2, 0, 0);
    EXPECT_NEAR(-2.0 * 25.4, d.first, 1e-9);
    EXPECT_NEAR(-3.0 * 25.4, d.second, 1e-9);
}

TEST(DxfLoader, RuleTableNamesCannotLeaveTheDrawingsFolder)
{
    DxfFolder folder;
    // The folder has to exist first, since opening a file for writing does not create its parents.
    ASSERT_TRUE(QDir(folder.folder()).mkpath(QStringLiteral("sub")));
    // The table outside the drawing's folder has two sizes, the one inside three.
    std::string const outside = "NUMBER OF SIZES: 2\nSIZE LIST: A B\nSAMPLE SIZE: B\n";
    // This table would be the one found if the name were followed as a path. It has other sizes
    // than the one in sub, so the size list alone tells which file was read.
    std::string const outsidePath = folder.write("t.rul", outside);
    folder.write("sub/t.rul", kRules);
    struct Case
    {
        std::string name;
        std::vector<std::string> sizes;
    } const cases[] = {
        {"../t", {"S", "M", "L"}},
        {"..\\t", {"S", "M", "L"}},
        {outsidePath.substr(0, outsidePath.size() - 4), {"S", "M", "L"}},
        {"../missing", {"M"}},
        {"sub/", {"M"}},
    };
    // The first three names, the last of them an absolute path without its ".rul", are cut down to
    // "t" and so find sub/t.rul. "missing" has no table and "sub/" has nothing after the slash;
    // both leave the drawing with its sample size M.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded drawing(folder.write("sub/d.dxf", ruleDrawing("METRIC", c.name.c_str())));
        ASSERT_EQ(0, drawing.status);
        EXPECT_EQ(c.sizes, drawing.sizes(0));
    }
}

TEST(DxfLoader, RuleTablesThatCannotBeReadOnlyTakeTheGradingAway)
{
    DxfFolder folder;
    std::string const drawingPath = folder.write("d.dxf", ruleDrawing("METRIC", "t"));
    // The same drawing is loaded again each time and just t.rul changes in between. A table that
    // can't be used must cost the grading alone: the piece and its four points are still there.
    auto expectUngraded = [&](char const* what) {
        SCOPED_TRACE(what);
        Loaded drawing(drawingPath);
        ASSERT_EQ(0, drawing.status);
        EXPECT_EQ(std::vector<std::string>{"M"}, drawing.sizes(0));
        EXPECT_EQ(1, drawing.pieces());
        EXPECT_EQ(4, drawing.points(0, 0));
    };
    // The list names one size while the count claims a hundred million, so trusting the count
    // would mean a huge allocation.
    folder.write("t.rul", "NUMBER OF SIZES: 100000000\nSIZE LIST: S\n");
    expectUngraded("a size count past what a line can hold");
    // mkfifo fails if the name is already taken, so the previous table has to go first.
    QFile::remove(QString::fromStdString(folder.path("t.rul")));
    // Opening a FIFO for reading normally waits until something opens it for writing, which
    // nothing does here. A loader that opened it in the plain way would hang the test instead of
    // failing it.
    ASSERT_EQ(0, ::mkfifo(folder.path("t.rul").c_str(), 0600));
    expectUngraded("a FIFO is not waited on");
    QFile::remove(QString::fromStdString(folder.path("t.rul")));
    // The target is a table that reads well under its own name, so the missing grading can come
    // from nothing but the link.
    std::string const real = folder.write("real.rul", kRules);
    ASSERT_TRUE(QFile::link(QString::fromStdString(real), QString::fromStdString(folder.path("t.rul"))));
    expectUngraded("a link is not followed");
}

// Builds a drawing without a rule table or units, so its sizes come from the "Size:" texts of the
// blocks. A null sample leaves the "Sample Size:" text out. The end mark of each block's text is
// cut off so that one remains, at the end.
std::string sizeDrawing(std::vector<DxfText> const& blocks, char const* sample)
{
    std::string text = "  0\nSECTION\n  2\nBLOCKS\n";
    for (DxfText const& block : blocks)
        text += block.str().substr(0, block.str().size() - 8);
    DxfText tail;
    tail.endSection().section("ENTITIES");
    if (sample)
        tail.text(std::string("Sample Size:") + sample);
    return text + tail.endSection().str();
}

TEST(DxfLoader, BlocksPerSizeGradeEntryByEntry)
{
    DxfFolder folder;
    // An empty block, as other programs write for their model space, takes no part.
    DxfText empty;
    empty.block("$MODEL_SPACE").endBlock();
    // In XL a point stands where the internal line stands in the others.
    Loaded drawing(folder.write("d.dxf", sizeDrawing({empty, frontBlock("S", -4, false), frontBlock("M", 0, false),
                                                       frontBlock("L", 6, false), frontBlock("XL", 9, false, true)},
                                                      "M")));
    ASSERT_EQ(0, drawing.status);
    // The sizes stand in the order of their blocks, and the empty block adds none.
    EXPECT_EQ((std::vector<std::string>{"S", "M", "L", "XL"}), drawing.sizes(0));
    EXPECT_EQ(1, drawing.base(0));
    ASSERT_EQ(1, drawing.pieces());
    // With grow -4, corner 2 is at (96, 46) in S against (100, 50) in M. Offsets come from
    // comparing the same point of the same entity in two blocks.
    EXPECT_EQ(std::make_pair(-4.0, -4.0), drawing.delta(0, 0, 2, 0, 0));
    EXPECT_EQ(std::make_pair(6.0, 0.0), drawing.delta(0, 0, 1, 0, 2));
    EXPECT_EQ(std::make_pair(0.0, 0.0), drawing.delta(0, 0, 0, 0, 2));
    // The line's second end is at 26 in L and 20 in M.
    EXPECT_EQ(std::make_pair(6.0, 0.0), drawing.delta(0, 1, 1, 0, 2));
    // An entry of another kind is no graded position: the line keeps no offset in XL.
    EXPECT_EQ(std::make_pair(9.0, 9.0), drawing.delta(0, 0, 2, 0, 3));
    EXPECT_EQ(std::make_pair(0.0, 0.0), drawing.delta(0, 1, 0, 0, 3));
    EXPECT_EQ(std::make_pair(0.0, 0.0), drawing.delta(0, 1, 1, 0, 3));
}

TEST(DxfLoader, BlockNamesAttributesAndDefaults)
{
    DxfFolder folder;
    // Three corners are enough for a boundary.
    auto square = [](DxfText& t) { t.polyline(1, true, {{0, 0}, {10, 0}, {10, 10}}); };
    DxfText nameless;
    // The block's own name is not used for the piece: without a "Piece Name:" text it reads back
    // as UNKNOWN, not X.
    nameless.block("X");
    square(nameless);
    nameless.endBlock();
    {
        SCOPED_TRACE("no texts: UNKNOWN in size 0");
        Loaded drawing(folder.write("a.dxf", sizeDrawing({nameless}, nullptr)));
        ASSERT_EQ(0, drawing.status);
        EXPECT_EQ("UNKNOWN", drawing.pieceName(0));
        EXPECT_EQ(std::vector<std::string>{"0"}, drawing.sizes(0));
    }
    // Without a quantity text the pair is 1, 0, and a single number fills the first place. The
    // annotation is split at blanks, so "Description=FRONT PANEL" leaves PANEL as a token of its
    // own, which replaces FRONT. A Flat given earlier overrules the second quantity: 2,0 becomes
    // 2, 2 with Flat=2, and 2,2 becomes 2, 0 with Flat=1.
    struct Case
    {
        char const* name;
        std::vector<std::string> texts;
        char const* description;
        int quantity1, quantity2;
    } const cases[] = {
        {"annotation without keys", {"ANNOTATION: FRONT PANEL"}, "FRONT PANEL", 1, 0},
        {"last annotation token no key", {"Annotation: Description=FRONT PANEL"}, "PANEL", 1, 0},
        {"one quantity", {"Quantity: 3"}, "", 3, 0},
        {"flat 2 before the quantity", {"ANNOTATION: Flat=2", "Quantity: 2,0"}, "", 2, 2},
        {"flat 1 before the quantity", {"ANNOTATION: Flat=1", "Quantity: 2,2"}, "", 2, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        DxfText first, second, third;
        for (DxfText* t : {&first, &second, &third}) {
            t->block("B");
            square(*t);
            // The blank after one colon and the tab after the other must both be skipped, or the
            // size would not match the sample M.
            t->text("Piece Name: FRONT").text("Size:\tM");
            for (std::string const& text : c.texts)
                t->text(text);
            t->endBlock();
        }
        Loaded drawing(folder.write("b.dxf", sizeDrawing({first, second, third}, "M")));
        ASSERT_EQ(0, drawing.status);
        // The older FRONT blocks make room for the newer ones: the first two end as FRONT1.
        ASSERT_EQ(3, drawing.pieces());
        EXPECT_EQ("FRONT1", drawing.pieceName(0));
        EXPECT_EQ("FRONT1_1", drawing.pieceName(1));
        EXPECT_EQ("FRONT", drawing.pieceName(2));
        char *description = nullptr, *category = nullptr, *fabric = nullptr;
        int q1 = 0, q2 = 0, fx = 0, fy = 0, fxy = 0;
        // Piece 2 comes from the newest block, the one that kept its name.
        DXFGetPieceAttributesEx(drawing.h, 2, &description, &category, &q1, &q2, &fx, &fy, &fxy, &fabric);
        EXPECT_STREQ(c.description, description);
        EXPECT_EQ(c.quantity1, q1);
        EXPECT_EQ(c.quantity2, q2);
    }
}

// Each newer block renames every older block of its name and size (without regard to case),
// once: a renamed block may meet another of its new name, and both then go on together. The
// names as the rule gives them, worked out by hand, then made unique by the drawing ("_n").
TEST(DxfLoader, OlderBlocksOfANameAreRenamedTogether)
{
    DxfFolder folder;
    // All the blocks are called "B" and differ in the "Piece Name:" text, which is the name that
    // the renaming looks at.
    auto blocksNamed = [](std::vector<std::string> const& names) {
        std::vector<DxfText> blocks;
        for (std::string const& name : names) {
            DxfText t;
            t.block("B").polyline(1, true, {{0, 0}, {10, 0}, {10, 10}}).text("Piece Name:" + name).text("Size:M");
            blocks.push_back(t.endBlock());
        }
        return blocks;
    };
    // In the second row "a" renames A to A1, keeping the older spelling, and then A1 renames that
    // one to A2. In the third, A09 is a different name from A9 and so pushes nothing on. The
    // pieces are listed in the order of their blocks.
    struct Case
    {
        std::vector<std::string> blocks;
        std::vector<std::string> pieces;
    } const cases[] = {
        // A; A -> A1; A1 renames the first to A2; A renames the second to A1 beside the third;
        // A1 renames both to A2 beside the first; A2 renames all three to A3.
        {{"A", "A", "A1", "A", "A1", "A2"}, {"A3", "A3_1", "A3_2", "A", "A1", "A2"}},
        {{"A", "a", "A1"}, {"A2", "a", "A1"}},
        {{"A9", "A9", "A9", "A09"}, {"A10", "A10_1", "A9", "A09"}},
        // Renames passing through a 9: B8 -> B9 -> B10 -> B11.
        {{"B8", "B8", "B9", "B8", "B9", "B10"}, {"B11", "B11_1", "B11_2", "B8", "B9", "B10"}},
        // Only digits count as the number: a sign or a dot before it, or at the end, does not.
        {{"A-9", "A-9"}, {"A-10", "A-9"}},
        {{"B-", "B-"}, {"B-1", "B-"}},
        {{"7", "7"}, {"8", "7"}},
    };
    for (Case const& c : cases) {
        Loaded drawing(folder.write("names.dxf", sizeDrawing(blocksNamed(c.blocks), "M")));
        ASSERT_EQ(0, drawing.status);
        std::vector<std::string> names;
        for (int p = 0; p < drawing.pieces(); ++p)
            names.push_back(drawing.pieceName(p));
        EXPECT_EQ(c.pieces, names);
    }
}

TEST(DxfLoader, APolylineWithoutSeqendTakesItsVerticesUpToTheBlocksEnd)
{
    DxfFolder folder;
    for (bool internal : {false, true}) {
        SCOPED_TRACE(internal ? "an internal line last" : "the boundary last");
        DxfText t;
        t.block("B").text("Piece Name:A").text("Size:M");
        // An internal line alone would not load, because a block needs a boundary; so it comes
        // after a complete one.
        if (internal)
            t.polyline(1, true, {{0, 0}, {10, 0}, {10, 10}});
        t.g(0, "POLYLINE").g(8, internal ? "8" : "1").g(66, "1").g(70, internal ? "0" : "1");
        // Gives (0, 1), (5, 2), (5, 2), (0, 1). The count of 4 below also shows that a repeated
        // vertex and a last one equal to the first are kept.
        for (double x : {0.0, 5.0, 5.0, 0.0})
            t.g(0, "VERTEX").g(8, internal ? "8" : "1").g(10, x).g(20, x == 0.0 ? 1.0 : 2.0);
        Loaded drawing(folder.write("open.dxf", sizeDrawing({t.endBlock()}, "M")));
        ASSERT_EQ(0, drawing.status) << DXFGetLoadMessage();
        ASSERT_EQ(1, drawing.pieces());
        ASSERT_EQ(internal ? 2 : 1, drawing.elements(0));
        EXPECT_EQ(4, drawing.points(0, internal ? 1 : 0));
    }
}

TEST(DxfLoader, ANotchMarksTheVertexOfExactlyItsPosition)
{
    // A notch point 1e-17 off the vertex (100, 0) is another position; one at (100, 50) is the
    // corner's own.
    DxfFolder folder;
    DxfText t;
    t.block("B").text("Piece Name:A").text("Size:M").polyline(1, true, {{0, 0}, {100, 0}, {100, 50}, {0, 50}});
    // Passed as strings because the overload for numbers writes four decimals, which would turn
    // 1e-17 into 0 and put the notch on the vertex.
    t.g(0, "POINT").g(8, "4").g(10, "100.0").g(20, "0.00000000000000001").g(38, 5.0);
    t.g(0, "POINT").g(8, "4").g(10, "100.0").g(20, "50.0").g(38, 5.0);
    Loaded drawing(folder.write("notch.dxf", sizeDrawing({t.endBlock()}, "M")));
    ASSERT_EQ(0, drawing.status) << DXFGetLoadMessage();
    EXPECT_EQ(0, pointOf(drawing, 0, 0, 1).notch);
    EXPECT_EQ(1, pointOf(drawing, 0, 0, 2).notch);
}

// One piece of `vertices` boundary points in size M of a rule table of `sizes` sizes (named
// by one letter each, so that the list fits its line).
std::string gradedSquare(DxfFolder& folder, int vertices, int sizes, void (*more)(DxfText&) = nullptr)
{
    // M comes first and the rest are called S, which gives exactly `sizes` names. The repeated
    // name does no harm to the count.
    std::string list = "M";
    for (int k = 1; k < sizes; ++k)
        list += " S";
    // The table has no rules at all. The bound is on points times sizes, whether or not a point is
    // graded.
    folder.write("t.rul", "UNITS: METRIC\nNUMBER OF SIZES: " + std::to_string(sizes) + "\nSIZE LIST: " + list
                              + "\nSAMPLE SIZE: M\n");
    std::vector<std::pair<double, double>> outline;
    // The points lie on a circle of radius 100. At 2500 of them the spacing is about 0.25 mm, so
    // they stay distinct after rounding to four decimals.
    for (int k = 0; k < vertices; ++k)
        outline.push_back({std::cos(k * 6.283185307179586 / vertices) * 100.0, std::sin(k * 6.283185307179586 / vertices) * 100.0});
    DxfText t;
    t.section("BLOCKS").block("FRONT_M").polyline(1, true, outline).text("Piece Name:FRONT").text("Size:M");
    // Runs before ENDBLK, so what it adds belongs to the same block. The parameter is a plain
    // function pointer, so a lambda passed here can't capture.
    if (more)
        more(t);
    t.endBlock();
    t.endSection().section("ENTITIES").text("Piece Name:FRONT").text("Sample Size:M").text("Units:METRIC");
    t.text("Grade Rule Table:t").g(0, "INSERT").g(8, "1").g(2, "FRONT_M").g(10, 0.0).g(20, 0.0).endSection();
    return folder.write("graded.dxf", t.str());
}

// The bound on points times sizes is the loader's own, against files made to exhaust it.
TEST(DxfLoader, GradedValuesPastTheBoundAreRefusedInWords)
{
    DxfFolder folder;
    {
        // 4000 * 2501 = 10004000 is refused, while 4000 * 2500 = 10000000 further down is exactly
        // the bound and loads. Status 5 is also used for drawings without usable pieces, so the
        // message is what tells the two apart.
        Loaded drawing(gradedSquare(folder, 2501, 4000));
        EXPECT_EQ(5, drawing.status);
        EXPECT_EQ(nullptr, drawing.h);
        EXPECT_STREQ("more than 10000000 graded values (4000 sizes times 2501 points)", DXFGetLoadMessage());
    }
    Loaded drawing(gradedSquare(folder, 2500, 4000));
    ASSERT_EQ(0, drawing.status) << DXFGetLoadMessage();
    EXPECT_EQ(4000u, drawing.sizes(0).size());
    EXPECT_EQ(2500, drawing.points(0, 0));
}

// Of the entities past the notch layer only points carry graded values: at the bound a text
// there changes nothing, a point goes past it.
TEST(DxfLoader, OnlyPointsPastTheNotchLayerCountTowardsTheBound)
{
    DxfFolder folder;
    {
        // Layer 8 is past the notch layer 4, so the point becomes an element and raises the count
        // from 2500 to 2501.
        Loaded drawing(gradedSquare(folder, 2500, 4000, [](DxfText& t) { t.point(8, 1, 1); }));
        EXPECT_EQ(5, drawing.status);
        EXPECT_STREQ("more than 10000000 graded values (4000 sizes times 2501 points)", DXFGetLoadMessage());
    }
    Loaded drawing(gradedSquare(folder, 2500, 4000, [](DxfText& t) { t.text("Note", 1, 1, 8); }));
    EXPECT_EQ(0, drawing.status) << DXFGetLoadMessage();
}

TEST(DxfLoader, ALineEndsAtItsSecondPoint)
{
    DxfFolder folder;
    DxfText t;
    t.block("B").text("Piece Name:A").text("Size:M").polyline(1, true, {{0, 0}, {100, 0}, {100, 50}, {0, 50}});
    t.g(0, "LINE").g(8, "8").g(10, 10.0).g(20, 10.0).g(11, 20.0).g(21, 30.0);
    Loaded drawing(folder.write("line.dxf", sizeDrawing({t.endBlock()}, "M")));
    ASSERT_EQ(0, drawing.status) << DXFGetLoadMessage();
    // Element 0 is the boundary, so the line is element 1. Its second point comes from groups 11
    // and 21.
    EXPECT_DOUBLE_EQ(20.0, pointOf(drawing, 0, 1, 1).x);
    EXPECT_DOUBLE_EQ(30.0, pointOf(drawing, 0, 1, 1).y);
}

// A sparse file just past the largest drawing read.
std::string hugeFile(DxfFolder const& folder)
{
    std::string const path = folder.write("huge.dxf", "  0\nSECTION\n");
    QFile file(QString::fromStdString(path));
    EXPECT_TRUE(file.resize(kDxfMaxFileSize + 1));
    return path;
}

TEST(DxfLoader, FilesThatYieldNoDrawing)
{
    DxfFolder folder;
    DxfText noBoundary;
    noBoundary.block("B").text("Piece Name:A").text("Size:M").polyline(8, false, {{0, 0}, {1, 1}}).endBlock();
    DxfText otherSize;
    otherSize.block("B").text("Piece Name:A").text("Size:L").polyline(1, true, {{0, 0}, {1, 1}, {1, 0}}).endBlock();
    // Status 3 stands for a path that gives no readable content, 5 for text that was read but
    // holds no piece to build, be it for lack of blocks, of a boundary or of the sample size.
    struct Case
    {
        char const* name;
        std::string path;
        int status;
    } const cases[] = {
        {"missing", folder.path("none.dxf"), 3},
        {"empty", folder.write("empty.dxf", ""), 3},
        {"a folder", folder.folder().toStdString(), 3},
        {"larger than a drawing is read", hugeFile(folder), 3},
        {"no blocks", folder.write("plain.dxf", DxfText().section("ENTITIES").text("Sample Size:M").endSection().str()),
         5},
        {"no boundary in the sample size", folder.write("open.dxf", sizeDrawing({noBoundary}, "M")), 5},
        {"no block of the sample size", folder.write("other.dxf", sizeDrawing({otherSize}, "M")), 5},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The handle starts non-null, so the check below shows that the loader itself clears it on
        // failure. This made-up value must not be released or passed on.
        void* handle = reinterpret_cast<void*>(1);
        EXPECT_EQ(c.status, DXFLoadFromFile(&handle, c.path.c_str()));
        EXPECT_EQ(nullptr, handle);
    }
}

} // namespace

// A LINE or POINT on the notch layer 4 is no element, on layer 5 it is; a polyline is closed
// by a group 70 of 1; the notch depth is the larger of groups 38 and 30 either way round.
TEST(DxfLoader, EntitiesOnEachSideOfTheNotchLayerAndTheClosedFlag)
{
    DxfFolder folder;
    DxfText t;
    t.block("B").text("Piece Name:A").text("Size:M").polyline(1, true, {{0, 0}, {100, 0}, {100, 50}, {0, 50}});
    // Here group 30 is the larger, the reverse of frontBlock, so taking group 38 alone would give
    // 4.
    t.g(0, "POINT").g(8, "4").g(10, 100.0).g(20, 50.0).g(38, 4.0).g(30, 5.0);
    // (7, 7) is no vertex, so this layer 4 point marks nothing and adds no element either.
    t.point(4, 7, 7).point(5, 8, 8);
    t.g(0, "LINE").g(8, "4").g(10, 1.0).g(20, 1.0).g(11, 2.0).g(21, 2.0);
    t.g(0, "LINE").g(8, "5").g(10, 3.0).g(20, 3.0).g(11, 4.0).g(21, 4.0);
    t.polyline(8, false, {{10, 10}, {20, 10}, {20, 20}});
    t.polyline(9, true, {{30, 10}, {40, 10}, {40, 20}});
    Loaded drawing(folder.write("layers.dxf", sizeDrawing({t.endBlock()}, "M")));
    ASSERT_EQ(0, drawing.status) << DXFGetLoadMessage();
    ASSERT_EQ(5, drawing.elements(0));
    std::vector<std::pair<int, int>> typesAndClosed;
    for (int e = 0; e < 5; ++e) {
        int type = 0, closed = 0;
        DXFGetElementAttributes(drawing.h, 0, e, &type, &closed);
        typesAndClosed.emplace_back(type, closed);
    }
    // After the boundary, the elements follow in the order of the file: the point and the line on
    // layer 5, then the polylines on 8 and 9. The line on layer 4 is missing.
    EXPECT_EQ((std::vector<std::pair<int, int>>{{1, 1}, {5, 0}, {5, 0}, {8, 0}, {9, 1}}), typesAndClosed);
    EXPECT_DOUBLE_EQ(8.0, pointOf(drawing, 0, 1, 0).x);
    EXPECT_DOUBLE_EQ(3.0, pointOf(drawing, 0, 2, 0).x);
    EXPECT_DOUBLE_EQ(5.0, pointOf(drawing, 0, 0, 2).depth) << "group 30 the larger";
}

// Rule number 0 grades nothing even when the table holds a rule 0; the third table is read
// only after the second.
TEST(DxfLoader, RuleZeroGradesNothingAndTheThirdTableNeedsTheSecond)
{
    DxfFolder folder;
    // The 9s appear in no other rule, so an offset of 9 would show at once that rule 0 had been
    // applied.
    folder.write("t.rul", kRules + "RULE: DELTA 0\n    9.0000,   9.0000    9.0000,   9.0000    9.0000,   9.0000\n");
    std::string const second = "UNITS: METRIC\nNUMBER OF SIZES: 2\nSIZE LIST: A B \nSAMPLE SIZE: A\n"
                               "RULE: DELTA 1\n    0.0000,   0.0000    1.0000,   1.0000\n";
    DxfText t;
    t.section("BLOCKS").block("FRONT_M").polyline(1, true, {{0, 0}, {100, 0}, {100, 50}, {0, 50}});
    // Both neighbours of corner 0 have rule 1, which is (1, 1) in size L. Interpolating between
    // them gives (1, 1) whatever the distances are.
    t.text("# 0", 0, 0, 2).text("# 1", 100, 0, 2).text("# 1", 100, 50, 2).text("# 1", 0, 50, 2);
    t.text("Piece Name:FRONT").text("Size:M").endBlock();
    t.endSection().section("ENTITIES").text("Sample Size:M").text("Units:METRIC").text("Grade Rule Table:t");
    std::string const path = folder.write("d.dxf", t.endSection().str());
    {
        Loaded drawing(path);
        ASSERT_EQ(0, drawing.status);
        EXPECT_EQ(std::make_pair(1.0, 1.0), drawing.delta(0, 0, 0, 0, 2)) << "from its neighbours, not rule 0";
        EXPECT_EQ(1, drawing.count(DXFGetSizeSetsNum));
    }
    // The ending .ru2 is the third table and .ru1 the second. With .ru2 alone the search stops at
    // the missing second one, and the count stays at 1.
    folder.write("t.ru2", second);
    {
        Loaded drawing(path);
        ASSERT_EQ(0, drawing.status);
        EXPECT_EQ(1, drawing.count(DXFGetSizeSetsNum)) << "no second table, no third";
    }
    // The same text serves as both tables. Set 2 is the third, and its rule 1 gives (1, 1) in size
    // B.
    folder.write("t.ru1", second);
    Loaded drawing(path);
    ASSERT_EQ(0, drawing.status);
    ASSERT_EQ(3, drawing.count(DXFGetSizeSetsNum));
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), drawing.sizes(2));
    EXPECT_EQ(std::make_pair(1.0, 1.0), drawing.delta(0, 0, 1, 2, 1)) << "the third set's last size";
}

// The first "Sample Size:" text counts, the last "Units:" text; "Metric" without regard to case.
TEST(DxfLoader, TheFirstSampleSizeAndTheLastUnitsCount)
{
    struct Case
    {
        char const* name;
        std::vector<std::string> texts;
        double x;
    } const cases[] = {
        {"sample L before M, inches then metric", {"Sample Size:L", "Units:ENGLISH", "Sample Size:M", "Units: metric"}, 110},
        {"sample M before L, metric then inches", {"Sample Size: M", "Units:METRIC", "Sample Size:L", "Units:INCH"},
         100 * 25.4},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        DxfFolder folder;
        std::string text = "  0\nSECTION\n  2\nBLOCKS\n";
        // The same piece in two sizes, 100 wide in M and 110 in L. The x of corner 1 then shows
        // both which size became the base and which unit was applied: 110 means L in metric, 100 *
        // 25.4 means M in inches.
        for (double side : {100.0, 110.0}) {
            DxfText t;
            t.block("B").polyline(1, true, {{0, 0}, {side, 0}, {side, side}});
            t.text("Piece Name:FRONT").text(side < 105 ? "Size:M" : "Size:L").endBlock();
            text += t.str().substr(0, t.str().size() - 8);
        }
        DxfText tail;
        tail.endSection().section("ENTITIES");
        for (std::string const& t : c.texts)
            tail.text(t);
        Loaded drawing(folder.write("d.dxf", text + tail.endSection().str()));
        ASSERT_EQ(0, drawing.status) << DXFGetLoadMessage();
        ASSERT_EQ(1, drawing.pieces());
        EXPECT_DOUBLE_EQ(c.x, pointOf(drawing, 0, 0, 1).x);
    }
}
