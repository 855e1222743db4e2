/*
 * Exercises the functions that copy, measure and edit an iba_file_data model, on small models from
 * IbaModelBuilder and on loaded fixtures. The edits work in place, so a test changes a model and
 * then reads it back through pointCounts, deltasOf, the IBADataGet functions or the fields
 * themselves. A size transform also needs a BSLTrans translation that is opened, filled piece by
 * piece and given its common sizes before it is applied, then closed. Line and point indices hold
 * only until a merge, which inserts points and removes lines.
 */
#include "IbaDataUtilities.h"
#include "BSltrans.h"
#include "IbaData.h"
#include "IbaModelBuilder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

using namespace QorSystem;
using IbaModelBuilder::at;
using IbaModelBuilder::deltasOf;
using IbaModelBuilder::Dimension;
using IbaModelBuilder::Line;
using IbaModelBuilder::numbered;
using IbaModelBuilder::Point;
using IbaModelBuilder::pointCounts;

namespace {

// One (dx, dy) pair per size of a dimension, in size order.
typedef std::vector<std::pair<int, int>> Pairs;

// Owns the model it is given and releases it at the end of the scope, also when a failed ASSERT
// returns early from the test.
struct Model {
    explicit Model(iba_file_data* m)
        : model(m)
    {
    }
    ~Model() { IBADataReleaseFile(model); }
    iba_file_data* model;
};

} // namespace

TEST(IbaDataUtilities, CopyOfALoadedModelDropsItsRecordAndStrings)
{
    std::vector<iba_file_data*> list;
    void* loaded = nullptr;
    ASSERT_EQ(IbaLoaded,
        IBADataLoadFile(QString::fromLatin1(MORPHKIT_DATA_DIR "/iba_sleeve.iba"), &loaded, 1.0, 0.025, list));
    // The test treats loaded and list.front() as one model: it edits through original, compares
    // through either and releases only loaded.
    iba_file_data* original = list.front();
    // These values make the checks for empty strings and a zero position below meaningful: a copy
    // that carried them over would show DENIM or 3.
    original->fabric = QStringLiteral("DENIM");
    original->quantity = QStringLiteral("Quantity:1,0");
    original->base_size_position = 3;

    void* copyHandle = nullptr;
    ASSERT_EQ(0, IBADataCreateCopy(&copyHandle, loaded));
    Model copy(static_cast<iba_file_data*>(copyHandle));
    EXPECT_EQ(nullptr, copy.model->file);
    EXPECT_TRUE(copy.model->base_name.isEmpty());
    EXPECT_TRUE(copy.model->fabric.isEmpty());
    EXPECT_TRUE(copy.model->quantity.isEmpty());
    EXPECT_EQ(0u, copy.model->base_size_position);
    EXPECT_STREQ(original->name, copy.model->name);
    EXPECT_STREQ(original->text, copy.model->text);
    EXPECT_EQ(original->factor2, copy.model->factor2);

    EXPECT_EQ(pointCounts(loaded), pointCounts(copyHandle));
    ASSERT_EQ(original->num_dimensions, copy.model->num_dimensions);
    for (unsigned d = 0; d < original->num_dimensions; ++d) {
        EXPECT_EQ(original->dimensions[d].num_sizes, copy.model->dimensions[d].num_sizes);
        // Equal pointers would mean that both models share one size array, although each is
        // released on its own.
        EXPECT_NE(original->dimensions[d].sizes, copy.model->dimensions[d].sizes);
        for (unsigned l = 0; l < original->num_lines; ++l) {
            for (unsigned p = 0; p < original->lines[l].num_points; ++p)
                EXPECT_EQ(deltasOf(loaded, l, p, d), deltasOf(copyHandle, l, p, d));
        }
    }
    // The copy is deep: changing the original leaves it alone.
    original->lines[0].points[0].coords[0][0] += 7;
    original->lines[0].points[0].deltas[0].delta[0].dx += 7;
    EXPECT_NE(original->lines[0].points[0].coords[0][0], copy.model->lines[0].points[0].coords[0][0]);
    EXPECT_NE(original->lines[0].points[0].deltas[0].delta[0].dx, copy.model->lines[0].points[0].deltas[0].delta[0].dx);
    // The original goes first, while the copy lives on until its Model leaves scope, so the copy's
    // release must not depend on anything in the original.
    IBADataReleaseFile(loaded);
}

