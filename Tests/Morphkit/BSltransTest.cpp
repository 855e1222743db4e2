/*
 * Tests the translation of several pieces' size lists into one common list, through functions that
 * work on an opaque handle. The order of calls is open, add pieces with their sizes and base
 * index, create one of the two forms, read the result piece by piece, close. The common form keeps
 * the sizes that all pieces share, in the first piece's order, while the standard form numbers
 * sizes relative to each piece's base. Every call answers a status: 0 for success, 2 for a bad
 * handle, position or piece, 3 when the pieces have no size in common.
 */
#include "BSltrans.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace QorSystem;

namespace {

// A source size: a number, or a name when the text is set.
struct Size {
    int number;
    // The default lets { 36 } stand for a numbered size and { 0, "S" } for a named one. Aggregate
    // initialisation with such a default needs C++14.
    char const* name = nullptr;
};

struct Piece {
    std::vector<Size> sizes;
    // A position in sizes counted from 0, not a size value: base 1 of 36, 38, 40 means 38.
    int base;
};

struct Translated {
    std::string label; // decimal number or name
    int named;
    // The position in the piece's own source list that this translated size refers to.
    int mapped;
};

// Builds a translation up to the point where a form can be created. The caller picks the form and
// must close the handle.
void* translationOf(std::vector<Piece> const& pieces)
{
    void* handle = nullptr;
    EXPECT_EQ(BSLTransOpenTrans(&handle), 0);
    for (Piece const& piece : pieces) {
        int position = -1;
        EXPECT_EQ(BSLTransAddPiece(handle, &position), 0);
        for (Size const& size : piece.sizes) {
            // The function takes a char*, so the name is passed from a writable copy. The copy is
            // gone after this round of the loop, and names are read back much later, so the
            // translation has to keep its own.
            std::string name = size.name ? size.name : "";
            EXPECT_EQ(
                BSLTransAddSize(handle, position, size.name ? &name[0] : nullptr, size.number, size.name != nullptr),
                0);
        }
        EXPECT_EQ(BSLTransSetBaseIndex(handle, position, piece.base), 0);
    }
    return handle;
}

std::vector<Translated> translatedOf(void* handle, int piece, int* base)
{
    int count = 0;
    EXPECT_EQ(BSLTransGetNumSizes(handle, piece, &count, base), 0);
    std::vector<Translated> out;
    for (int s = 0; s < count; ++s) {
        char* name = nullptr;
        int number = 0;
        int named = 0;
        int mapped = 0;
        EXPECT_EQ(BSLTransGetSizeInfo(handle, piece, s, &name, &number, &named, &mapped), 0);
        // The named flag decides which of the two outputs is meaningful. Copying the name into a
        // string keeps the result usable after the handle is closed.
        out.push_back({ named ? std::string(name) : std::to_string(number), named, mapped });
    }
    return out;
}

std::vector<int> mappedOf(std::vector<Translated> const& sizes)
{
    std::vector<int> out;
    for (Translated const& s : sizes)
        out.push_back(s.mapped);
    return out;
}

std::vector<std::string> labelsOf(std::vector<Translated> const& sizes)
{
    std::vector<std::string> out;
    for (Translated const& s : sizes)
        out.push_back(s.label);
    return out;
}

struct FormCase {
    char const* name;
    bool standard;
    std::vector<Piece> pieces;
    std::vector<std::string> labels;
    // Labels and base are the same for every piece of a case; only these positions differ from
    // piece to piece.
    std::vector<std::vector<int>> mapped; // per piece
    int base;
};

} // namespace

