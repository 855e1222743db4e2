/*
 * Loads whole piece files and checks the models that come out: lines split by record kind, arcs
 * divided into points, deltas spread over the sizes and blended for points between corners, size
 * names, and the result for files that are refused. The tests describe a piece with IbaFixture or
 * take one from the data folder; Loaded passes it through IBADataLoadFile and releases the models
 * when it goes out of scope, so handles and points taken from it must not outlive it. Two tests
 * change a loaded model in memory and grade its points again. The last one frees the lines one by
 * one and watches the arena blocks.
 */
#include "BenchPieces.h"
#include "IbaCurve.h"
#include "IbaData.h"
#include "IbaFixture.h"
#include "IbaModelBuilder.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace QorSystem;
using IbaFixture::Pairs;

namespace {

// Loads bytes through a file, as the conversion does; answers the load result.
class Loaded
{
public:
    // The file has to be closed before it is loaded: QFile buffers its writes, and an open file
    // could still lack its last bytes on disk.
    explicit Loaded(std::string const& bytes)
    {
        QString const path = dir.filePath(QStringLiteral("piece.iba"));
        QFile out(path);
        out.open(QIODevice::WriteOnly);
        out.write(bytes.data(), static_cast<qint64>(bytes.size()));
        out.close();
        result = IBADataLoadFile(path, &handle, 1.0, 0.025, models);
    }
    // Loads a file that exists already; the temporary folder stays empty.
    explicit Loaded(QString const& path) { result = IBADataLoadFile(path, &handle, 1.0, 0.025, models); }
    ~Loaded()
    {
        // The handle needs no release of its own, as it is the same pointer as the loaded model.
        // After a refused load the list is empty and nothing is released.
        for (iba_file_data* m : models)
            IBADataReleaseFile(m);
    }
    QTemporaryDir dir;
    void* handle = nullptr;
    std::vector<iba_file_data*> models;
    int result = -1;
};

// The default is mode 1, which needs no deltas and gives zero at all sizes.
IbaFixture::Point point(int kind, int mode = 1, Pairs deltas = {})
{
    IbaFixture::Point p;
    p.kind = kind;
    p.mode = mode;
    p.deltas = deltas;
    return p;
}

// A piece of one corner per record kind, each at (10 i, 0), graded over `sizes` sizes 1, 2, ...
// with the base at `base`.
IbaFixture::File piece(std::vector<int> const& kinds, int sizes = 1, int base = 1)
{
    IbaFixture::File f;
    // Break and last size coincide here, so no size lies beyond the break; tests of the break size
    // change these fields afterwards.
    f.sizes.first = 1, f.sizes.stepBelow = 1, f.sizes.base = base, f.sizes.stepAbove = 1;
    f.sizes.brk = sizes, f.sizes.last = sizes;
    // Points and coordinates are parallel lists: entry i of one belongs to entry i of the other. A
    // test that replaces the coordinates has to keep one entry per point, or the load answers
    // IbaLoadMissingCoordinates.
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        f.points.push_back(point(kinds[i]));
        f.coordinates.push_back({{static_cast<int>(10 * i), 0}});
    }
    return f;
}

// Takes a point's own offsets away, as a point the reader has yet to grade.
void dropDeltas(iba_point& p)
{
    // The arrays of a loaded point may lie in the arena of the model, where delete[] must not
    // touch them; this call comes first so that the point has arrays of its own.
    ASSERT_EQ(0, ibadata_own_arrays(p));
    for (unsigned k = 0; k < p.num_delta_arrays; ++k)
        delete[] p.deltas[k].delta;
    delete[] p.deltas;
    // Cleared so that grading finds a point without deltas and the release of the model does not
    // free them again.
    p.deltas = nullptr;
    p.num_delta_arrays = 0;
}

// x, y, corner, arc of each point of a line at the active sizes.
std::vector<std::vector<int>> pointsOf(void* handle, unsigned line)
{
    unsigned n = 0;
    IBADataGetNumPoints(handle, line, &n);
    std::vector<std::vector<int>> out;
    for (unsigned i = 0; i < n; ++i) {
        int x = 0, y = 0, corner = 0, arc = 0;
        // The ASSERT macros need a function returning void, so a failed call is reported here and
        // leaves a row of zeros.
        EXPECT_EQ(0, IBADataGetPointCoords(handle, line, i, &x, &y, &corner, &arc));
        out.push_back({x, y, corner, arc});
    }
    return out;
}

// The mode of a record decides how its further coordinates are read. The first record, of mode 2,
// adds (25, 0) and (50, 0) as plain curve points; the middle one, of mode 1, gives with (200, 100)
// and (300, 0) the middle and end of an arc. It has to describe the same piece as iba_curves.iba,
// since both are held against expectCurves.
IbaFixture::File curvesPiece()
{
    IbaFixture::File f = piece({7, 1, 3}, 3, 2);
    f.points[0] = point(7, 2, {{-10, 0}, {10, 0}});
    f.points[2] = point(3, 2, {{-20, 0}, {20, 0}});
    for (IbaFixture::Point& p : f.points)
        p.lineType = 1;
    f.coordinates = {{{0, 0}, {25, 0}, {50, 0}}, {{100, 0}, {200, 100}, {300, 0}}, {{400, 0}}};
    return f;
}

