/*
 * Exercises the conversion of IBA piece models into DXF drawings through the C-style IBA2DXF
 * calls, then reads the result back through the DXFGet calls. A typical test builds in-memory
 * models, adds them to a conversion under a block name, converts, and checks file names, blocks,
 * sizes, points and deltas of the resulting drawings. Two owners keep the raw pointers alive: one
 * for the models, one for the conversion handle. Tests that use both declare the models first, so
 * that reverse destruction releases the conversion before the models it was given. Drawings exist
 * after a successful convert, so they are read after the convert status has been asserted.
 */
#include "Iba2Dxf.h"
#include "Lectra/IbaModelBuilder.h"
#include "DxfData.h"
#include "IbaData.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace QorSystem;
using IbaModelBuilder::at;
using IbaModelBuilder::Dimension;
using IbaModelBuilder::Line;
using IbaModelBuilder::named;
using IbaModelBuilder::numbered;
using IbaModelBuilder::Point;

namespace {

// One (dx, dy) for each size of a single dimension, in the model's unit of a hundredth of a
// centimetre. A vector of these is indexed first by dimension, then by size.
typedef std::vector<std::pair<int, int>> Pairs;

// Owns the models handed out by add and releases them when the test ends, also when an ASSERT
// leaves the test early. The pointers it returns are borrowed and must not be released by the
// test.
struct Models {
    ~Models()
    {
        for (iba_file_data* m : list)
            IBADataReleaseFile(m);
    }
    iba_file_data* add(std::vector<Dimension> const& dims, std::vector<Line> const& lines)
    {
        list.push_back(IbaModelBuilder::build(dims, lines));
        return list.back();
    }
    std::vector<iba_file_data*> list;
};

// A three-corner outline, each corner graded in every dimension by its own delta.
std::vector<Line> triangle(std::vector<Pairs> deltas = {})
{
    // All three corners receive the same delta table, so a test can check whichever corner suits
    // it. With the default empty table the corners carry no deltas, which is enough for tests
    // about names and layout. The trailing true closes the line.
    return { { { at(0, 0, deltas), at(1000, 0, deltas), at(0, 500, deltas) }, true } };
}

// A conversion handle released at the end of the test.
struct Conversion {
    // Creation status is stored instead of asserted because a gtest ASSERT returns from the
    // enclosing function and cannot be used in a constructor. The strings are local and non-const
    // since the call wants writable char pointers.
    Conversion(int flags, int main, int second, std::string directory = "out")
    {
        std::string model = "MODEL";
        status = IBA2DXFCreateConversion(&handle, &directory[0], &model[0], flags, main, second);
    }
    ~Conversion()
    {
        // A refused creation leaves the handle null, and there is then nothing to release.
        if (handle)
            IBA2DXFReleaseConversion(&handle);
    }
    // Takes the name by value to get a writable buffer for the call. The name becomes the block
    // name in the drawing. A failing ASSERT here returns from this helper and not from the test,
    // so the test goes on with one model fewer.
    void add(void* model, std::string name)
    {
        unsigned index = 0;
        ASSERT_EQ(0, IBA2DXFAddIBAFile(handle, model, &name[0], &index));
    }
    // Lists the output names in drawing order; a conversion without outputs gives an empty list.
    // EXPECT is used because ASSERT needs a function returning void.
    std::vector<std::string> fileNames() const
    {
        unsigned count = 0;
        IBA2DXFGetNumFiles(handle, &count);
        std::vector<std::string> out;
        for (unsigned i = 0; i < count; ++i) {
            char* name = nullptr;
            EXPECT_EQ(0, IBA2DXFGetFileName(handle, i, &name));
            out.push_back(name);
        }
        return out;
    }
    // Reaches into the conversion's own structure for the drawing. The at() call throws for an
    // index without an output, so check the number of files before looping over drawings.
    void* drawing(unsigned index) const { return conversionOf()->outputs.at(index).drawing; }
    iba2dxf_conversion* conversionOf() const { return static_cast<iba2dxf_conversion*>(handle); }
    void* handle = nullptr;
    int status = -1;
};

// Piece names in drawing order, which lets a test compare the number, order and suffixes of the
// blocks in one go.
std::vector<std::string> blockNames(void* drawing)
{
    int count = 0;
    DXFGetNumPieces(drawing, &count);
    std::vector<std::string> out;
    for (int p = 0; p < count; ++p) {
        char* name = nullptr;
        int q1 = 0, q2 = 0;
        char* fabric = nullptr;
        DXFGetPieceAttributes(drawing, p, &name, &q1, &q2, &fabric);
        out.push_back(name);
    }
    return out;
}

// Size names of one size set, in order. Pass base to get the index of the base size as well; with
// null that query is skipped.
std::vector<std::string> sizeNames(void* drawing, int set, int* base = nullptr)
{
    int count = 0;
    DXFGetSizesNum(drawing, set, &count);
    std::vector<std::string> out;
    for (int s = 0; s < count; ++s) {
        char* name = nullptr;
        DXFGetSizeName(drawing, set, s, &name);
        out.push_back(name);
    }
    if (base)
        DXFGetBaseSize(drawing, set, base);
    return out;
}

// Collects the many output parameters of the point query, so a test can name just the ones it
// checks.
struct DrawnPoint {
    int layer = 0, curve = 0, kind = 0;
    double x = 0, y = 0, depth = 0, angle = 0, group39 = 0;
};

// Reads a point as the drawing currently gives it. Tests that check coordinates call
// DXFResetActiveSize first, so that x and y are read from a known state.
DrawnPoint pointOf(void* drawing, int piece, int element, int point)
{
    DrawnPoint p;
    EXPECT_EQ(0,
        DXFGetPointAttributes(
            drawing, piece, element, point, &p.layer, &p.curve, &p.x, &p.y, &p.kind, &p.depth, &p.angle, &p.group39));
    return p;
}

// One (dx, dy) in millimetres for each size of the set. The loop runs over the set's sizes and not
// over the point's stored deltas, so a size lacking a delta still has an entry in the result.
std::vector<std::pair<double, double>> deltasOf(void* drawing, int piece, int element, int point, int set)
{
    int sizes = 0;
    DXFGetSizesNum(drawing, set, &sizes);
    std::vector<std::pair<double, double>> out;
    for (int s = 0; s < sizes; ++s) {
        double dx = 0, dy = 0;
        DXFGetDelta(drawing, piece, element, point, set, s, &dx, &dy);
        out.emplace_back(dx, dy);
    }
    return out;
}

} // namespace