TEST(BSltrans, FormsGiveTheWorkedExamples)
{
    // The base of the common form goes by how many pieces have their base on each common size. In
    // the first case the bases are 38, 40 and 40; 38 is not common, 40 counts twice, so the base
    // is position 0. Where counts tie, as in 1, 0, 1, the result lies midway between positions 0
    // and 2, at 1; for 1, 1 the middle 0.5 becomes 0.
    std::vector<FormCase> const cases = {
        { "common sizes of three numbered pieces", false,
            { { { { 36 }, { 38 }, { 40 }, { 42 } }, 1 }, { { { 38 }, { 40 }, { 42 }, { 44 } }, 1 },
                { { { 40 }, { 42 } }, 0 } },
            { "40", "42" }, { { 2, 3 }, { 1, 2 }, { 0, 1 } }, 0 },
        { "counts 1, 0, 1 put the base on a size no piece has as base", false,
            { { { { 1 }, { 2 }, { 3 } }, 0 }, { { { 1 }, { 2 }, { 3 } }, 2 } }, { "1", "2", "3" },
            { { 0, 1, 2 }, { 0, 1, 2 } }, 1 },
        { "counts 1, 1: the base is rounded down to the first", false,
            { { { { 1 }, { 2 } }, 0 }, { { { 1 }, { 2 } }, 1 } }, { "1", "2" }, { { 0, 1 }, { 0, 1 } }, 0 },
        { "counts 0, 2, 1: the one highest count decides", false,
            { { { { 1 }, { 2 }, { 3 } }, 1 }, { { { 1 }, { 2 }, { 3 } }, 1 }, { { { 1 }, { 2 }, { 3 } }, 2 } },
            { "1", "2", "3" }, { { 0, 1, 2 }, { 0, 1, 2 }, { 0, 1, 2 } }, 1 },
        { "a size listed twice maps to its first place and counts only there", false,
            { { { { 38 }, { 40 }, { 40 } }, 2 }, { { { 40 } }, 0 } }, { "40", "40" }, { { 1, 1 }, { 0, 0 } }, 0 },
        { "standard form repeats the outermost sizes", true,
            { { { { 1 }, { 2 }, { 3 }, { 4 } }, 1 }, { { { 5 }, { 6 }, { 7 } }, 2 } }, { "-2", "-1", "0", "1", "2" },
            { { 0, 0, 1, 2, 3 }, { 0, 1, 2, 2, 2 } }, 2 },
        { "a mixed list names its numbers", false,
            { { { { 0, "S" }, { 0, "M" }, { 40 } }, 0 }, { { { 40 }, { 0, "M" }, { 0, "S" } }, 1 } },
            { "S", "M", "40" }, { { 0, 1, 2 }, { 2, 1, 0 } }, 0 },
        { "a single piece keeps its list in the common form", false, { { { { 0, "S" }, { 0, "M" }, { 0, "L" } }, 2 } },
            { "S", "M", "L" }, { { 0, 1, 2 } }, 2 },
        { "a single piece is numbered about its base in the standard form", true,
            { { { { 0, "S" }, { 0, "M" }, { 0, "L" } }, 1 } }, { "-1", "0", "1" }, { { 0, 1, 2 } }, 1 },
    };
    for (FormCase const& c : cases) {
        SCOPED_TRACE(c.name);
        void* handle = translationOf(c.pieces);
        // In the standard case the first piece has one size below its base and two above, the
        // second two below and none above. The list must cover both, so it runs from -2 to 2 with
        // the base at position 2. For the first piece -2 would be position 1 - 2 = -1 and is held
        // at 0; for the second, 1 and 2 stay at its last position, 2.
        ASSERT_EQ(c.standard ? BSLTransCreateStandard(handle) : BSLTransCreateCommon(handle), 0);
        for (int p = 0; p < int(c.pieces.size()); ++p) {
            int base = -1;
            std::vector<Translated> const sizes = translatedOf(handle, p, &base);
            EXPECT_EQ(labelsOf(sizes), c.labels);
            EXPECT_EQ(mappedOf(sizes), c.mapped[p]);
            EXPECT_EQ(base, c.base);
        }
        EXPECT_EQ(BSLTransCloseTrans(&handle), 0);
        EXPECT_EQ(handle, nullptr);
    }
}

TEST(BSltrans, MixedSizeKeepsItsNumberWithItsName)
{
    void* handle = translationOf({ { { { 0, "S" }, { 40 } }, 0 }, { { { 40 }, { 0, "S" } }, 0 } });
    ASSERT_EQ(BSLTransCreateCommon(handle), 0);
    char* name = nullptr;
    int number = 0;
    int named = 0;
    int mapped = 0;
    // The common list follows the first piece, S then 40, so entry 1 is 40. In the second piece 40
    // stands first, which gives mapped 0. As the list also holds a name, the number is returned as
    // a named size.
    ASSERT_EQ(BSLTransGetSizeInfo(handle, 1, 1, &name, &number, &named, &mapped), 0);
    EXPECT_STREQ(name, "40");
    EXPECT_EQ(number, 40);
    EXPECT_EQ(named, 1);
    EXPECT_EQ(mapped, 0);
    BSLTransCloseTrans(&handle);
}

TEST(BSltrans, NamesAndNumbersNeverMatch)
{
    // "40" by name against 40 by number, and a case difference in names.
    void* handle = translationOf({ { { { 0, "40" }, { 0, "m" } }, 0 }, { { { 40 }, { 0, "M" } }, 0 } });
    EXPECT_EQ(BSLTransCreateCommon(handle), 3);
    int count = -1;
    int base = -1;
    // After the answer 3 the handle can still be read: the call succeeds and overwrites the -1
    // with a count of 0.
    EXPECT_EQ(BSLTransGetNumSizes(handle, 0, &count, &base), 0);
    EXPECT_EQ(count, 0);
    BSLTransCloseTrans(&handle);
}