// The middle corner is of mode 1 and has zero deltas. So (25, 0), a quarter of the way to it, gets
// three quarters of the first corner's 10: -7.5 rounds down to -8 and 7.5 to 7.
void expectCurves(void* h)
{
    // The half circle about (200, 0) of radius 100 gets one arc point per quarter (45 degrees,
    // truncated); the plain coordinates stay as they are.
    EXPECT_EQ((std::vector<std::vector<int>>{{0, 0, 1, 0},
                                             {25, 0, 0, 0},
                                             {50, 0, 0, 0},
                                             {100, 0, 1, 0},
                                             {129, 70, 0, 1},
                                             {200, 100, 0, 0},
                                             {270, 70, 0, 1},
                                             {300, 0, 0, 0},
                                             {400, 0, 1, 0}}),
              pointsOf(h, 0));
    // On the chord the corner deltas blend by distance, rounded down; (200, 100) takes the third
    // corner's delta turned by 45 degrees and weighted by 141.42 / 300.
    EXPECT_EQ((Pairs{{-8, 0}, {0, 0}, {7, 0}}), IbaModelBuilder::deltasOf(h, 0, 1, 0, 3));
    EXPECT_EQ((Pairs{{-5, 0}, {0, 0}, {5, 0}}), IbaModelBuilder::deltasOf(h, 0, 2, 0, 3));
    EXPECT_EQ((Pairs{{-7, -7}, {0, 0}, {6, 6}}), IbaModelBuilder::deltasOf(h, 0, 5, 0, 3));
    // The third size adds its delta (6, 6) to the base position (200, 100).
    EXPECT_EQ(0, IBADataSetActiveSize(h, 0, 2));
    int x = 0, y = 0, corner = 0, arc = 0;
    EXPECT_EQ(0, IBADataGetPointCoords(h, 0, 5, &x, &y, &corner, &arc));
    EXPECT_EQ(206, x);
    EXPECT_EQ(106, y);
    EXPECT_EQ(0, IBADataResetActiveSize(h, 0));
}

TEST(IbaData, LoadsCurvePointsFromTheScriptAndTheWriterAlike)
{
    Loaded script(QString::fromLatin1(MORPHKIT_DATA_DIR "/iba_curves.iba"));
    ASSERT_EQ(IbaLoaded, script.result);
    expectCurves(script.handle);
    Loaded writer(IbaFixture::write(curvesPiece()));
    ASSERT_EQ(IbaLoaded, writer.result);
    expectCurves(writer.handle);

    // Point 5 is (200, 100), the middle of the arc: not a corner, but with the kind and line type
    // of its record.
    iba_point const& p = writer.models[0]->lines[0].points[5];
    EXPECT_EQ(1u, p.num_coords);
    EXPECT_EQ(0, p.notch);
    EXPECT_EQ(1, p.kind);
    EXPECT_EQ(1, p.line_type);
    EXPECT_EQ(0, p.attribute);
    ASSERT_EQ(1u, p.num_delta_arrays);
    // Grading stores a full list in mode 5, one delta per size with the zero of the base among
    // them: 3 for three sizes.
    EXPECT_EQ(5, p.deltas[0].mode);
    EXPECT_EQ(3u, p.deltas[0].count);
}

