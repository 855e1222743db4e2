/*
 * Checks the reader of variant files, which list articles and name a piece file for each. A
 * Variant object writes the variant and its piece files into one folder, loads it, and gives the
 * tests the handle, the chain of articles and the list of loaded models. The tests cover where the
 * chain ends, how texts and quantities are read, which articles find their piece file, how size
 * lists are compared to choose a reference, and who owns the models after a release. Articles
 * without a piece file stay in the chain but add no model, so article and model indexes can
 * differ.
 */
#include "VetData.h"
#include "VetFixture.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace QorSystem;
using VetFixture::Article;

namespace {

// A variant loaded from a folder of its own, released with its models at the end.
class Variant
{
public:
    explicit Variant(std::string const& bytes, std::vector<std::pair<QString, std::string>> const& pieces = {})
    {
        // The piece files must be on disk before the variant is loaded, because loading it also
        // loads the pieces found in the same folder.
        for (auto const& piece : pieces)
            VetFixture::save(dir.path(), piece.first, piece.second);
        path = VetFixture::save(dir.path(), QStringLiteral("MODEL.VET"), bytes);
        result = VETDataLoadFile(&handle, path, 1.0, 0.025, models);
    }
    ~Variant()
    {
        // The handle is null when a test has already released it, and then there is nothing to do
        // here. Otherwise this call releases the models along with the variant.
        if (handle)
            VETDataReleaseFile(&handle);
    }
    vetdata_variant* variant() const { return static_cast<vetdata_variant*>(handle); }
    unsigned count() const
    {
        // Starts at a number no test expects, so a call that fails to write the count cannot pass
        // for an empty chain.
        unsigned n = 99;
        EXPECT_EQ(0, VETDataGetNumPieces(handle, &n));
        return n;
    }
    // Follows the links from the first article and returns null when the index lies beyond the end
    // of the chain.
    tag_vetdata_piece* article(unsigned index) const
    {
        tag_vetdata_piece* piece = variant()->pieces;
        for (unsigned i = 0; piece && i < index; ++i)
            piece = piece->next;
        return piece;
    }