TEST(IbaDataUtilities, BoundingBoxTakesTheGradedExtremes)
{
    int minX = 0, minY = 0, maxX = 0, maxY = 0;
    {
        // Two dimensions: per dimension its extremes, added up.
        Point p = at(100, 200);
        // The x extremes are -10 and 20 in the first dimension, -1 and 3 in the second; for y they
        // are -5 and 5, then -2 and 4. They come from different sizes, so the box covers
        // combinations of sizes across the dimensions.
        p.deltas = { { { -10, 5 }, { 0, 0 }, { 20, -5 } }, { { -1, -2 }, { 3, 4 } } };
        p.notch = true;
        // The notch position counts as well as the point and takes the same deltas. It sets the
        // right and lower bounds, 130 + 23 = 153 and 190 - 7 = 183, while the point at (100, 200)
        // sets the left and upper ones, 89 and 209.
        p.notchX = 130;
        p.notchY = 190;
        Model m(IbaModelBuilder::build({ numbered({ 1, 2, 3 }, 1), numbered({ 1, 2 }, 0) }, { { { p }, true } }));
        ASSERT_EQ(0, IBADataGetMinMaxInfo(m.model, &minX, &minY, &maxX, &maxY));
        EXPECT_EQ(100 - 10 - 1, minX);
        EXPECT_EQ(190 - 5 - 2, minY);
        EXPECT_EQ(130 + 20 + 3, maxX);
        EXPECT_EQ(200 + 5 + 4, maxY);
    }
    {
        // Both points coincide, so the extent is zero in x and in y. The minimum stays and the
        // maximum becomes minimum + 100: 40 gives 140, -8 gives 92.
        Model m(IbaModelBuilder::build({ numbered({ 1 }, 0) }, { { { at(40, -8), at(40, -8) }, true } }));
        ASSERT_EQ(0, IBADataGetMinMaxInfo(m.model, &minX, &minY, &maxX, &maxY));
        EXPECT_EQ(40, minX);
        EXPECT_EQ(140, maxX);
        EXPECT_EQ(-8, minY);
        EXPECT_EQ(92, maxY);
    }
    {
        // One unit wide and high is a box of its own: only an empty extent widens by 100.
        Model m(IbaModelBuilder::build({ numbered({ 1 }, 0) }, { { { at(40, -8), at(41, -7) }, true } }));
        ASSERT_EQ(0, IBADataGetMinMaxInfo(m.model, &minX, &minY, &maxX, &maxY));
        EXPECT_EQ(41, maxX);
        EXPECT_EQ(-7, maxY);
    }
    {
        // A line without points, a model without lines and a null model all give 3, as there is no
        // coordinate to start the box from.
        Model noPoints(IbaModelBuilder::build({ numbered({ 1 }, 0) }, { { {}, true } }));
        EXPECT_EQ(3, IBADataGetMinMaxInfo(noPoints.model, &minX, &minY, &maxX, &maxY));
        Model noLines(IbaModelBuilder::build({ numbered({ 1 }, 0) }, {}));
        EXPECT_EQ(3, IBADataGetMinMaxInfo(noLines.model, &minX, &minY, &maxX, &maxY));
        EXPECT_EQ(3, IBADataGetMinMaxInfo(nullptr, &minX, &minY, &maxX, &maxY));
    }
}

TEST(IbaDataUtilities, AddedDimensionHasOneSizeAndZeroDeltas)
{
    Model m(IbaModelBuilder::build(
        { numbered({ 34, 36 }, 0) }, { { { at(0, 0, { { { 1, 1 }, { 2, 2 } } }), at(5, 0) }, true } }));
    ASSERT_EQ(0, IBADataAddDimension(m.model));
    unsigned n = 0;
    IBADataGetNumDimensions(m.model, &n);
    EXPECT_EQ(2u, n);
    IBADataGetNumSizes(m.model, 1, &n);
    EXPECT_EQ(1u, n);
    // The extra parentheses keep the preprocessor from splitting the braced list at its commas
    // into several macro arguments.
    EXPECT_EQ((Pairs { { 0, 0 } }), deltasOf(m.model, 0, 0, 1));
    EXPECT_EQ((Pairs { { 0, 0 } }), deltasOf(m.model, 0, 1, 1));
    EXPECT_EQ((Pairs { { 1, 1 }, { 2, 2 } }), deltasOf(m.model, 0, 0, 0)) << "the first dimension is kept";
    // The second point was built without deltas of its own, yet it too has an entry for the added
    // dimension at index 1.
    EXPECT_EQ(5, m.model->lines[0].points[1].deltas[1].mode);
    EXPECT_EQ(3, IBADataAddDimension(nullptr));
}