// All records here are of mode 1, so coordinates after the first are taken in pairs as middle and
// end of an arc. Where a record stops at a middle, the end is borrowed from another point. That
// point is not added a second time: in the second case (100, 0) appears once, as the corner of its
// own record.
TEST(IbaData, ArcsOfModeOneRecords)
{
    struct Case
    {
        char const* what;
        std::vector<int> kinds;
        std::vector<Pairs> coordinates;
        std::vector<std::vector<int>> points;
    } const cases[] = {
        {"two arcs in one record: the second starts where the first ends",
         {1},
         {{{-100, 0}, {0, 100}, {100, 0}, {200, -100}, {300, 0}}},
         {{-100, 0, 1, 0},
          {-70, 70, 0, 1},
          {0, 100, 0, 0},
          {70, 70, 0, 1},
          {100, 0, 0, 0},
          {129, -70, 0, 1},
          {200, -100, 0, 0},
          {270, -70, 0, 1},
          {300, 0, 0, 0}}},
        {"an arc past its record ends at the next record's point",
         {7, 1},
         {{{-100, 0}, {0, 100}}, {{100, 0}}},
         {{-100, 0, 1, 0}, {-70, 70, 0, 1}, {0, 100, 0, 0}, {70, 70, 0, 1}, {100, 0, 1, 0}}},
        {"the last record's arc ends at the file's first point",
         {1, 1},
         {{{100, 0}}, {{-100, 0}, {0, -100}}},
         {{100, 0, 1, 0}, {-100, 0, 1, 0}, {-70, -70, 0, 1}, {0, -100, 0, 0}, {70, -70, 0, 1}}},
        {"before the first line's kind-3 record it ends at the line's first point",
         {7, 1, 3},
         {{{100, 0}}, {{-100, 0}, {0, -100}}, {{500, 500}}},
         {{100, 0, 1, 0}, {-100, 0, 1, 0}, {-70, -70, 0, 1}, {0, -100, 0, 0}, {70, -70, 0, 1}, {500, 500, 1, 0}}},
        {"before a kind-8 record too (the line's last point, shared with the next line)",
         {7, 1, 8},
         {{{100, 0}}, {{-100, 0}, {0, -100}}, {{500, 500}}},
         {{100, 0, 1, 0}, {-100, 0, 1, 0}, {-70, -70, 0, 1}, {0, -100, 0, 0}, {70, -70, 0, 1}, {500, 500, 1, 0}}},
        {"before a kind-9 record it ends at the next record's point",
         {7, 1, 9},
         {{{0, 100}}, {{-100, 0}, {0, -100}}, {{100, 0}}},
         {{0, 100, 1, 0}, {-100, 0, 1, 0}, {-70, -70, 0, 1}, {0, -100, 0, 0}, {70, -70, 0, 1}, {100, 0, 1, 0}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.what);
        IbaFixture::File f = piece(c.kinds);
        f.coordinates = c.coordinates;
        Loaded loaded(IbaFixture::write(f));
        ASSERT_EQ(IbaLoaded, loaded.result);
        EXPECT_EQ(c.points, pointsOf(loaded.handle, 0));
    }
}

TEST(IbaData, GradesIntermediatePointsFromTheCornersAround)
{
    // Two graded corners in two dimensions; the line wraps from the last corner to the first.
    IbaFixture::File f = piece({1, 1}, 3, 2);
    f.points[0] = point(1, 2, {{-10, 0}, {10, 0}});
    f.points[1] = point(1, 2, {{-20, 0}, {20, 0}});
    // Gives five points: the corner 0, a point on top of it, (25, 0), the corner 3 at (100, 0),
    // and (25, 0) again on the way back to the first corner.
    f.coordinates = {{{0, 0}, {0, 0}, {25, 0}}, {{100, 0}, {25, 0}}};
    IbaFixture::Dimension d;
    d.names = {"A", "B"};
    d.sizes.first = 0, d.sizes.base = 0, d.sizes.stepAbove = 1, d.sizes.brk = 1, d.sizes.last = 1; // sizes 0, 1
    // At size 1 just the first corner moves, by 40. At (25, 0) three quarters of it remain: 30.
    d.grades = {{1, 2, {{0, 0}, {0, 40}}, false}, {1, 1, {}, false}};
    f.dimensions = {d};
    Loaded loaded(IbaFixture::write(f));
    ASSERT_EQ(IbaLoaded, loaded.result);
    void* h = loaded.handle;
    EXPECT_EQ((std::vector<int>{5}), IbaModelBuilder::pointCounts(h));
    EXPECT_EQ((Pairs{{-10, 0}, {0, 0}, {10, 0}}), IbaModelBuilder::deltasOf(h, 0, 1, 0, 3)) << "at its corner: the corner's deltas";
    // Three quarters of -10 and one quarter of -20 make -12.5, rounded down to -13; on the other
    // side 12.5 becomes 12.
    EXPECT_EQ((Pairs{{-13, 0}, {0, 0}, {12, 0}}), IbaModelBuilder::deltasOf(h, 0, 2, 0, 3));
    EXPECT_EQ((Pairs{{0, 0}, {0, 30}}), IbaModelBuilder::deltasOf(h, 0, 2, 1, 2));
    EXPECT_EQ((Pairs{{-13, 0}, {0, 0}, {12, 0}}), IbaModelBuilder::deltasOf(h, 0, 4, 0, 3)) << "between the last and the first";
    EXPECT_EQ((Pairs{{0, 0}, {0, 30}}), IbaModelBuilder::deltasOf(h, 0, 4, 1, 2));

    // One point graded alone walks to the same corners.
    iba_line* line = &loaded.models[0]->lines[0];
    // Point 2 lies between the corners 0 and 3; from point 4 the search for the next corner has to
    // wrap round to 0.
    for (unsigned i : {2u, 4u}) {
        dropDeltas(line->points[i]);
        EXPECT_EQ(0, ibadata_grade_intermediate_point(loaded.models[0], line, i));
        EXPECT_EQ((Pairs{{-13, 0}, {0, 0}, {12, 0}}), IbaModelBuilder::deltasOf(h, 0, i, 0, 3)) << i;
        EXPECT_EQ((Pairs{{0, 0}, {0, 30}}), IbaModelBuilder::deltasOf(h, 0, i, 1, 2)) << i;
    }
}

// A point off the chord: each corner's delta turns by the angle at the other corner and counts
// by the distance there. Corners (0, 0) and (100, 0), the point at (30, 40): at the first
// corner cos 0.6, sin 0.8, distance 50; at the second the angle's cos and sin are 70 and -40
// over its distance, which the weight cancels. Worked by hand:
//   first (11, 23), second (-31, 57): (16.9 - 32.1, 11.7 + 4.7) = (-15.2, 16.4), floored (-16, 16);
//   first (-7, 3), second (5, -9): (-3.7 + 5.1, 4.9 - 0.7) = (1.4, 4.2), floored (1, 4).
TEST(IbaData, GradesAPointOffTheChordByTheTurnedDeltasOfBothCorners)
{
    // The file just provides the layout of five points and, through mode 2, room for three deltas
    // per corner; the real positions and deltas are written into the model below.
    IbaFixture::File f = piece({1, 1}, 3, 2);
    f.points[0] = point(1, 2, {{0, 0}, {0, 0}});
    f.points[1] = point(1, 2, {{0, 0}, {0, 0}});
    f.coordinates = {{{0, 0}, {0, 0}, {25, 0}}, {{100, 0}, {25, 0}}};
    Loaded loaded(IbaFixture::write(f));
    ASSERT_EQ(IbaLoaded, loaded.result);
    iba_line* line = &loaded.models[0]->lines[0];
    ASSERT_EQ(5u, line->num_points);
    auto place = [line](unsigned i, int x, int y) {
        line->points[i].coords[0][0] = x;
        line->points[i].coords[0][1] = y;
    };
    auto setDeltas = [line](unsigned i, Pairs const& deltas) {
        // The deltas go into the array the load made, which does not grow, so a longer list must
        // stop here.
        ASSERT_GE(line->points[i].deltas[0].count, deltas.size());
        for (std::size_t s = 0; s < deltas.size(); ++s)
            line->points[i].deltas[0].delta[s] = iba_delta{deltas[s].first, deltas[s].second};
    };
    // The corners are the records' points, 0 and 3.
    ASSERT_TRUE(line->points[0].corner && line->points[3].corner && !line->points[2].corner);
    place(0, 0, 0);
    place(3, 100, 0);
    place(2, 30, 40);
    setDeltas(0, {{11, 23}, {0, 0}, {-7, 3}});
    setDeltas(3, {{-31, 57}, {0, 0}, {5, -9}});
    // The load has already graded this point at its old position; those deltas have to go before
    // it is graded again.
    dropDeltas(line->points[2]);
    ASSERT_EQ(0, ibadata_grade_intermediate_point(loaded.models[0], line, 2));
    EXPECT_EQ((Pairs{{-16, 16}, {0, 0}, {1, 4}}), IbaModelBuilder::deltasOf(loaded.handle, 0, 2, 0, 3));
}

// With one corner there is no second one to blend with: the point on top of the corner takes over
// its deltas, and the one at (30, 40) stays at zero for all sizes.
TEST(IbaData, SingleCornerGradesOnlyPointsAtItsPosition)
{
    IbaFixture::File f = piece({1}, 3, 2);
    f.points[0] = point(1, 2, {{-10, -1}, {10, 1}});
    f.coordinates = {{{5, 5}, {5, 5}, {30, 40}}};
    Loaded loaded(IbaFixture::write(f));
    ASSERT_EQ(IbaLoaded, loaded.result);
    EXPECT_EQ((Pairs{{-10, -1}, {0, 0}, {10, 1}}), IbaModelBuilder::deltasOf(loaded.handle, 0, 1, 0, 3));
    EXPECT_EQ((Pairs{{0, 0}, {0, 0}, {0, 0}}), IbaModelBuilder::deltasOf(loaded.handle, 0, 2, 0, 3));
}

TEST(IbaData, ReadsTheDeltasOfBothFurtherDimensions)
{
    // A further dimension carries one grade per point record, in the order of the records. The
    // piece's own sizes are dimension 0, so the two added here become 1 and 2.
    IbaFixture::File f = piece({7, 6, 8});
    for (Pairs const& given : {Pairs{{-5, 0}, {5, 2}}, Pairs{{-7, 1}, {7, 3}}}) {
        IbaFixture::Dimension d;
        d.names = {"S", "M", "L"};
        d.sizes.first = 0, d.sizes.stepBelow = 1, d.sizes.base = 1, d.sizes.stepAbove = 1, d.sizes.brk = 2;
        d.sizes.last = 2;
        IbaFixture::Grade g1, g2, g3;
        g1.kind = 7, g1.mode = 2, g1.deltas = given;
        g2.kind = 6, g2.mode = 1;
        g3.kind = 8, g3.mode = 1;
        d.grades = {g1, g2, g3};
        f.dimensions.push_back(d);
    }
    Loaded loaded(IbaFixture::write(f));
    ASSERT_EQ(IbaLoaded, loaded.result);
    unsigned n = 0;
    EXPECT_EQ(0, IBADataGetNumDimensions(loaded.handle, &n));
    EXPECT_EQ(3u, n);
    EXPECT_EQ((Pairs{{-5, 0}, {0, 0}, {5, 2}}), IbaModelBuilder::deltasOf(loaded.handle, 0, 0, 1, 3));
    EXPECT_EQ((Pairs{{-7, 1}, {0, 0}, {7, 3}}), IbaModelBuilder::deltasOf(loaded.handle, 0, 0, 2, 3));
    // Each point's delta array d names dimension d.
    iba_file_data const& model = *loaded.models[0];
    for (std::uint32_t l = 0; l < model.num_lines; ++l)
        for (std::uint32_t p = 0; p < model.lines[l].num_points; ++p) {
            iba_point const& point = model.lines[l].points[p];
            ASSERT_EQ(3u, point.num_delta_arrays);
            for (std::uint32_t d = 0; d < 3; ++d)
                EXPECT_EQ(std::int32_t(d), point.deltas[d].dimension) << "line " << l << " point " << p;
        }
}

TEST(IbaData, LoadsTheScriptSleeveIntoGradedLines)
{
    Loaded sleeve(QString::fromLatin1(MORPHKIT_DATA_DIR "/iba_sleeve.iba"));
    ASSERT_EQ(IbaLoaded, sleeve.result);
    ASSERT_EQ(1u, sleeve.models.size());
    // The handle is the model itself, which is why releasing the list of models is enough.
    EXPECT_EQ(sleeve.handle, sleeve.models[0]);
    EXPECT_EQ(QStringLiteral("iba_sleeve"), sleeve.models[0]->base_name);
    void* h = sleeve.handle;

    unsigned n = 0;
    EXPECT_EQ(0, IBADataGetNumDimensions(h, &n));
    EXPECT_EQ(2u, n);
    EXPECT_EQ(0, IBADataGetNumSizes(h, 0, &n));
    EXPECT_EQ(6u, n);
    EXPECT_EQ(0, IBADataGetBaseSizeIndex(h, 0, &n));
    EXPECT_EQ(3u, n);
    int value = 0, numeric = 0;
    char* name = nullptr;
    EXPECT_EQ(0, IBADataGetSizeInfo(h, 0, 4, &value, &numeric, &name));
    EXPECT_EQ(44, value);
    EXPECT_EQ(1, numeric);
    EXPECT_STREQ("44", name);
    EXPECT_EQ(0, IBADataGetSizeInfo(h, 1, 2, &value, &numeric, &name));
    EXPECT_EQ(0, numeric);
    // Names from a table keep their padding blanks, while a size without one is named by its
    // number, as "44" above.
    EXPECT_STREQ("L   ", name);

    // Kinds 7, 6, 8: the kind-8 record ends the first line and starts the second.
    EXPECT_EQ((std::vector<int>{3, 1}), IbaModelBuilder::pointCounts(h));
    int flag = -1;
    EXPECT_EQ(0, IBADataGetLineCutoutInfo(h, 1, &flag));
    EXPECT_EQ(1, flag);
    EXPECT_EQ(0, IBADataGetLineInfo(h, 1, &flag));
    EXPECT_EQ(0, flag);
    EXPECT_EQ(0, IBADataGetLineType(h, 1, &flag));
    EXPECT_EQ(3, flag);

    // Mode 2 distributes from the base at position 3 towards both ends.
    EXPECT_EQ((Pairs{{-30, -20}, {-20, -13}, {-10, -6}, {0, 0}, {0, 0}, {0, 0}}), IbaModelBuilder::deltasOf(h, 0, 0, 0, 6));
    // The spread truncates toward zero, unlike the blending between corners, which rounds down:
    // from -20 over three steps come -13 and -6, not -14 and -7. Here the 3 at the last size
    // halves to 1.
    EXPECT_EQ((Pairs{{-9, 0}, {-6, 0}, {-3, 0}, {0, 0}, {6, 1}, {12, 3}}), IbaModelBuilder::deltasOf(h, 0, 1, 0, 6));
    EXPECT_EQ((Pairs{{-5, 0}, {0, 0}, {5, 2}}), IbaModelBuilder::deltasOf(h, 0, 0, 1, 3));

    int x = 0, y = 0, corner = 0, arc = -1;
    EXPECT_EQ(0, IBADataGetPointCoords(h, 0, 0, &x, &y, &corner, &arc));
    EXPECT_EQ(100, x);
    EXPECT_EQ(200, y);
    EXPECT_EQ(1, corner);
    EXPECT_EQ(0, arc);
    // Each dimension has its own active size and their deltas add up: -30 from the first and 5
    // from the second move x from 100 to 75.
    EXPECT_EQ(0, IBADataSetActiveSize(h, 0, 0));
    EXPECT_EQ(0, IBADataSetActiveSize(h, 1, 2));
    EXPECT_EQ(0, IBADataGetPointCoords(h, 0, 0, &x, &y, &corner, &arc));
    EXPECT_EQ(100 - 30 + 5, x);
    EXPECT_EQ(200 - 20 + 2, y);

    int hasNotch = 0, attribute = 0;
    // The sizes set above are still active, so the notch moves along with its corner, by -9 in x.
    EXPECT_EQ(0, IBADataGetNotchInfo(h, 0, 1, &hasNotch, &x, &y, &attribute));
    EXPECT_EQ(1, hasNotch);
    EXPECT_EQ(-310 - 9, x);
    EXPECT_EQ(420, y);
    EXPECT_EQ(23, attribute);
    EXPECT_EQ(2, sleeve.models[0]->lines[0].points[1].notch);
    EXPECT_EQ(0, IBADataResetActiveSize(h, 0));
    EXPECT_EQ(0, IBADataGetPointCoords(h, 0, 1, &x, &y, &corner, &arc));
    EXPECT_EQ(-300, x);

    // Out of range and null handles answer 3 and write nothing.
    x = 7;
    // The indices here are one past the end: the line has 3 points, the dimensions 6 and 3 sizes,
    // and there are 2 dimensions. x is set to 7 beforehand to show that a refused call leaves it
    // alone.
    EXPECT_EQ(3, IBADataGetPointCoords(h, 0, 3, &x, &y, &corner, &arc));
    EXPECT_EQ(3, IBADataGetPointCoords(nullptr, 0, 0, &x, &y, &corner, &arc));
    EXPECT_EQ(7, x);
    EXPECT_EQ(3, IBADataSetActiveSize(h, 0, 6));
    EXPECT_EQ(3, IBADataGetNumSizes(h, 2, &n));
    EXPECT_EQ(3, IBADataGetPointDelta(h, 0, 0, 1, 3, &x, &y));
}

// A kind-8 record met inside a line ends it and starts the next one, so it counts in both: five
// records 1 1 8 1 8 give 3 + 3 points. After a kind-3 record has closed the line, the kind-8
// record just opens one: seven records give 4 + 3. The 8 that closes such a line opens no other. A
// kind-9 record at the start stands alone, but splits nothing further on. The kind-3 record ends a
// line begun with kind 7, while after 1 1 it forms a line of its own.
TEST(IbaData, SplitsLinesByRecordKind)
{
    struct Case
    {
        std::vector<int> kinds;
        std::vector<int> lines;
    } const cases[] = {
        {{7, 1, 1, 3, 8, 1, 8}, {4, 3}},
        {{1, 1, 8, 1, 8}, {3, 3}},
        {{9, 1, 1}, {1, 2}},
        {{1, 9, 1}, {3}},
        {{1, 1, 3}, {2, 1}},
    };
    for (Case const& c : cases) {
        Loaded loaded(IbaFixture::write(piece(c.kinds)));
        ASSERT_EQ(IbaLoaded, loaded.result);
        EXPECT_EQ(c.lines, IbaModelBuilder::pointCounts(loaded.handle)) << c.kinds.size();
    }
}

// A kind-6 record of two coordinates is a corner with a notch: of kind 2 for attribute 23 alone.
TEST(IbaData, NotchKindByAttribute)
{
    for (int attribute : {0, 22, 23, 24}) {
        SCOPED_TRACE(attribute);
        IbaFixture::File f = piece({7, 6, 3});
        f.points[1].attribute = attribute;
        f.coordinates[1] = {{10, 0}, {10, 30}};
        Loaded loaded(IbaFixture::write(f));
        ASSERT_EQ(IbaLoaded, loaded.result);
        // The second coordinate is the position of the notch and adds no point: three records
        // still make three points.
        ASSERT_EQ((std::vector<int>{3}), IbaModelBuilder::pointCounts(loaded.handle));
        iba_point const& notch = loaded.models[0]->lines[0].points[1];
        EXPECT_EQ(1, notch.corner);
        EXPECT_EQ(attribute == 23 ? 2 : 1, notch.notch);
    }
}

TEST(IbaData, NamesSizesFromTheTableFromTheFirstSize)
{
    IbaFixture::File f = piece({1});
    // The table is entered at the value of the first size, not at its start: position 0 is size 2
    // and gets N2, position 7 is size 9 and gets N9. Size 10 has no entry left and is named by its
    // number. The base, size 5, is at position 3.
    f.sizes.first = 2, f.sizes.base = 5, f.sizes.brk = 10, f.sizes.last = 10; // sizes 2 to 10
    f.sizeNames = {"N0", "N1", "N2", "N3", "N4", "N5", "N6", "N7", "N8", "N9"};
    Loaded loaded(IbaFixture::write(f));
    ASSERT_EQ(IbaLoaded, loaded.result);
    int value = 0, numeric = 0;
    char* name = nullptr;
    EXPECT_EQ(0, IBADataGetSizeInfo(loaded.handle, 0, 0, &value, &numeric, &name));
    EXPECT_STREQ("N2    ", name);
    EXPECT_EQ(0, IBADataGetSizeInfo(loaded.handle, 0, 7, &value, &numeric, &name));
    EXPECT_STREQ("N9    ", name);
    EXPECT_EQ(0, numeric);
    EXPECT_EQ(0, IBADataGetSizeInfo(loaded.handle, 0, 8, &value, &numeric, &name));
    EXPECT_STREQ("10", name);
    EXPECT_EQ(1, numeric);
    unsigned base = 9;
    EXPECT_EQ(0, IBADataGetBaseSizeIndex(loaded.handle, 0, &base));
    EXPECT_EQ(3u, base);
}

TEST(IbaData, ExpandsDeltasByMode)
{
    struct Case
    {
        int mode, sizes, base;
        // Mode 2 takes the deltas of the two ends and spreads them from the base; mode 5 takes one
        // for every size but the base; mode 1 ignores what is given. With the base at the first
        // size the first delta of mode 2 goes unused, and 10 over three steps gives 3, 6 and 10.
        Pairs given, expected;
    } const cases[] = {
        {2, 5, 3, {{-20, 0}, {20, 0}}, {{-20, 0}, {-10, 0}, {0, 0}, {10, 0}, {20, 0}}},
        {5, 4, 2, {{1, 1}, {2, 2}, {3, 3}}, {{1, 1}, {0, 0}, {2, 2}, {3, 3}}},
        {1, 3, 2, {{5, 5}}, {{0, 0}, {0, 0}, {0, 0}}},
        {2, 4, 1, {{0, 0}, {10, -10}}, {{0, 0}, {3, -3}, {6, -6}, {10, -10}}},
    };
    for (Case const& c : cases) {
        IbaFixture::File f = piece({1}, c.sizes, c.base);
        f.points[0] = point(1, c.mode, c.given);
        Loaded loaded(IbaFixture::write(f));
        ASSERT_EQ(IbaLoaded, loaded.result) << c.mode;
        EXPECT_EQ(c.expected, IbaModelBuilder::deltasOf(loaded.handle, 0, 0, 0, static_cast<unsigned>(c.sizes))) << c.mode;
    }
}

// Modes 6 and 7 spread D[0] from the base down to the first size and D[1] from the base up to
// the break size (truncating toward zero); each size above the break takes the next given delta.
TEST(IbaData, ExpandsModesSixAndSevenAroundTheBreakSize)
{
    struct Case
    {
        char const* what;
        int mode, base, brk, last, stepBreak;
        // With the base at the first size D[0] has no size to go to, but it still takes its place
        // in the list: the (99, 99) appears nowhere and D[1] remains the delta of the break size.
        Pairs given, expected;
    } const cases[] = {
        {"base and break inside", 6, 3, 5, 7, 1,
         {{-21, 7}, {11, -5}, {17, -9}, {25, -13}},
         {{-21, 7}, {-10, 3}, {0, 0}, {5, -2}, {11, -5}, {17, -9}, {25, -13}}},
        {"base and break inside", 7, 3, 5, 7, 1,
         {{-21, 7}, {11, -5}, {17, -9}, {25, -13}},
         {{-21, 7}, {-10, 3}, {0, 0}, {5, -2}, {11, -5}, {17, -9}, {25, -13}}},
        {"base at the first size", 7, 1, 3, 5, 1,
         {{99, 99}, {8, -6}, {13, 4}, {-3, 2}},
         {{0, 0}, {4, -3}, {8, -6}, {13, 4}, {-3, 2}}},
        {"break at the last size", 6, 2, 5, 5, 0,
         {{-4, 9}, {10, -7}},
         {{-4, 9}, {0, 0}, {3, -2}, {6, -4}, {10, -7}}},
    };
    for (Case const& c : cases) {
        IbaFixture::File f = piece({1}, c.last, c.base);
        // Moves the break in front of the last size, where piece() had put it; a step of 0 goes
        // with a break that is the last size.
        f.sizes.brk = c.brk, f.sizes.stepBreak = c.stepBreak;
        f.points[0] = point(1, c.mode, c.given);
        Loaded loaded(IbaFixture::write(f));
        ASSERT_EQ(IbaLoaded, loaded.result) << c.what << " mode " << c.mode;
        EXPECT_EQ(c.expected, IbaModelBuilder::deltasOf(loaded.handle, 0, 0, 0))
            << c.what << " mode " << c.mode;
    }
}

TEST(IbaData, RefusesBadFilesWithTheirResult)
{
    IbaFixture::File modeZero = piece({1}, 3, 2);
    modeZero.points[0].mode = 0;
    IbaFixture::File shortDeltas = piece({1}, 3, 2);
    // Mode 2 needs two deltas, one for each end, and gets one.
    shortDeltas.points[0] = point(1, 2, {{1, 1}});
    IbaFixture::File noCoordinates = piece({1, 1});
    noCoordinates.coordinates.pop_back();
    IbaFixture::File noGrade = piece({1, 1});
    IbaFixture::Dimension d;
    d.names = {"A", "B"};
    d.sizes.first = 0, d.sizes.stepBelow = 1, d.sizes.base = 1, d.sizes.brk = 1, d.sizes.last = 1;
    // One grade for two point records: the second point finds none in this dimension.
    d.grades.resize(1);
    d.grades[0].mode = 1;
    noGrade.dimensions = {d};
    IbaFixture::File basePastSizes = piece({1});
    // noGrade holds its own copy of the dimension by now, so changing it here leaves that case as
    // it is.
    d.grades.resize(2);
    d.grades[1].mode = 1;
    d.sizes.base = 5, d.sizes.brk = 5; // two names for the two sizes 0 and 1: the positions are taken as stored
    d.sizes.first = 0, d.sizes.stepBelow = 0, d.sizes.stepAbove = 0, d.sizes.stepBreak = 1, d.sizes.last = 1;
    basePastSizes.dimensions = {d};
    IbaFixture::File arcEndMissing = piece({1});
    arcEndMissing.points[0].mode = 1;
    arcEndMissing.coordinates[0].push_back({5, 5}); // an arc middle whose end is in the next, empty record
    arcEndMissing.coordinates.push_back({});

    struct Case
    {
        char const* what;
        IbaFixture::File file;
        int result;
    } const cases[] = {
        {"mode 0", modeZero, IbaLoadMalformed},
        {"fewer deltas than the mode needs", shortDeltas, IbaLoadMalformed},
        {"a point without coordinates", noCoordinates, IbaLoadMissingCoordinates},
        {"a dimension without the point's grade", noGrade, IbaLoadMissingCoordinates},
        {"a base position past the sizes", basePastSizes, IbaLoadMalformed},
        {"an arc ending in an empty coordinate record", arcEndMissing, IbaLoadMissingCoordinates},
    };
    for (Case const& c : cases) {
        Loaded loaded(IbaFixture::write(c.file));
        EXPECT_EQ(c.result, loaded.result) << c.what;
        // A refused load must hand out neither a model nor a handle; callers, like Loaded, release
        // just what is in the list.
        EXPECT_TRUE(loaded.models.empty()) << c.what;
        EXPECT_EQ(nullptr, loaded.handle) << c.what;
    }
    Loaded loop(QString::fromLatin1(MORPHKIT_DATA_DIR "/iba_zero_length.iba"));
    EXPECT_EQ(IbaLoadMalformed, loop.result);
    // A file that does not exist gives the same result as a malformed one, so the result alone
    // does not tell the two apart.
    Loaded missing(QString::fromLatin1(MORPHKIT_DATA_DIR "/no_such_piece.iba"));
    EXPECT_EQ(IbaLoadMalformed, missing.result);
}

} // namespace