    QTemporaryDir dir;
    QString path;
    void* handle = nullptr;
    std::vector<iba_file_data*> models;
    int result = -1;
};

Article named(std::string const& name, int quantity1 = 1, int quantity2 = 0)
{
    Article a;
    a.name = name;
    a.quantity1 = quantity1;
    a.quantity2 = quantity2;
    return a;
}

// The bound on articles is the reader's own, against variants made to exhaust it.
TEST(VetData, ReadsUpTo10000ArticlesAndCountsTheRestAsDropped)
{
    // One list exactly at the bound and one just past it: 10000 articles drop none, 10001 drop 1.
    // No piece files are written, as only the chain matters here.
    for (unsigned articles : {10000u, 10001u}) {
        SCOPED_TRACE(articles);
        std::vector<Article> list(articles, named("AB"));
        Variant v(VetFixture::write(list));
        EXPECT_EQ(10000u, v.count());
        EXPECT_EQ(articles - 10000u, v.variant()->articles_dropped);
    }
}

TEST(VetData, EndsTheChainAtTheFileEndOrAZeroLength)
{
    // The first word says 40, but only ten bytes follow it, so no record can start there.
    IbaFixture::Bytes pastEnd;
    pastEnd.word(40);
    pastEnd.zeros(10);
    std::string zeroFirst = VetFixture::write({named("AB")});
    // Both bytes of the length have to be cleared for it to read as zero. The rest of the record
    // is left in place, which shows that the zero ends the chain and not the end of the file.
    zeroFirst[2] = zeroFirst[3] = '\0'; // the first record's length
    struct Case
    {
        char const* name;
        std::string bytes;
        unsigned articles;
    } const cases[] = {
        {"first word past the end", pastEnd.data, 0},
        {"empty file", std::string(), 0},
        {"zero length ends the chain though more bytes follow", zeroFirst, 0},
        {"two articles", VetFixture::write({named("AB"), named("CD")}), 2},
        {"last record runs past the end", VetFixture::write({named("AB")}).substr(0, 20), 1},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Variant v(c.bytes);
        ASSERT_EQ(VetOk, v.result);
        ASSERT_NE(nullptr, v.handle);
        EXPECT_EQ(c.articles, v.count());
        EXPECT_TRUE(v.models.empty());
    }
}

TEST(VetData, LoadsEachArticlesPieceFileAndLabelsItsModel)
{
    Article front = named("AB", 2, 1);
    front.fabric = VetFixture::field("DENIM", 20);
    // Finding GHOST.IBA missing while ghost.iba exists relies on a file system that tells upper
    // from lower case.
    Variant v(VetFixture::write({front, named("GHOST"), named("CD", 0, 3)}),
              {{QStringLiteral("AB.IBA"), VetFixture::piece(34, 36, 38)},
               {QStringLiteral("CD.IBA"), VetFixture::piece(34, 36, 38)},
               {QStringLiteral("ghost.iba"), VetFixture::piece(34, 36, 38)}});
    ASSERT_EQ(VetOk, v.result);
    ASSERT_EQ(2u, v.models.size());
    EXPECT_EQ(QStringLiteral("AB"), v.models[0]->base_name);
    EXPECT_EQ(QStringLiteral("DENIM"), v.models[0]->fabric);
    EXPECT_EQ(QStringLiteral("Quantity:2,1"), v.models[0]->quantity);
    // GHOST has no model, so the second model belongs to the third article, index 2.
    EXPECT_EQ(QStringLiteral("Quantity:0,3"), v.models[1]->quantity);
    EXPECT_TRUE(v.models[1]->fabric.isEmpty());

    // The name is upper case: a piece file in lower case is not found.
    char* name = nullptr;
    char* fabric = nullptr;
    int quantity2 = -1, quantity1 = -1, status = -1;
    // The call hands out the second quantity before the first; the two variables stand in that
    // order in each call here.
    EXPECT_EQ(0, VETDataGetPieceInfo(v.handle, 1, &name, &quantity2, &quantity1, &fabric, &status));
    EXPECT_STREQ("GHOST", name);
    EXPECT_EQ(VetPieceNotLoaded, status);
    EXPECT_EQ(v.dir.filePath(QStringLiteral("GHOST.IBA")), vetdata_piece_path(v.variant(), v.article(1)));
    EXPECT_EQ(0, VETDataGetPieceInfo(v.handle, 0, &name, &quantity2, &quantity1, &fabric, &status));
    EXPECT_EQ(2, quantity1);
    EXPECT_EQ(1, quantity2);
    EXPECT_STREQ("DENIM", fabric);
    EXPECT_EQ(VetPieceReference, status);
    void* model = nullptr;
    EXPECT_EQ(0, VETDataGetPieceHandle(v.handle, 2, &model));
    EXPECT_EQ(v.models[1], model);
    // Index 3 is one past the last article, and it gives the same code 2 as a null handle does in
    // the next line.
    EXPECT_EQ(2, VETDataGetPieceHandle(v.handle, 3, &model));
    EXPECT_EQ(2, VETDataGetPieceInfo(nullptr, 0, &name, &quantity2, &quantity1, &fabric, &status));
    EXPECT_EQ(0, VETDataSetPieceMatchFlag(v.handle, 2, 0));
    EXPECT_EQ(0, v.article(2)->match_flag);
    EXPECT_EQ(1, v.article(0)->match_flag);
}

// Quantity words are unsigned, most significant byte first.
TEST(VetData, QuantityWordsAreUnsignedBigEndian)
{
    // 65535 is FF FF and would be -1 if read as signed; 258 is 01 02 and would be 513 with its
    // bytes the other way round.
    Variant v(VetFixture::write({named("AB", 65535, 258)}), {{QStringLiteral("AB.IBA"), VetFixture::piece(34, 36, 38)}});
    ASSERT_EQ(VetOk, v.result);
    ASSERT_EQ(1u, v.models.size());
    EXPECT_EQ(QStringLiteral("Quantity:65535,258"), v.models[0]->quantity);
}

TEST(VetData, ReadsTextsOfAtLeastTheirFieldAndAtMostTheLimit)
{
    // Long enough to fill both texts to the limit without meeting a NUL.
    std::string const longText(3000, 'Q');
    struct Case
    {
        char const* name;
        std::string bytes;
        std::string fabric;
        std::string second;
    } const cases[] = {
        {"short fabric", VetFixture::field("SILK", 52), "SILK", ""},
        {"fabric of exactly 20 keeps 19", VetFixture::field(std::string(20, 'F'), 52), std::string(19, 'F'), ""},
        {"fabric of 23 keeps them all", VetFixture::field(std::string(23, 'F'), 55), std::string(23, 'F'), ""},
        {"a fabric runs on while its bytes are not NUL", VetFixture::field(std::string(20, 'F') + "NOTE", 56),
         std::string(20, 'F') + "NOTE", ""},
        {"the second text starts where the fabric stopped", VetFixture::field("SILK", 20) + "NOTE",
         "SILK", ""},
        // A fabric cut at the limit lets the second text start on a byte that is not NUL.
        {"a second text of exactly 32 keeps them all",
         std::string(vetdata_text_limit, 'F') + std::string(32, 'S') + '\0', std::string(vetdata_text_limit, 'F'),
         std::string(32, 'S')},
        {"a text without NUL stops at the limit", longText, std::string(vetdata_text_limit, 'Q'),
         std::string(vetdata_text_limit, 'Q')},
    };
    // The fabric field is at least 20 bytes: a text of exactly 20 comes out as 19 characters,
    // while one of 23 runs on and keeps them all. The second text begins where the fabric stopped.
    // After SILK that is the NUL itself, so the second text is empty and NOTE is not picked up.
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Article a = named("AB");
        a.fabric = c.bytes;
        // The bytes of each case stand for both texts, so the fixture must not add a second one of
        // its own. The article CD that follows shows that the next record is still found, however
        // far the texts ran.
        a.second.clear();
        Variant v(VetFixture::write({a, named("CD")}));
        ASSERT_EQ(VetOk, v.result);
        ASSERT_EQ(2u, v.count());
        EXPECT_EQ(c.fabric, std::string(v.article(0)->fabric));
        EXPECT_EQ(c.second, std::string(v.article(0)->second_text));
        EXPECT_STREQ("CD", v.article(1)->name);
    }
}

