/*
 * Exercises copying and size matching of VET variants on data built in memory, with no file read.
 * The helpers turn lists of numbered sizes into one-point IBA models and hang them on a chain of
 * articles owned by a local holder. Each test then calls VETDataCreateCopy or VETDataMatchBSL and
 * reads back size values, base index and per-size dx. Matching changes the models in place, so
 * every case builds a fresh variant.
 */
#include "VetDataUtilities.h"
#include "IbaModelBuilder.h"
#include "VetData.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace QorSystem;
using IbaModelBuilder::Dimension;
using IbaModelBuilder::Line;
using IbaModelBuilder::numbered;
using IbaModelBuilder::Point;

namespace {

typedef std::vector<std::pair<int, int>> Pairs;

// The texts are handed over to the variant, so each needs a heap block of its own rather than a
// literal; the extra byte holds the terminator.
char* copyOf(char const* text)
{
    char* copy = new char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    return copy;
}

// A one-point model graded in its first dimension by the size's own value as dx.
iba_file_data* modelOf(std::vector<Dimension> const& dims)
{
    Point p;
    for (Dimension const& d : dims) {
        Pairs deltas;
        // Size 38 gets the delta (38, 0), so after matching a dx of 38 tells which original size a
        // new entry was filled from.
        for (auto const& size : d.sizes)
            deltas.emplace_back(size.value, 0);
        p.deltas.push_back(deltas);
    }
    return IbaModelBuilder::build(dims, { Line { { p }, true } });
}

// A variant owning its articles and their models, released as a loaded one is.
struct Variant {
    explicit Variant(std::vector<iba_file_data*> const& models)
    {
        variant = new vetdata_variant();
        variant->dir = QStringLiteral("dir");
        variant->factor1 = 1.0;
        variant->factor2 = 0.025;
        // Tail is the address of the link to fill next: first the variant's head, then the next of
        // the piece just added. Articles so keep the order of the models, which model(i) relies
        // on.
        tag_vetdata_piece** tail = &variant->pieces;
        int n = 0;
        for (iba_file_data* model : models) {
            tag_vetdata_piece* piece = new tag_vetdata_piece();
            piece->name = copyOf(("P" + std::to_string(n++)).c_str());
            piece->fabric = copyOf("DENIM");
            piece->second_text = copyOf("SECOND");
            piece->quantity1 = 2;
            piece->quantity2 = 1;
            piece->same_size_count = 3;
            piece->match_flag = 1;
            piece->model = model;
            *tail = piece;
            tail = &piece->next;
        }
    }
    ~Variant()
    {
        // The release call takes the address of a void pointer, hence the local handle.
        void* handle = variant;
        VETDataReleaseFile(&handle);
    }
    iba_file_data* model(unsigned i) const
    {
        tag_vetdata_piece* piece = variant->pieces;
        // There is no check for the end of the chain: i must be below the number of models given
        // to the constructor.
        while (i-- > 0)
            piece = piece->next;
        return piece->model;
    }
    vetdata_variant* variant;
};

// The base written out is an index into the returned list, not a size value.
std::vector<int> valuesOf(iba_file_data* model, unsigned dim, unsigned* base = nullptr)
{
    std::vector<int> out;
    for (unsigned s = 0; s < model->dimensions[dim].num_sizes; ++s)
        out.push_back(model->dimensions[dim].sizes[s].value);
    if (base)
        *base = model->dimensions[dim].base_index;
    return out;
}

std::vector<int> dxOf(iba_file_data* model, unsigned dim)
{
    std::vector<int> out;
    // The count comes from the delta array and not from the size list, so deltas that fell out of
    // step with the sizes show up as a difference in length.
    iba_delta_array const& array = model->lines[0].points[0].deltas[dim];
    for (unsigned s = 0; s < array.count; ++s)
        out.push_back(array.delta[s].dx);
    return out;
}

} // namespace

TEST(VetDataUtilities, CopyHoldsCopiesOfArticlesAndModels)
{
    // The second article has no model, to show that a null model stays null in the copy.
    Variant original({ modelOf({ numbered({ 36, 38 }, 0) }), nullptr });
    original.variant->pieces->reference_match = 1;
    // What the reading met goes along as well.
    original.variant->cut_short_at = 1234;
    original.variant->articles_dropped = 5;
    original.variant->failure = QStringLiteral("not read whole");
    void* copyHandle = nullptr;
    ASSERT_EQ(0, VETDataCreateCopy(&copyHandle, original.variant));
    vetdata_variant* copy = static_cast<vetdata_variant*>(copyHandle);
    EXPECT_EQ(QStringLiteral("dir"), copy->dir);
    EXPECT_EQ(1.0, copy->factor1);
    EXPECT_EQ(0.025, copy->factor2);
    EXPECT_EQ(1234u, copy->cut_short_at);
    EXPECT_EQ(5u, copy->articles_dropped);
    EXPECT_EQ(QStringLiteral("not read whole"), copy->failure);
    tag_vetdata_piece* first = copy->pieces;
    ASSERT_TRUE(first && first->next && !first->next->next);
    EXPECT_STREQ("P0", first->name);
    // This compares addresses, not text: the copy must hold its own memory, as both variants are
    // released separately.
    EXPECT_NE(original.variant->pieces->name, first->name);
    EXPECT_STREQ("DENIM", first->fabric);
    // The second text does not travel: the original holds SECOND, the copy null.
    EXPECT_EQ(nullptr, first->second_text);
    EXPECT_EQ(2, first->quantity1);
    EXPECT_EQ(1, first->quantity2);
    EXPECT_EQ(3, first->same_size_count);
    EXPECT_EQ(1, first->reference_match);
    EXPECT_EQ(1, first->match_flag);
    ASSERT_NE(nullptr, first->model);
    EXPECT_NE(original.model(0), first->model);
    EXPECT_EQ(valuesOf(original.model(0), 0), valuesOf(first->model, 0));
    EXPECT_EQ(nullptr, first->next->model);
    VETDataReleaseFile(&copyHandle);
}