// The basic path, with flags 0 and a single model. The second argument of numbered is the index of
// the base size, so 1 makes 36 the base. The drawing is named after the conversion's model name,
// the block after the name given on adding.
TEST(Iba2Dxf, OneDimensionGivesOneDrawingOfOneBlock)
{
    Models models;
    iba_file_data* front
        = models.add({ numbered({ 34, 36, 38 }, 1) }, triangle({ { { -20, -10 }, { 0, 0 }, { 20, 10 } } }));
    // The model's text ends up as the piece description and its name as the category; neither
    // replaces the block name FRONT.
    std::strcpy(front->text, "FRONT PANEL");
    std::strcpy(front->name, "SHIRT");
    Conversion conversion(0, 0, 1);
    conversion.add(front, "FRONT");
    ASSERT_EQ(0, IBA2DXFConvert(conversion.handle));
    EXPECT_EQ((std::vector<std::string> { "MODEL" }), conversion.fileNames());
    void* drawing = conversion.drawing(0);
    EXPECT_EQ((std::vector<std::string> { "FRONT" }), blockNames(drawing));
    int base = -1;
    EXPECT_EQ((std::vector<std::string> { "34", "36", "38" }), sizeNames(drawing, 0, &base));
    EXPECT_EQ(1, base);
    int sets = 0;
    DXFGetSizeSetsNum(drawing, &sets);
    EXPECT_EQ(1, sets);

    char* description = nullptr;
    char* category = nullptr;
    char* fabric = nullptr;
    int q1 = 0, q2 = 0, fx = 0, fy = 0, fxy = 0;
    DXFGetPieceAttributesEx(drawing, 0, &description, &category, &q1, &q2, &fx, &fy, &fxy, &fabric);
    EXPECT_STREQ("FRONT PANEL", description);
    EXPECT_STREQ("SHIRT", category);
    // No properties were set on this file, so these are the default quantities.
    EXPECT_EQ(1, q1);
    EXPECT_EQ(0, q2);

    int type = 0, closed = 0;
    DXFGetElementAttributes(drawing, 0, 0, &type, &closed);
    EXPECT_EQ(1, type);
    EXPECT_EQ(1, closed);
    DXFResetActiveSize(drawing, 0);
    DrawnPoint const corner = pointOf(drawing, 0, 0, 1);
    EXPECT_DOUBLE_EQ(100.0, corner.x) << "hundredths of a centimetre to millimetres";
    EXPECT_EQ(1, corner.layer);
    EXPECT_EQ(0, corner.curve);
    // Deltas are scaled like coordinates, by 0.1: (-20, -10) becomes (-2.0, -1.0).
    EXPECT_EQ((std::vector<std::pair<double, double>> { { -2.0, -1.0 }, { 0.0, 0.0 }, { 2.0, 1.0 } }),
        deltasOf(drawing, 0, 0, 1, 0));
}