TEST(VetData, TakesTheLargestGroupOfEqualSizeListsAsReference)
{
    // X, Y, Y: the second article is the reference.
    Variant v(VetFixture::write({named("X"), named("Y"), named("Z"), named("W")}),
              {{QStringLiteral("X.IBA"), VetFixture::piece(34, 36, 38)},
               {QStringLiteral("Y.IBA"), VetFixture::piece(34, 36, 40)},
               {QStringLiteral("Z.IBA"), VetFixture::piece(34, 36, 40)}});
    ASSERT_EQ(VetOk, v.result);
    // The count includes the article itself, so X, alone with its sizes, has 1, and Y and Z have 2
    // each. W has no piece file and stays at 0. Every member of the largest group gets the match
    // flag and the reference status, not just its first article.
    int const counts[] = {1, 2, 2, 0};
    int const matches[] = {0, 1, 1, 0};
    int const statuses[] = {VetPieceOtherSizes, VetPieceReference, VetPieceReference, VetPieceNotLoaded};
    for (unsigned i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(counts[i], v.article(i)->same_size_count);
        EXPECT_EQ(matches[i], v.article(i)->reference_match);
        char* name = nullptr;
        char* fabric = nullptr;
        int q2 = 0, q1 = 0, status = -1;
        EXPECT_EQ(0, VETDataGetPieceInfo(v.handle, i, &name, &q2, &q1, &fabric, &status));
        EXPECT_EQ(statuses[i], status);
    }
    EXPECT_EQ(1, VETDataAreBSLsEqual(v.models[1], v.models[2]));
    EXPECT_EQ(0, VETDataAreBSLsEqual(v.models[0], v.models[1]));
    // Two loaded models that both lack a dimension count as equal in it.
    EXPECT_EQ(1, VETDataAreBSLsEqualInDim(v.models[0], v.models[1], 1)); // neither has it
    EXPECT_EQ(1, VETDataAreBSLsEqualInDim(v.models[1], v.models[2], 0)) << "both have it, equal";
    EXPECT_EQ(0, VETDataAreBSLsEqualInDim(v.models[0], v.models[1], 0));
    // A missing model shares no size list, not even the lack of a dimension.
    EXPECT_EQ(0, VETDataAreBSLsEqual(nullptr, v.models[0]));
    EXPECT_EQ(0, VETDataAreBSLsEqualInDim(nullptr, v.models[0], 1));
    EXPECT_EQ(0, VETDataAreBSLsEqualInDim(v.models[0], nullptr, 1));

    // Of equal counts the first stays the reference.
    Variant tie(VetFixture::write({named("X"), named("Y")}), {{QStringLiteral("X.IBA"), VetFixture::piece(34, 36, 38)},
                                                               {QStringLiteral("Y.IBA"), VetFixture::piece(34, 36, 40)}});
    ASSERT_EQ(VetOk, tie.result);
    EXPECT_EQ(1, tie.article(0)->reference_match);
    EXPECT_EQ(0, tie.article(1)->reference_match);

    // As many sizes, other values: not equal.
    Variant shifted(VetFixture::write({named("X"), named("Y"), named("Z")}),
                    {{QStringLiteral("X.IBA"), VetFixture::piece(34, 36, 40)},
                     {QStringLiteral("Y.IBA"), VetFixture::piece(36, 38, 42)},
                     {QStringLiteral("Z.IBA"), VetFixture::piece(36, 38, 42)}});
    ASSERT_EQ(VetOk, shifted.result);
    EXPECT_EQ(0, VETDataAreBSLsEqual(shifted.models[0], shifted.models[1]));
    int const shiftedCounts[] = {1, 2, 2};
    int const shiftedMatches[] = {0, 1, 1};
    for (unsigned i = 0; i < 3; ++i) {
        EXPECT_EQ(shiftedCounts[i], shifted.article(i)->same_size_count) << i;
        EXPECT_EQ(shiftedMatches[i], shifted.article(i)->reference_match) << i;
    }
}