TEST(IbaDataUtilities, BslTransformRemapsDeltasAndSizes)
{
    // The model holds 36, 38, 40, 42 (base 1); a second piece 40, 42 (base 0): common 40, 42.
    Model m(IbaModelBuilder::build({ numbered({ 36, 38, 40, 42 }, 1) },
        { { { at(0, 0, { { { -1, 0 }, { 0, 0 }, { 1, 0 }, { 2, 0 } } }) }, true } }));
    m.model->lines[0].points[0].deltas[0].count = 4;
    void* translation = nullptr;
    BSLTransOpenTrans(&translation);
    int piece = 0;
    BSLTransAddPiece(translation, &piece);
    for (int v : { 36, 38, 40, 42 })
        BSLTransAddSize(translation, piece, nullptr, v, 0);
    // Index 1 is size 38, which the second piece lacks, so the base size itself drops out of the
    // common sizes.
    BSLTransSetBaseIndex(translation, piece, 1);
    // The call overwrites piece, so the sizes and base index of the first piece have to be set
    // before it.
    BSLTransAddPiece(translation, &piece);
    BSLTransAddSize(translation, piece, nullptr, 40, 0);
    BSLTransAddSize(translation, piece, nullptr, 42, 0);
    ASSERT_EQ(0, BSLTransCreateCommon(translation));

    ASSERT_EQ(0, IBADataApplyBSLTransform(m.model, 0, translation, 0));
    // Entries 2 and 3 of the old deltas are picked out unchanged. They are not recomputed against
    // the new base, which therefore carries (1, 0) rather than (0, 0).
    EXPECT_EQ((Pairs { { 1, 0 }, { 2, 0 } }), deltasOf(m.model, 0, 0, 0));
    unsigned n = 0;
    IBADataGetNumSizes(m.model, 0, &n);
    EXPECT_EQ(2u, n);
    int value = 0, numeric = 0;
    char* name = nullptr;
    IBADataGetSizeInfo(m.model, 0, 1, &value, &numeric, &name);
    EXPECT_EQ(42, value);
    EXPECT_EQ(1, numeric);
    // With 38 gone the base falls to index 0, now size 40.
    IBADataGetBaseSizeIndex(m.model, 0, &n);
    EXPECT_EQ(0u, n);
    // The model has only dimension 0, so index 1 is refused with 3, as is a null model.
    EXPECT_EQ(3, IBADataApplyBSLTransform(m.model, 1, translation, 0));
    EXPECT_EQ(3, IBADataApplyBSLTransform(nullptr, 0, translation, 0));
    BSLTransCloseTrans(&translation);
}

namespace {

// A loaded fixture with the curve points (no corners) its load makes, and their deltas in
// the first dimension as loaded.
struct LoadedCurves {
    // ASSERT macros return from the function and cannot be used in a constructor, so a failed load
    // is only recorded here. It leaves points empty if the list is empty, and the tests stop on
    // that before they use the model.
    LoadedCurves()
    {
        std::vector<iba_file_data*> list;
        void* handle = nullptr;
        EXPECT_EQ(IbaLoaded,
            IBADataLoadFile(QString::fromLatin1(MORPHKIT_DATA_DIR "/iba_curves.iba"), &handle, 1.0, 0.025, list));
        model = list.empty() ? nullptr : list.front();
        for (unsigned l = 0; model && l < model->num_lines; ++l)
            for (unsigned p = 0; p < model->lines[l].num_points; ++p)
                if (model->lines[l].points[p].corner == 0) {
                    // points and loaded grow together, so index k means the same curve point in
                    // both. The stored indices stay right only while no line or point is inserted
                    // or removed.
                    points.emplace_back(l, p);
                    // A copy by value, taken before a test edits the model, which serves as the
                    // expected result later.
                    loaded.push_back(deltasOf(model, l, p, 0));
                }
    }
    ~LoadedCurves() { IBADataReleaseFile(model); }
    // Reads the model as it is now, in contrast to the snapshot in loaded.
    Pairs deltas(std::size_t k, unsigned dim) const { return deltasOf(model, points[k].first, points[k].second, dim); }

    iba_file_data* model = nullptr;
    std::vector<std::pair<unsigned, unsigned>> points;
    std::vector<Pairs> loaded;
};

} // namespace