// The sim dimension is the one of the first three that is neither main nor second: main 0 with
// second 1 leaves 2, main 0 with second 2 leaves 1. Its size labels become suffixes of the blocks,
// and also of the files when 0x8 splits the drawings. Flag 0x4 makes a file for each model instead
// of a common one.
TEST(Iba2Dxf, SimDimensionLaysOutBlocksOrDrawings)
{
    struct Case {
        char const* name;
        int flags, main, second, dimensions;
        std::vector<std::string> files;
        std::vector<std::vector<std::string>> blocks;
    };
    // In a common drawing the sim size is the outer loop and the model the inner one, hence P_A,
    // Q_A, P_B, Q_B. With 0x4 the model comes first, hence P_A, P_B, Q_A, Q_B for the files.
    std::vector<Case> const cases = {
        { "sim 2: blocks per sim size of every model", 0, 0, 1, 3, { "MODEL" }, { { "P_A", "Q_A", "P_B", "Q_B" } } },
        { "0x8: a drawing per sim size", 0x8, 0, 1, 3, { "MODEL_A", "MODEL_B" },
            { { "P_A", "Q_A" }, { "P_B", "Q_B" } } },
        { "main 0, second 2: sim 1", 0, 0, 2, 3, { "MODEL" }, { { "P_1", "Q_1", "P_2", "Q_2" } } },
        { "two dimensions: no sim", 0, 0, 1, 2, { "MODEL" }, { { "P", "Q" } } },
        { "per model with sim", 0x4, 0, 1, 3, { "P", "Q" }, { { "P_A", "P_B" }, { "Q_A", "Q_B" } } },
        { "per model, a drawing per sim size", 0x4 | 0x8, 0, 1, 3, { "P_A", "P_B", "Q_A", "Q_B" },
            { { "P_A" }, { "P_B" }, { "Q_A" }, { "Q_B" } } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Models models;
        // The trailing blanks in the first sim name check that the label is trimmed before it
        // becomes a suffix: the block is P_A.
        std::vector<Dimension> dims = { numbered({ 34, 36 }, 0), numbered({ 1, 2 }, 0), named({ "A   ", "B" }, 0) };
        // Cutting the list to two removes the sim dimension, and the names then carry no suffix.
        dims.resize(c.dimensions);
        Conversion conversion(c.flags, c.main, c.second);
        conversion.add(models.add(dims, triangle()), "P");
        conversion.add(models.add(dims, triangle()), "Q");
        ASSERT_EQ(0, IBA2DXFConvert(conversion.handle));
        // Must stop the test on a mismatch, as the loop below fetches one drawing for each
        // expected file.
        ASSERT_EQ(c.files, conversion.fileNames());
        for (std::size_t f = 0; f < c.files.size(); ++f)
            EXPECT_EQ(c.blocks[f], blockNames(conversion.drawing(unsigned(f))));
    }
}

// Each sim size gets its own block, with coordinates moved by that size's delta. Block 0 is size A
// at 100, thus 10.0 mm; block 1 is size B at 100 + 50 = 150, thus 15.0 mm. The main grading of 30
// stays 3.0 in both positions, since the sim shift goes into the coordinates and not into the
// deltas.
TEST(Iba2Dxf, CoordinatesAreTakenAtTheSimSize)
{
    Models models;
    // Sim dimension 2 with sizes A, B (base A); the corner moves by 50 in B.
    std::vector<Dimension> dims = { numbered({ 34, 36 }, 0), numbered({ 1 }, 0), named({ "A", "B" }, 0) };
    Conversion conversion(0, 0, 1);
    conversion.add(
        models.add(
            dims, { { { at(100, 0, { { { 0, 0 }, { 30, 0 } }, { { 0, 0 } }, { { 0, 0 }, { 50, 0 } } }) }, true } }),
        "P");
    ASSERT_EQ(0, IBA2DXFConvert(conversion.handle));
    void* drawing = conversion.drawing(0);
    DXFResetActiveSize(drawing, 0);
    EXPECT_DOUBLE_EQ(10.0, pointOf(drawing, 0, 0, 0).x);
    EXPECT_DOUBLE_EQ(15.0, pointOf(drawing, 1, 0, 0).x);
    EXPECT_EQ((std::vector<std::pair<double, double>> { { 0.0, 0.0 }, { 3.0, 0.0 } }), deltasOf(drawing, 1, 0, 0, 0))
        << "set 0 holds the main deltas";
}

// Flag 0x8000 folds the main and sim dimensions into one size set instead of making a block for
// each sim size. The second dimension, with its single size 5, does not enter the names.
TEST(Iba2Dxf, CombinedSizesSumTheirDeltas)
{
    Models models;
    std::vector<Dimension> dims = { named({ "S", "M" }, 1), numbered({ 5 }, 0), numbered({ 1, 2 }, 1) };
    Conversion conversion(0x8000, 0, 1);
    conversion.add(models.add(dims,
                       { { { at(0, 0, { { { -10, 0 }, { 0, 0 } }, { { 0, 0 } }, { { 0, -4 }, { 0, 0 } } }) }, true } }),
        "P");
    ASSERT_EQ(0, IBA2DXFConvert(conversion.handle));
    EXPECT_EQ((std::vector<std::string> { "MODEL" }), conversion.fileNames());
    void* drawing = conversion.drawing(0);
    int base = -1;
    EXPECT_EQ((std::vector<std::string> { "S_1", "S_2", "M_1", "M_2" }), sizeNames(drawing, 0, &base));
    // The main size varies slowest, so the base index is main base times sim count plus sim base:
    // 1 * 2 + 1 = 3, which is M_2.
    EXPECT_EQ(3, base);
    EXPECT_EQ((std::vector<std::string> { "P" }), blockNames(drawing));
    // S_1 takes (-10, 0) from S and (0, -4) from 1, giving (-10, -4), or (-1.0, -0.4) in
    // millimetres.
    EXPECT_EQ((std::vector<std::pair<double, double>> { { -1.0, -0.4 }, { -1.0, 0.0 }, { 0.0, -0.4 }, { 0.0, 0.0 } }),
        deltasOf(drawing, 0, 0, 0, 0));
}

// With 0x2 each dimension becomes a size set of the same index, with its own base and deltas. The
// third dimension is then a set like the others, so the block is not split and keeps the plain
// name P.
TEST(Iba2Dxf, DimensionsAsSetsCarryTheirOwnDeltas)
{
    Models models;
    std::vector<Dimension> dims = { numbered({ 34, 36 }, 0), named({ "S", "L" }, 1), numbered({ 7, 8, 9 }, 2) };
    Conversion conversion(0x2, 0, 1);
    conversion.add(
        models.add(dims,
            { { { at(
                    0, 0, { { { 0, 0 }, { 10, 0 } }, { { -20, 0 }, { 0, 0 } }, { { 0, -10 }, { 0, -5 }, { 0, 0 } } }) },
                true } }),
        "P");
    ASSERT_EQ(0, IBA2DXFConvert(conversion.handle));
    void* drawing = conversion.drawing(0);
    EXPECT_EQ((std::vector<std::string> { "P" }), blockNames(drawing)) << "no sim dimension";
    int sets = 0;
    DXFGetSizeSetsNum(drawing, &sets);
    ASSERT_EQ(3, sets);
    int base = -1;
    EXPECT_EQ((std::vector<std::string> { "S", "L" }), sizeNames(drawing, 1, &base));
    EXPECT_EQ(1, base);
    EXPECT_EQ((std::vector<std::pair<double, double>> { { -2.0, 0.0 }, { 0.0, 0.0 } }), deltasOf(drawing, 0, 0, 0, 1));
    EXPECT_EQ((std::vector<std::pair<double, double>> { { 0.0, -1.0 }, { 0.0, -0.5 }, { 0.0, 0.0 } }),
        deltasOf(drawing, 0, 0, 0, 2));

    // 0x2 leaves no sim dimension to split by, so combining it with 0x8 is rejected at creation
    // with status 2 and no handle is handed out.
    void* refused = nullptr;
    char dir[] = "out";
    char model[] = "M";
    EXPECT_EQ(2, IBA2DXFCreateConversion(&refused, dir, model, 0x2 | 0x8, 0, 1));
    EXPECT_EQ(nullptr, refused);
}

// Puts one line of each kind into a single piece, to check which become elements and which layer
// their points get.
TEST(Iba2Dxf, LinesPointsAndNotchesTakeTheirLayers)
{
    Models models;
    Point notched = at(0, 0);
    notched.notch = true;
    notched.notchX = 0;
    // The notch vector (0, -30) gives both values checked below: its length 30 scales to a depth
    // of 3.0 mm, and pointing straight down makes the angle 270.
    notched.notchY = -30;
    Point marked = at(100, 0);
    marked.attribute = 7;
    Point curve = at(50, 50);
    curve.corner = false;
    Line outline { { notched, marked, curve }, true };
    Line rLine { { at(1, 1), at(2, 2) }, false, 'R' };
    Line sew { { at(1, 1), at(2, 2) }, false, 'S' };
    Line grain { { at(1, 1), at(2, 2) }, false, 'Q' };
    // Differs from the plain internal line below only by the last member, so the two must still
    // end up with different types.
    Line cutout { { at(1, 1), at(2, 2) }, false, 0, true };
    Line internal { { at(1, 1), at(2, 2) }, false };
    Conversion conversion(0, 0, 1);
    conversion.add(models.add({ numbered({ 1 }, 0) }, { outline, rLine, sew, grain, cutout, internal }), "P");
    ASSERT_EQ(0, IBA2DXFConvert(conversion.handle));
    void* drawing = conversion.drawing(0);
    int elements = 0;
    DXFGetNumElements(drawing, 0, &elements);
    // Asserted before the elements are indexed: six lines go in and five elements come out, which
    // moves every element after the outline one place forward.
    ASSERT_EQ(5, elements) << "the R line gives no element";
    std::vector<int> types;
    for (int e = 0; e < elements; ++e) {
        int type = 0, closed = 0;
        DXFGetElementAttributes(drawing, 0, e, &type, &closed);
        types.push_back(type);
    }
    EXPECT_EQ((std::vector<int> { 1, 5, 7, 8, 11 }), types);
    DrawnPoint const notch = pointOf(drawing, 0, 0, 0);
    EXPECT_EQ(1, notch.kind);
    EXPECT_EQ(1, notch.layer);
    EXPECT_DOUBLE_EQ(3.0, notch.depth);
    EXPECT_DOUBLE_EQ(270.0, notch.angle);
    DrawnPoint const attributed = pointOf(drawing, 0, 0, 1);
    // Attribute 7 on a point without a notch moves it from the outline's layer 1 to layer 13; the
    // point kind remains 0.
    EXPECT_EQ(13, attributed.layer);
    EXPECT_EQ(0, attributed.kind);
    EXPECT_EQ(1, pointOf(drawing, 0, 0, 2).curve) << "an intermediate point is a curve point";
    EXPECT_EQ(5, pointOf(drawing, 0, 1, 0).layer) << "points take their element's type as layer";
}

// The angle arguments are the start point followed by the end point, and the result is in degrees.
// The size labels are checked here too, without running a conversion.
TEST(Iba2Dxf, NotchAnglesAndSizeLabels)
{
    // Equal x values make a vertical direction: down gives 270, up gives 90. A zero-length notch,
    // as in the third call, counts as up.
    EXPECT_DOUBLE_EQ(270.0, iba2dxf_get_notch_angle(5, 5, 5, 0));
    EXPECT_DOUBLE_EQ(90.0, iba2dxf_get_notch_angle(5, 5, 5, 9));
    EXPECT_DOUBLE_EQ(90.0, iba2dxf_get_notch_angle(5, 5, 5, 5));
    EXPECT_DOUBLE_EQ(0.0, iba2dxf_get_notch_angle(0, 0, 10, 0));
    EXPECT_NEAR(315.0, iba2dxf_get_notch_angle(0, 0, 10, -10), 1e-5) << "below the x axis wraps into [0, 360)";
    double const left = iba2dxf_get_notch_angle(0, 0, -10, 0);
    // The result is compared with a range because 180 is not met exactly. Replacing the constant
    // by a more precise pi would change this value and break the first bound.
    EXPECT_GT(left, 180.0) << "the shortened pi puts it just above";
    EXPECT_LT(left, 180.00001);

    Models models;
    iba_file_data* model = models.add({ named({ "10  ", "   ", "" }, 0) }, triangle());
    // Leaves the third size with neither a name nor a number, so its label is empty. A name made
    // of blanks keeps a single one, while trailing blanks after text are all dropped.
    model->dimensions[0].sizes[2].numeric = 0;
    EXPECT_EQ("10", iba2dxf_size_label(model, 0, 0));
    EXPECT_EQ(" ", iba2dxf_size_label(model, 0, 1));
    EXPECT_EQ("", iba2dxf_size_label(model, 0, 2));
}

// Status 4 means that the set of models cannot be converted as asked, including a set with no
// models. Status 2 means a bad argument, such as a null handle or the index of an output that does
// not exist.
TEST(Iba2Dxf, ModelsThatDoNotFitAreRefused)
{
    Models models;
    {
        SCOPED_TRACE("model-wide sizes differ");
        Conversion conversion(0, 0, 1);
        conversion.add(models.add({ numbered({ 1, 2 }, 0) }, triangle()), "P");
        // Without 0x4 both models would share one size set, which is impossible with two sizes
        // against three. The refusal must leave no partial outputs behind.
        conversion.add(models.add({ numbered({ 1, 2, 3 }, 0) }, triangle()), "Q");
        EXPECT_EQ(4, IBA2DXFConvert(conversion.handle));
        EXPECT_TRUE(conversion.fileNames().empty());
    }
    {
        SCOPED_TRACE("per model, no main dimension");
        // Main dimension 1 is requested of a model whose only dimension is 0. With 0x4 the models
        // are not combined, yet each still needs the main dimension.
        Conversion conversion(0x4, 1, 0);
        conversion.add(models.add({ numbered({ 1, 2 }, 0) }, triangle()), "P");
        EXPECT_EQ(4, IBA2DXFConvert(conversion.handle));
    }
    {
        SCOPED_TRACE("nothing added, nothing converted");
        Conversion conversion(0, 0, 1);
        EXPECT_EQ(4, IBA2DXFConvert(conversion.handle));
        EXPECT_EQ(2, IBA2DXFWriteFile(conversion.handle, 0));
        EXPECT_EQ(2, IBA2DXFConvert(nullptr));
    }
}

// Block names must be unique within a drawing, so the second P becomes P_1 and the first keeps its
// name.
TEST(Iba2Dxf, SameNameTwiceGetsASuffix)
{
    Models models;
    Conversion conversion(0, 0, 1);
    conversion.add(models.add({ numbered({ 1 }, 0) }, triangle()), "P");
    conversion.add(models.add({ numbered({ 1 }, 0) }, triangle()), "P");
    ASSERT_EQ(0, IBA2DXFConvert(conversion.handle));
    EXPECT_EQ((std::vector<std::string> { "P", "P_1" }), blockNames(conversion.drawing(0)));
}

// Checks the path handling with dots in both the folder and the file name. Extensions must be
// appended to the name, not put in place of what follows its last dot.
TEST(Iba2Dxf, FilesAreWrittenInTheAskedFolder)
{
    // Declared first so that the folder is removed last, after the conversion has been released.
    QTemporaryDir dir;
    Models models;
    std::string const folder = dir.path().toStdString() + "/set.b";
    QDir().mkpath(QString::fromStdString(folder));
    // Flag 0x1 asks for the grade-rule file, written beside the drawing with the extension RUL.
    Conversion conversion(0x1, 0, 1, folder);
    conversion.add(models.add({ numbered({ 34, 36 }, 0) }, triangle({ { { 0, 0 }, { 10, 5 } } })), "FRONT");
    ASSERT_EQ(0, IBA2DXFConvert(conversion.handle));
    char name[] = "FRONT.V2";
    // Assigned after converting: the name belongs to an output, and outputs exist only from then
    // on. It replaces the default name MODEL.
    ASSERT_EQ(0, IBA2DXFAssignFileName(conversion.handle, 0, name));
    char full[2048];
    ASSERT_EQ(0, IBA2DXFGetFullFileName(conversion.handle, 0, full));
    EXPECT_EQ(folder + "/FRONT.V2.DXF", std::string(full));
    ASSERT_EQ(0, IBA2DXFWriteFile(conversion.handle, 0));
    // The written drawing has a lower-case extension although the full name reported above ends in
    // .DXF. On a case-sensitive file system the two are different names.
    EXPECT_TRUE(QFile::exists(QString::fromStdString(folder + "/FRONT.V2.dxf")));
    EXPECT_TRUE(QFile::exists(QString::fromStdString(folder + "/FRONT.V2.RUL")));
    // The parent folder must hold nothing but set.b. A path cut at the folder's dot would leave a
    // stray file beside it.
    EXPECT_EQ(
        (QStringList { QStringLiteral("set.b") }), QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries));

    std::string const longName(1100, 'x');
    ASSERT_EQ(0, IBA2DXFAssignFileName(conversion.handle, 0, const_cast<char*>(longName.c_str())));
    EXPECT_EQ(3, IBA2DXFWriteFile(conversion.handle, 0)) << "a path past the limit is refused";
    // Only output 0 exists, so index 1 is a bad argument and gives 2, unlike the 3 for the long
    // path.
    EXPECT_EQ(2, IBA2DXFWriteFile(conversion.handle, 1));
}