// Size lists that differ in their first size only, or their last, or in whether a size is a
// number, are not equal.
TEST(VetData, SizeListsDifferingAtTheirFirstOrLastSizeAreNotEqual)
{
    Variant v(VetFixture::write({named("X"), named("Y")}), {{QStringLiteral("X.IBA"), VetFixture::piece(34, 36, 38)},
                                                             {QStringLiteral("Y.IBA"), VetFixture::piece(34, 36, 38)}});
    ASSERT_EQ(2u, v.models.size());
    ASSERT_EQ(1, VETDataAreBSLsEqualInDim(v.models[0], v.models[1], 0));
    // A reference into the loaded model, so the changes below alter the very data being compared.
    // At least two sizes are needed for the first and the last to be different entries.
    iba_dimension& dim = v.models[1]->dimensions[0];
    ASSERT_LE(2u, dim.num_sizes);
    for (unsigned s : {0u, dim.num_sizes - 1}) {
        SCOPED_TRACE(s);
        iba_size_entry const kept = dim.sizes[s];
        dim.sizes[s].value += 1;
        EXPECT_EQ(0, VETDataAreBSLsEqualInDim(v.models[0], v.models[1], 0));
        EXPECT_EQ(0, VETDataAreBSLsEqual(v.models[0], v.models[1]));
        // Each change is undone before the next one, so that every comparison sees a single
        // difference. The check after the loop confirms that the lists are equal again.
        dim.sizes[s] = kept;
        dim.sizes[s].numeric = !kept.numeric;
        EXPECT_EQ(0, VETDataAreBSLsEqualInDim(v.models[0], v.models[1], 0));
        dim.sizes[s] = kept;
    }
    EXPECT_EQ(1, VETDataAreBSLsEqualInDim(v.models[0], v.models[1], 0));
}

TEST(VetData, AnUnopenableFileGivesThreeAndLeavesTheHandle)
{
    QTemporaryDir dir;
    std::vector<iba_file_data*> models;
    // Any pointer that is not null will do: it shows that a failed load leaves the caller's handle
    // untouched instead of clearing it.
    void* handle = &models;
    EXPECT_EQ(VetCannotOpen, VETDataLoadFile(&handle, dir.filePath(QStringLiteral("NONE.VET")), 1.0, 0.025, models));
    EXPECT_EQ(&models, handle);
    EXPECT_TRUE(models.empty());
    void* none = nullptr;
    EXPECT_EQ(VetNoHandle, VETDataReleaseFile(&none));
    EXPECT_EQ(VetNoHandle, VETDataReleaseFileKeepModels(&none));
}

TEST(VetData, ReleasingWithoutModelsLeavesTheListsModelsWhole)
{
    Variant v(VetFixture::write({named("AB")}), {{QStringLiteral("AB.IBA"), VetFixture::piece(34, 36, 38)}});
    ASSERT_EQ(1u, v.models.size());
    // Frees the variant but not the models and sets the handle to null, so the destructor of
    // Variant does nothing afterwards. The model is then the test's own: it must still answer for
    // its one line and is released by hand at the end.
    EXPECT_EQ(VetOk, VETDataReleaseFileKeepModels(&v.handle));
    EXPECT_EQ(nullptr, v.handle);
    unsigned lines = 0;
    EXPECT_EQ(0, IBADataGetNumLines(v.models[0], &lines));
    EXPECT_EQ(1u, lines);
    IBADataReleaseFile(v.models[0]);
}

} // namespace