TEST(VetDataUtilities, MatchBringsThreeModelsToOneList)
{
    struct Case {
        char const* name;
        int standard;
        std::vector<std::vector<int>> values; // per model, after matching
        std::vector<std::vector<int>> dx;
        unsigned base;
    };
    // The common form keeps the sizes all three lists share, 40 and 42. The standard form numbers
    // sizes by their steps from the base: bases 38, 42 and 40 give -1..2, -2..0 and 0..1, together
    // -2..2 with the base at index 2. A number a model lacks takes its nearest size, so the first
    // model uses 36 for both -2 and -1, and the third uses 40 for -2 to 0.
    std::vector<Case> const cases = {
        { "common form", 0, { { 40, 42 }, { 40, 42 }, { 40, 42 } }, { { 40, 42 }, { 40, 42 }, { 40, 42 } }, 0 },
        { "standard form", 1, { { -2, -1, 0, 1, 2 }, { -2, -1, 0, 1, 2 }, { -2, -1, 0, 1, 2 } },
            { { 36, 36, 38, 40, 42 }, { 38, 40, 42, 42, 42 }, { 40, 40, 40, 42, 42 } }, 2 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Variant variant({ modelOf({ numbered({ 36, 38, 40, 42 }, 1) }), modelOf({ numbered({ 38, 40, 42 }, 2) }),
            modelOf({ numbered({ 40, 42 }, 0) }) });
        ASSERT_EQ(0, VETDataMatchBSL(variant.variant, c.standard, 0));
        for (unsigned m = 0; m < 3; ++m) {
            // No list here has an index 99, so a base that was not written would be noticed.
            unsigned base = 99;
            EXPECT_EQ(c.values[m], valuesOf(variant.model(m), 0, &base));
            EXPECT_EQ(c.base, base);
            EXPECT_EQ(c.dx[m], dxOf(variant.model(m), 0));
            EXPECT_EQ(1, variant.variant->pieces->reference_match);
        }
    }
}

TEST(VetDataUtilities, MatchAddsMissingDimensionsAndSkipsEqualLists)
{
    Variant variant(
        { modelOf({ numbered({ 36, 38 }, 0), numbered({ 1, 2 }, 1) }), modelOf({ numbered({ 36, 38 }, 1) }) });
    ASSERT_EQ(0, VETDataMatchBSL(variant.variant, 1, 1));
    ASSERT_EQ(2u, variant.model(1)->num_dimensions);
    unsigned base = 99;
    // The lists count as equal by their values although the bases differ, 0 against 1; neither is
    // renumbered even though the standard form is asked for.
    EXPECT_EQ((std::vector<int> { 36, 38 }), valuesOf(variant.model(0), 0, &base)) << "equal lists are left";
    EXPECT_EQ(0u, base);
    EXPECT_EQ((std::vector<int> { 36, 38 }), valuesOf(variant.model(1), 0, &base));
    EXPECT_EQ(1u, base);
    // Dimension 1: sizes 1, 2 (base 1) against the added single size: numbered -1, 0 about the base.
    EXPECT_EQ((std::vector<int> { -1, 0 }), valuesOf(variant.model(0), 1, &base));
    EXPECT_EQ(1u, base);
    EXPECT_EQ((std::vector<int> { 1, 2 }), dxOf(variant.model(0), 1));
    // The added size moves nothing, so both of its numbered sizes carry a dx of 0, while the first
    // model keeps 1 and 2.
    EXPECT_EQ((std::vector<int> { 0, 0 }), dxOf(variant.model(1), 1));
    EXPECT_EQ((std::vector<int> { -1, 0 }), valuesOf(variant.model(1), 1));

    // The common form finds nothing shared by 1, 2 and the added size 0.
    Variant unmatched({ modelOf({ numbered({ 36 }, 0), numbered({ 1, 2 }, 1) }), modelOf({ numbered({ 36 }, 0) }) });
    // Dimension 0 holds 36 in both models, so the result 2 comes from dimension 1 alone.
    EXPECT_EQ(2, VETDataMatchBSL(unmatched.variant, 0, 1));
}

TEST(VetDataUtilities, MatchRefusesADimensionWithoutSizes)
{
    struct Case {
        char const* name;
        int standard;
        int result;
    };
    for (Case const& c : { Case { "standard form", 1, 2 }, Case { "common form", 0, 2 } }) {
        SCOPED_TRACE(c.name);
        // Only the second model has an empty list; one such model is enough to refuse the whole
        // variant.
        Variant variant({ modelOf({ numbered({ 36, 38 }, 0) }), modelOf({ numbered({}, 0) }) });
        EXPECT_EQ(c.result, VETDataMatchBSL(variant.variant, c.standard, 0));
    }
    // A null variant gives the same result as a dimension without sizes.
    EXPECT_EQ(2, VETDataMatchBSL(nullptr, 0, 0));
}