// The curve points a load makes between the records' points take an added dimension and a
// size transform as the records' points do; the model goes as a whole afterwards.
TEST(IbaDataUtilities, CurvePointsOfALoadedModelTakeAnAddedDimension)
{
    LoadedCurves m;
    // Without curve points the loop below would run zero times and the test would pass without
    // checking anything.
    ASSERT_FALSE(m.points.empty()) << "the fixture has curve points";
    ASSERT_EQ(0, IBADataAddDimension(m.model));
    for (std::size_t k = 0; k < m.points.size(); ++k) {
        EXPECT_EQ(m.loaded[k], m.deltas(k, 0)) << k;
        EXPECT_EQ((Pairs { { 0, 0 } }), m.deltas(k, 1)) << k;
    }
}

TEST(IbaDataUtilities, CurvePointsOfALoadedModelTakeASizeTransform)
{
    LoadedCurves m;
    ASSERT_FALSE(m.points.empty()) << "the fixture has curve points";
    // A second piece of the last two sizes alone: those two are common.
    unsigned sizes = 0;
    unsigned base = 0;
    IBADataGetNumSizes(m.model, 0, &sizes);
    IBADataGetBaseSizeIndex(m.model, 0, &base);
    // With three or more sizes the last two are a true subset, so the transform has to drop at
    // least one.
    ASSERT_GE(sizes, 3u);
    void* translation = nullptr;
    BSLTransOpenTrans(&translation);
    int piece = 0;
    BSLTransAddPiece(translation, &piece);
    // Kept beyond the loop because the second piece is built from the last two values.
    std::vector<int> values(sizes);
    for (unsigned s = 0; s < sizes; ++s) {
        int numeric = 0;
        char* name = nullptr;
        IBADataGetSizeInfo(m.model, 0, s, &values[s], &numeric, &name);
        BSLTransAddSize(translation, piece, nullptr, values[s], 0);
    }
    BSLTransSetBaseIndex(translation, piece, int(base));
    BSLTransAddPiece(translation, &piece);
    BSLTransAddSize(translation, piece, nullptr, values[sizes - 2], 0);
    BSLTransAddSize(translation, piece, nullptr, values[sizes - 1], 0);
    ASSERT_EQ(0, BSLTransCreateCommon(translation));
    ASSERT_EQ(0, IBADataApplyBSLTransform(m.model, 0, translation, 0));
    BSLTransCloseTrans(&translation);
    for (std::size_t k = 0; k < m.points.size(); ++k) {
        Pairs const& loaded = m.loaded[k];
        // With five sizes, for example, entries 3 and 4 of the snapshot must remain, in that order
        // and with their values unchanged.
        EXPECT_EQ(Pairs(loaded.end() - 2, loaded.end()), m.deltas(k, 0)) << k;
    }
}

TEST(IbaDataUtilities, NotchLineMergesIntoANearSegment)
{
    struct Case {
        char const* name;
        int distance;
        // Expected points per line after the merge: { 3 } means the notch line is gone and its
        // point sits in the outline, { 2, 1 } means nothing moved.
        std::vector<int> counts;
    };
    for (Case const& c :
        { Case { "8 units beside the segment merges", 8, { 3 } }, Case { "12 units beside stays", 12, { 2, 1 } },
            Case { "9 units beside merges", 9, { 3 } }, Case { "10 units, the bound, merges", 10, { 3 } },
            Case { "11 units beside stays", 11, { 2, 1 } } }) {
        SCOPED_TRACE(c.name);
        Point notch = at(50, c.distance);
        notch.notch = true;
        notch.notchX = 50;
        // The notch position lies 20 units further out than the point. At distance 10 it is 30
        // away and the line still merges, so the point's distance decides, not the notch's.
        notch.notchY = c.distance + 20;
        Model m(IbaModelBuilder::build(
            { numbered({ 1 }, 0) }, { { { at(0, 0), at(100, 0) }, true }, { { notch }, false } }));
        ibadata_merge_notches(m.model);
        EXPECT_EQ(c.counts, pointCounts(m.model));
        if (c.counts.size() == 1) {
            int hasNotch = 0, x = 0, y = 0, attribute = 0;
            // The closing segment back to (0, 0) is just as near and would have put the point at
            // index 2. Index 1 shows that the first segment takes it.
            IBADataGetNotchInfo(m.model, 0, 1, &hasNotch, &x, &y, &attribute);
            EXPECT_EQ(1, hasNotch) << "inserted after the segment's first point";
            EXPECT_EQ(c.distance + 20, y);
        }
    }
}