TEST(BSltrans, BadHandlesAndPositionsAnswerTwo)
{
    int piece = 0;
    int count = 0;
    int base = 0;
    char* name = nullptr;
    int value = 0;
    void* none = nullptr;
    EXPECT_EQ(BSLTransAddPiece(nullptr, &piece), 2);
    EXPECT_EQ(BSLTransAddSize(nullptr, 0, nullptr, 1, 0), 2);
    EXPECT_EQ(BSLTransSetBaseIndex(nullptr, 0, 0), 2);
    EXPECT_EQ(BSLTransCreateCommon(nullptr), 2);
    EXPECT_EQ(BSLTransCreateStandard(nullptr), 2);
    // Closing takes the address of the handle, so the bad handle here is a valid address that
    // holds null.
    EXPECT_EQ(BSLTransCloseTrans(&none), 2);
    EXPECT_EQ(BSLTransGetNumSizes(nullptr, 0, &count, &base), 2);
    EXPECT_EQ(BSLTransGetSizeInfo(nullptr, 0, 0, &name, &value, &value, &value), 2);

    void* handle = nullptr;
    BSLTransOpenTrans(&handle);
    EXPECT_EQ(BSLTransCreateCommon(handle), 2) << "no pieces";
    EXPECT_EQ(BSLTransCreateStandard(handle), 2) << "no pieces";
    BSLTransAddPiece(handle, &piece);
    EXPECT_EQ(piece, 0);
    EXPECT_EQ(BSLTransAddSize(handle, 1, nullptr, 1, 0), 2);
    EXPECT_EQ(BSLTransAddSize(handle, -1, nullptr, 1, 0), 2);
    EXPECT_EQ(BSLTransSetBaseIndex(handle, 1, 0), 2);
    BSLTransAddSize(handle, 0, nullptr, 36, 0);
    // One piece with one size leaves 0 as the only valid piece and size position, so 1 and -1 test
    // both sides of the range.
    ASSERT_EQ(BSLTransCreateCommon(handle), 0);
    EXPECT_EQ(BSLTransGetNumSizes(handle, 1, &count, &base), 2);
    EXPECT_EQ(BSLTransGetNumSizes(handle, -1, &count, &base), 2);
    EXPECT_EQ(BSLTransGetSizeInfo(handle, 0, 0, &name, &value, &value, &value), 0) << "the first and last size";
    EXPECT_EQ(BSLTransGetSizeInfo(handle, 1, 0, &name, &value, &value, &value), 2);
    EXPECT_EQ(BSLTransGetSizeInfo(handle, 0, 1, &name, &value, &value, &value), 2);
    EXPECT_EQ(BSLTransGetSizeInfo(handle, 0, -1, &name, &value, &value, &value), 2);
    BSLTransCloseTrans(&handle);
}

TEST(BSltrans, StandardFormRefusesAPieceWithoutSizes)
{
    void* handle = translationOf({ { { { 36 }, { 38 } }, 0 }, { {}, 0 } });
    // Base index 0 of an empty list points at no size, so there is nothing to number about; one
    // such piece is enough to refuse the whole form.
    EXPECT_EQ(BSLTransCreateStandard(handle), 2);
    BSLTransCloseTrans(&handle);
}

TEST(BSltrans, ATranslationWithoutPiecesClosesAndClearsItsHandle)
{
    void* handle = nullptr;
    ASSERT_EQ(BSLTransOpenTrans(&handle), 0);
    EXPECT_EQ(BSLTransCloseTrans(&handle), 0);
    EXPECT_EQ(handle, nullptr);
}

// A size added by name has number 0 whatever number comes with it; a new piece's translated
// base index is 0 before any form is built.
TEST(BSltrans, ANamedSizeHasNumberZeroAndANewPieceBaseZero)
{
    void* handle = nullptr;
    BSLTransOpenTrans(&handle);
    int piece = -1;
    ASSERT_EQ(BSLTransAddPiece(handle, &piece), 0);
    int count = -1;
    int base = -1;
    // Reading is allowed before a form exists. Starting both outputs at -1 proves that the zeros
    // were written by the call.
    ASSERT_EQ(BSLTransGetNumSizes(handle, piece, &count, &base), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(base, 0);

    char label[] = "S";
    // The 7 is dropped because the last argument marks the size as named. A size added by number
    // and named only by the translation, like the 40 in the mixed list, keeps its number.
    ASSERT_EQ(BSLTransAddSize(handle, piece, label, 7, 1), 0);
    ASSERT_EQ(BSLTransCreateCommon(handle), 0);
    char* name = nullptr;
    int number = -1;
    int named = 0;
    int mapped = -1;
    ASSERT_EQ(BSLTransGetSizeInfo(handle, piece, 0, &name, &number, &named, &mapped), 0);
    EXPECT_STREQ(name, "S");
    EXPECT_EQ(number, 0);
    EXPECT_EQ(named, 1);
    BSLTransCloseTrans(&handle);
}