// Adding only registers a file, so a null model is accepted as long as nothing is converted. Equal
// names are accepted as well, since suffixes are given on converting.
TEST(Iba2Dxf, EachAddedFileAnswersItsPosition)
{
    Conversion conversion(0, 0, -1);
    for (unsigned expected : { 0u, 1u }) {
        std::string name = "P";
        // A start value that is neither expected position, so a call that leaves the index
        // unwritten fails the test.
        unsigned index = 99;
        ASSERT_EQ(0, IBA2DXFAddIBAFile(conversion.handle, nullptr, &name[0], &index));
        EXPECT_EQ(expected, index);
    }
}

// Without 0x1 or 0x2 no grade-rule file is written; the properties set on a file reach its
// piece, with flips 0, 0, 0.
TEST(Iba2Dxf, PropertiesReachThePieceAndNoRulesAreWrittenUnasked)
{
    QTemporaryDir dir;
    Models models;
    Conversion conversion(0, 0, -1, dir.path().toStdString());
    conversion.add(models.add({ numbered({ 34, 36 }, 0) }, triangle({ { { 0, 0 }, { 10, 5 } } })), "FRONT");
    char fabric[] = "Wool";
    EXPECT_EQ(0, IBA2DXFSetIBAProperties(conversion.handle, 0, 2, 1, fabric));
    // One file was added, so index 1 is out of range and must be refused without disturbing the
    // properties of file 0.
    EXPECT_EQ(2, IBA2DXFSetIBAProperties(conversion.handle, 1, 2, 1, fabric));
    ASSERT_EQ(0, IBA2DXFConvert(conversion.handle));

    char* description = nullptr;
    char* category = nullptr;
    char* written = nullptr;
    // The flips start at -1 so that the zeros checked below prove they were really written.
    int quantity1 = 0, quantity2 = 0, flipX = -1, flipY = -1, flipXY = -1;
    ASSERT_EQ(0, DXFGetPieceAttributesEx(conversion.drawing(0), 0, &description, &category, &quantity1, &quantity2,
                     &flipX, &flipY, &flipXY, &written));
    EXPECT_EQ(2, quantity1);
    EXPECT_EQ(1, quantity2);
    EXPECT_STREQ("Wool", written);
    EXPECT_EQ(0, flipX);
    EXPECT_EQ(0, flipY);
    EXPECT_EQ(0, flipXY);

    ASSERT_EQ(0, IBA2DXFWriteFile(conversion.handle, 0));
    EXPECT_EQ((QStringList { QStringLiteral("MODEL.dxf") }), QDir(dir.path()).entryList(QDir::Files));
}