TEST(IbaDataUtilities, NotchMergesOnTheClosingSegmentOfAFirstLine)
{
    Point notch = at(0, 50);
    notch.notch = true;
    Model m(IbaModelBuilder::build(
        { numbered({ 1 }, 0) }, { { { at(0, 0), at(100, 0), at(0, 100) }, true }, { { notch }, false } }));
    // Only the closing segment (0,100) to (0,0) passes near (0, 50).
    ibadata_merge_notches(m.model);
    EXPECT_EQ((std::vector<int> { 4 }), pointCounts(m.model));
    // Index 3 is the end of the line: a point on the closing segment goes after the last point,
    // not before the first.
    EXPECT_EQ(50, m.model->lines[0].points[3].coords[0][1]);
}

TEST(IbaDataUtilities, EveryNotchLineMergesOneAfterTheOther)
{
    // Two notch lines in a row: merging the first moves the second into its place.
    Point first = at(30, 5), second = at(70, 5);
    first.notch = second.notch = true;
    Model m(IbaModelBuilder::build({ numbered({ 1 }, 0) },
        { { { at(0, 0), at(100, 0) }, true }, { { first }, false }, { { second }, false } }));
    ibadata_merge_notches(m.model);
    // Stepping on after the first merge would skip the second notch line and leave { 3, 1 }. The
    // second merge also meets the changed outline, where (70, 5) lies about 3 units from the new
    // segment (30, 5) to (100, 0).
    EXPECT_EQ((std::vector<int> { 4 }), pointCounts(m.model));
}

TEST(IbaDataUtilities, ASegmentOfTwoEqualPointsTakesOnlyANotchOnThem)
{
    // (100, 100) twice: a notch at (30, 100) is on none of the segments, though its y is the
    // points' x and y.
    Point notch = at(30, 100);
    notch.notch = true;
    Model m(IbaModelBuilder::build({ numbered({ 1 }, 0) },
        { { { at(0, 0), at(100, 100), at(100, 100), at(200, 0) }, true }, { { notch }, false } }));
    ibadata_merge_notches(m.model);
    // The notch is 70 units from the doubled point and about 49 from the nearest segment, (0, 0)
    // to (100, 100), far beyond the bound of 10.
    EXPECT_EQ((std::vector<int> { 4, 1 }), pointCounts(m.model));

    // A notch right on them goes in after the first of them.
    Point on = at(100, 100);
    on.notch = true;
    Model n(IbaModelBuilder::build({ numbered({ 1 }, 0) },
        { { { at(100, 100), at(100, 100), at(200, 300) }, true }, { { on }, false } }));
    ibadata_merge_notches(n.model);
    ASSERT_EQ((std::vector<int> { 4 }), pointCounts(n.model));
    int hasNotch = 0, x = 0, y = 0, attribute = 0;
    // The points built into the outline have no notch, so a notch at index 1 proves that the new
    // point went between the two equal ones.
    IBADataGetNotchInfo(n.model, 0, 1, &hasNotch, &x, &y, &attribute);
    EXPECT_EQ(1, hasNotch);
}

TEST(IbaDataUtilities, EqualLinesAndCutoutMerge)
{
    Model m(IbaModelBuilder::build({ numbered({ 1 }, 0) },
        { { { at(0, 0), at(9, 0), at(9, 9) }, true }, { { at(9, 9), at(0, 0), at(9, 0) }, false },
            { { at(9, 9), at(0, 0), at(9, 0) }, false }, { { at(9, 9), at(1, 0), at(9, 0) }, false } }));
    EXPECT_EQ(0, ibadata_are_lines_equal(m.model, 0, 1)) << "first-line flags differ";
    EXPECT_EQ(1, ibadata_are_lines_equal(m.model, 1, 2));
    EXPECT_EQ(0, ibadata_are_lines_equal(m.model, 1, 3));
    EXPECT_EQ(1, ibadata_find_coords_in_line(m.model, 3, 1, 0));
    ibadata_merge_cutout(m.model, 1, 2);
    EXPECT_EQ((std::vector<int> { 3, 3, 3 }), pointCounts(m.model));
    EXPECT_EQ(1, m.model->lines[1].cutout);
    EXPECT_EQ(1, m.model->lines[2].points[1].coords[0][0]) << "the following line moved down";
}