namespace {

// Rounds up to the next multiple of the strictest fundamental alignment. With a unit of 16, 20
// bytes become (20 + 15) / 16 * 16 = 32, while 0 and 16 stay as they are.
std::size_t roundedRoom(std::size_t bytes)
{
    std::size_t const unit = alignof(std::max_align_t);
    return (bytes + unit - 1) / unit * unit;
}

// The arena arrays of a line's points and the room they take at the least.
struct ArenaArrays
{
    // Addresses noted before any line is freed. They are later looked up in the arena and not read
    // through, since their memory may be gone by then.
    std::vector<void const*> rooms;
    std::size_t bytes = 0;

    explicit ArenaArrays(iba_line const& line)
    {
        for (std::uint32_t p = 0; p < line.num_points; ++p) {
            iba_point const& point = line.points[p];
            // Points with arrays of their own, outside the arena, say nothing about its blocks.
            if (!point.in_arena)
                continue;
            add(point.coords, sizeof(std::int32_t[2]) * point.num_coords);
            add(point.deltas, sizeof(iba_delta_array) * point.num_delta_arrays);
            // A point may have no delta arrays at all, so the pointer is tested before it is
            // indexed.
            for (std::uint32_t d = 0; point.deltas && d < point.num_delta_arrays; ++d)
                add(point.deltas[d].delta, sizeof(iba_delta) * point.deltas[d].count);
        }
    }
    void add(void const* room, std::size_t size)
    {
        if (room) {
            rooms.push_back(room);
            bytes += roundedRoom(size);
        }
    }
};

} // namespace