// Coordinates are taken at the base sizes, whatever size the caller left active.
TEST(Iba2Dxf, ASizeLeftActiveByTheCallerIsSetBack)
{
    Models models;
    Conversion conversion(0, 0, -1);
    void* model = models.add({ numbered({ 34, 36 }, 0) }, { { { at(100, 0, { { { 0, 0 }, { 30, 0 } } }) }, true } });
    // Makes 36 the active size, at which the corner lies at 100 + 30 = 130. Had the converter read
    // it as it stood, the x checked below would be 13.0 instead of 10.0.
    ASSERT_EQ(0, IBADataSetActiveSize(model, 0, 1));
    conversion.add(model, "P");
    ASSERT_EQ(0, IBA2DXFConvert(conversion.handle));
    void* drawing = conversion.drawing(0);
    DXFResetActiveSize(drawing, 0);
    EXPECT_DOUBLE_EQ(10.0, pointOf(drawing, 0, 0, 0).x);
}

// Only 0x10 makes inches; only the bits 0x20 to 0x800 reach a block's annotation flags.
TEST(Iba2Dxf, UnitAndAnnotationBitsReachEveryDrawing)
{
    // The last case sets bits on both sides of the annotation range: 0x1, 0x10 and 0x1000 to
    // 0x4000 must be masked away, leaving 0x7E0.
    struct Case {
        int flags, unit, annotation;
    } const cases[] = {
        { 0, 0, 0 },
        { 0x10, 1, 0 },
        { 0x20 | 0x800, 0, 0x820 },
        { 0x20, 0, 0x20 },
        { 0x800, 0, 0x800 },
        { 0x1 | 0x10 | 0x7E0 | 0x1000 | 0x2000 | 0x4000, 1, 0x7E0 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.flags);
        Models models;
        Conversion conversion(c.flags, 0, 1);
        conversion.add(models.add({ numbered({ 1, 2 }, 0) }, triangle()), "P");
        conversion.add(models.add({ numbered({ 1, 2 }, 0) }, triangle()), "Q");
        ASSERT_EQ(0, IBA2DXFConvert(conversion.handle));
        dxf_file* file = static_cast<dxf_file*>(conversion.drawing(0));
        EXPECT_EQ(c.unit, file->unit_flag);
        EXPECT_EQ(c.annotation, dxf_get_piece(file, 0)->annotation);
        EXPECT_EQ(c.annotation, dxf_get_piece(file, 1)->annotation) << "the last block too";
    }
}

// The main dimension must lie below every model's number of dimensions; the last model counts too.
TEST(Iba2Dxf, ModelWideValidationBoundsOfTheMainDimension)
{
    // Three models are added and only the last one varies, so a check that stops one model early
    // would miss it. With main 0 the dimension is present in every model, and the refusal then
    // comes from the unequal numbers of dimensions.
    struct Case {
        char const* name;
        int main, dimensionsOfLast, status;
    } const cases[] = {
        { "main is the last dimension", 1, 2, 0 },
        { "main one past the last", 2, 2, 4 },
        { "the last model has a dimension more", 0, 3, 4 },
        { "the last model has a dimension less", 0, 1, 4 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Models models;
        std::vector<Dimension> dims = { numbered({ 1, 2 }, 0), numbered({ 5, 6 }, 0), numbered({ 7, 8 }, 0) };
        std::vector<Dimension> two(dims.begin(), dims.begin() + 2);
        std::vector<Dimension> last(dims.begin(), dims.begin() + c.dimensionsOfLast);
        Conversion conversion(0, c.main, 3);
        conversion.add(models.add(two, triangle()), "P");
        conversion.add(models.add(two, triangle()), "Q");
        conversion.add(models.add(last, triangle()), "R");
        EXPECT_EQ(c.status, IBA2DXFConvert(conversion.handle));
        EXPECT_EQ(c.status == 0 ? 1u : 0u, conversion.fileNames().size());
    }
}

// A notch keeps the point on its element's layer whatever its attribute; 0x8000 wins over 0x8.
TEST(Iba2Dxf, ANotchedPointWithAnAttributeKeepsItsLayerAndCombiningWinsOverDrawingsPerSimSize)
{
    Models models;
    Point notched = at(0, 0);
    notched.notch = true;
    notched.notchX = 40;
    notched.notchY = 0;
    notched.attribute = 7;
    // With 0x8 alone these dimensions would give a drawing for each of the sim sizes 1 and 2.
    // Combining uses the sim dimension up in the size names, so a single MODEL remains.
    Conversion conversion(0x8000 | 0x8, 0, 1);
    std::vector<Dimension> dims = { named({ "S", "M" }, 0), numbered({ 5 }, 0), numbered({ 1, 2 }, 0) };
    conversion.add(models.add(dims, { { { notched, at(100, 0), at(0, 100) }, true } }), "P");
    ASSERT_EQ(0, IBA2DXFConvert(conversion.handle));
    ASSERT_EQ((std::vector<std::string> { "MODEL" }), conversion.fileNames());
    void* drawing = conversion.drawing(0);
    EXPECT_EQ((std::vector<std::string> { "S_1", "S_2", "M_1", "M_2" }), sizeNames(drawing, 0));
    DrawnPoint const p = pointOf(drawing, 0, 0, 0);
    // The same attribute 7 puts a point without a notch on layer 13; here the notch takes
    // precedence and the outline's layer 1 stays.
    EXPECT_EQ(1, p.layer);
    EXPECT_EQ(1, p.kind);
    EXPECT_DOUBLE_EQ(4.0, p.depth);
    EXPECT_DOUBLE_EQ(0.0, p.angle);
}

// A size the point has no delta for takes (0, 0), up to the last size.
TEST(Iba2Dxf, ASizeWithoutADeltaTakesZero)
{
    Models models;
    iba_file_data* model = models.add({ numbered({ 34, 36, 38 }, 0) }, triangle({ { { 5, 5 }, { 10, 10 }, { 15, 15 } } }));
    // Shortens the delta list of the first corner alone, before converting. The second corner
    // keeps all three deltas and shows that the zeros come from the missing entries, not from the
    // size set.
    model->lines[0].points[0].deltas[0].count = 1;
    Conversion conversion(0, 0, 1);
    conversion.add(model, "P");
    ASSERT_EQ(0, IBA2DXFConvert(conversion.handle));
    void* drawing = conversion.drawing(0);
    EXPECT_EQ((std::vector<std::pair<double, double>> { { 0.5, 0.5 }, { 0.0, 0.0 }, { 0.0, 0.0 } }),
        deltasOf(drawing, 0, 0, 0, 0));
    EXPECT_EQ((std::vector<std::pair<double, double>> { { 0.5, 0.5 }, { 1.0, 1.0 }, { 1.5, 1.5 } }),
        deltasOf(drawing, 0, 0, 1, 0));
}

// Combined sizes add both deltas in x as in y: (-10, 2) + (3, -4) in S_1.
TEST(Iba2Dxf, CombinedSizesAddBothCoordinatesOfBothDeltas)
{
    Models models;
    std::vector<Dimension> dims = { named({ "S", "M" }, 1), numbered({ 5 }, 0), numbered({ 1, 2 }, 1) };
    Conversion conversion(0x8000, 0, 1);
    conversion.add(models.add(dims,
                       { { { at(0, 0, { { { -10, 2 }, { 0, 0 } }, { { 0, 0 } }, { { 3, -4 }, { 0, 0 } } }) }, true } }),
        "P");
    ASSERT_EQ(0, IBA2DXFConvert(conversion.handle));
    // In order: S_1 is (-7, -2), S_2 is (-10, 2) alone, M_1 is (3, -4) alone, M_2 is zero, each
    // then scaled by 0.1. The pairs are compared exactly, without a tolerance, so a change in how
    // sums are scaled or rounded can fail here by the last bit.
    EXPECT_EQ((std::vector<std::pair<double, double>> { { -0.7, -0.2 }, { -1.0, 0.2 }, { 0.3, -0.4 }, { 0.0, 0.0 } }),
        deltasOf(conversion.drawing(0), 0, 0, 0, 0));
}