TEST(IbaData, FreesEachArenaBlockAsSoonAsNoLineLeftUsesIt)
{
    // A piece of ten lines with a hundred records each is large enough to fill several blocks.
    Loaded loaded(BenchPieces::generatedPiece(0));
    ASSERT_EQ(IbaLoaded, loaded.result);
    iba_file_data* model = loaded.models.at(0);
    IbaArena const& arena = model->arena;
    std::vector<ArenaArrays> lines;
    // Taken for all lines up front, because a freed line reports no points and its arrays could no
    // longer be found.
    for (std::uint32_t l = 0; l < model->num_lines; ++l)
        lines.emplace_back(model->lines[l]);
    // With few blocks the bound at the end, which allows two spare ones, would hold even if
    // nothing were freed early.
    ASSERT_GT(arena.blockCount(), 4u) << "the lines must spread over many blocks";
    for (ArenaArrays const& line : lines)
        for (void const* room : line.rooms)
            ASSERT_LT(arena.blockOf(room, arena.blockCount()), arena.blockCount());

    // The block size that the bound below reckons with; it has to follow the arena if that
    // changes.
    std::size_t const block = 64 * 1024;
    // One object serves all lines and is handed them in ascending order; the bound below relies on
    // this order, as the lines still alive then sit together at the end.
    IbaLineRelease release(model);
    for (std::uint32_t l = 0; l < model->num_lines; ++l) {
        release.freeLine(l);
        // With a count of 0 a later walk over the points of this line does not reach the freed
        // arrays.
        EXPECT_EQ(0u, model->lines[l].num_points);
        // The room that the lines not yet freed still need. After the last line it is 0, and then
        // the arena must hold nothing at all, without any spare blocks.
        std::size_t later = 0;
        for (std::uint32_t m = l + 1; m < model->num_lines; ++m) {
            later += lines[m].bytes;
            // An answer below the block count means that the array still lies in a held block; a
            // block freed too early would show up here, before anything reads from it.
            for (void const* room : lines[m].rooms)
                ASSERT_LT(arena.blockOf(room, arena.blockCount()), arena.blockCount()) << "line " << m << " lost its arrays";
        }
        // At most one block at either end is shared with the lines freed.
        EXPECT_LE(arena.heldBytes(), later == 0 ? 0 : later + 2 * block) << "after line " << l;
    }
}
