/*
 * Gives pieces with different size lists translated lists of matching length, in which each entry
 * points back to a source size. A caller opens a handle, adds pieces, then their sizes and base
 * positions, creates one of two forms and reads the result by position before closing. The common
 * form keeps sizes found in every piece; the standard form numbers sizes by their distance from
 * the base. The handle owns the pieces, both lists of each piece and the copied names.
 */
#include "BSltrans.h"

#include "CRecords.h"

#include <algorithm>
#include <cstdio>
#include <vector>

namespace QorSystem {

namespace {

// A numbered size gets a null name whatever text is passed, and a named one given null gets an
// empty text.
tag_bsltrans_size* newSize(char const* name, int named, int number, int mapped)
{
    return new tag_bsltrans_size { nullptr, named ? copyText(name ? name : "") : nullptr, named, number, mapped, 0 };
}

void bsltrans_free_size(tag_bsltrans_size* size)
{
    delete[] size->name;
    delete size;
}

// Leaves the caller's head null, so a new list can be appended to it at once.
void freeSizes(tag_bsltrans_size*& head)
{
    while (head) {
        tag_bsltrans_size* next = head->next;
        bsltrans_free_size(head);
        head = next;
    }
}

void bsltrans_free_piece(tag_bsltrans_piece* piece)
{
    freeSizes(piece->source_sizes);
    freeSizes(piece->translated_sizes);
    delete piece;
}

// Kind is compared first: the name "38" and the number 38 are different sizes. A named size whose
// text is null compares as an empty name.
bool bsltrans_are_sizes_equal(tag_bsltrans_size const* a, tag_bsltrans_size const* b)
{
    if (a->named != b->named)
        return false;
    if (!a->named)
        return a->number == b->number;
    return std::strcmp(a->name ? a->name : "", b->name ? b->name : "") == 0;
}

tag_bsltrans_size* bsltrans_copy_size(tag_bsltrans_size const* size, int mapped)
{
    return newSize(size->name, size->named, size->number, mapped);
}

// Position of the first source size of the piece equal to size, or -1.
int positionOf(tag_bsltrans_piece const* piece, tag_bsltrans_size const* size)
{
    int position = 0;
    for (tag_bsltrans_size const* s = piece->source_sizes; s; s = s->next, ++position) {
        if (bsltrans_are_sizes_equal(s, size))
            return position;
    }
    return -1;
}

// A list mixing named and numbered sizes names each number in decimal.
void bsltrans_final_cleanup(tag_bsltrans_piece* piece)
{
    bool anyNamed = false;
    bool anyNumbered = false;
    for (tag_bsltrans_size const* s = piece->translated_sizes; s; s = s->next)
        (s->named ? anyNamed : anyNumbered) = true;
    // A list of one kind stays as it is; "S" together with number 40 becomes "S" and "40", with
    // the number field still 40.
    if (!anyNamed || !anyNumbered)
        return;
    for (tag_bsltrans_size* s = piece->translated_sizes; s; s = s->next) {
        if (s->named)
            continue;
        char text[64];
        std::snprintf(text, sizeof text, "%d", s->number);
        s->name = copyText(text);
        s->named = 1;
    }
}

// Needs at least one piece, which the public entry point checks. The first piece's order decides
// the order of the result. Source lists S,M,L and M,L,XL both translate to M,L, mapped to
// positions 1,2 in the first piece and 0,1 in the second.
int bsltrans_create_common(bsltrans_translation* translation)
{
    std::vector<tag_bsltrans_piece*> const pieces = recordsOf(translation->pieces);
    tag_bsltrans_piece* first = pieces.front();
    std::vector<tag_bsltrans_size*> counted;
    for (tag_bsltrans_size const* s = first->source_sizes; s; s = s->next) {
        std::vector<int> positions;
        for (tag_bsltrans_piece const* piece : pieces) {
            int const position = positionOf(piece, s);
            if (position < 0)
                break;
            positions.push_back(position);
        }
        // The search stops at the first piece lacking the size, which leaves the positions short
        // and drops the size for all pieces.
        if (positions.size() != pieces.size())
            continue;
        // Appends to every piece in the same pass, so the new entries stay in step across the
        // lists.
        for (std::size_t p = 0; p < pieces.size(); ++p) {
            tag_bsltrans_size* copy = bsltrans_copy_size(s, positions[p]);
            appendRecord(&pieces[p]->translated_sizes, copy);
            if (p == 0)
                counted.push_back(copy);
        }
    }
    // Nothing has been appended to any list at this point.
    if (counted.empty())
        return BslTransNothingInCommon;

    int bestCount = -1;
    int firstBest = 0;
    int lastBest = 0;
    for (int t = 0; t < int(counted.size()); ++t) {
        int count = 0;
        for (tag_bsltrans_piece const* piece : pieces) {
            // A size gets one vote from each piece whose base it is.
            if (piece->base_index == positionOf(piece, counted[t]))
                ++count;
        }
        counted[t]->count = count;
        // Starting from -1 lets the first size win even without votes, so both bounds are set.
        if (count > bestCount) {
            bestCount = count;
            firstBest = t;
        }
        if (count == bestCount)
            lastBest = t;
    }
    // Takes the middle between the first and last size with the top count. Votes 0,1,1,1 give
    // (1+3)/2 = 2; votes 1,0,1 give 1, a size that itself has no vote.
    int const base = (firstBest + lastBest) / 2;
    for (tag_bsltrans_piece* piece : pieces) {
        piece->translated_base_index = base;
        // Has to wait until the votes are counted: a number turned into a name no longer equals
        // its numbered source size.
        bsltrans_final_cleanup(piece);
    }
    return BslTransOk;
}

int bsltrans_create_standard(bsltrans_translation* translation)
{
    std::vector<tag_bsltrans_piece*> const pieces = recordsOf(translation->pieces);
    // The widest reach on either side of a base sets the common range. Five sizes with base 2 and
    // three with base 0 give below 2 and above 2, so both lists run from -2 to 2.
    int below = 0;
    int above = 0;
    for (tag_bsltrans_piece const* piece : pieces) {
        int const sizes = int(recordsOf(piece->source_sizes).size());
        // Refused in this first pass, before any translated list is freed, so earlier results
        // survive.
        if (sizes == 0)
            return BslTransBadArgument;
        below = std::max(below, piece->base_index);
        above = std::max(above, sizes - piece->base_index - 1);
    }
    for (tag_bsltrans_piece* piece : pieces) {
        int const last = int(recordsOf(piece->source_sizes).size()) - 1;
        // Replaces the result of an earlier form, where the common form appends to it.
        freeSizes(piece->translated_sizes);
        for (int number = -below; number <= above; ++number) {
            // Clamped to the piece's own sizes: with three sizes and base 0, numbers -2 to 2 map
            // to 0,0,0,1,2.
            int const mapped = std::min(std::max(piece->base_index + number, 0), last);
            appendRecord(&piece->translated_sizes, newSize(nullptr, 0, number, mapped));
        }
        // Number 0 stands after the negative numbers, at the same position in every list.
        piece->translated_base_index = below;
    }
    return BslTransOk;
}

bsltrans_translation* translationOf(void* handle) { return static_cast<bsltrans_translation*>(handle); }

// Null for a null handle as well as for a position outside the list, so callers need one test.
tag_bsltrans_piece* pieceOf(void* handle, int piece)
{
    return handle ? recordAt(translationOf(handle)->pieces, piece) : nullptr;
}

} // namespace

int BSLTransOpenTrans(void** handle)
{
    *handle = new bsltrans_translation { nullptr };
    return BslTransOk;
}

int BSLTransAddPiece(void* handle, int* piece)
{
    if (!handle)
        return BslTransBadArgument;
    tag_bsltrans_piece* added = new tag_bsltrans_piece { nullptr, nullptr, nullptr, 0, 0 };
    *piece = int(recordsOf(translationOf(handle)->pieces).size());
    // The position was counted before this append, so the first piece gets 0.
    appendRecord(&translationOf(handle)->pieces, added);
    return BslTransOk;
}

int BSLTransAddSize(void* handle, int piece, char* name, int number, int by_name)
{
    tag_bsltrans_piece* target = pieceOf(handle, piece);
    if (!target)
        return BslTransBadArgument;
    // A size by name drops the number and one by number drops the name. The text is copied, so the
    // caller keeps its buffer.
    appendRecord(&target->source_sizes, by_name ? newSize(name, 1, 0, -1) : newSize(nullptr, 0, number, -1));
    return BslTransOk;
}

int BSLTransSetBaseIndex(void* handle, int piece, int base)
{
    tag_bsltrans_piece* target = pieceOf(handle, piece);
    if (!target)
        return BslTransBadArgument;
    // Not looked at until a form is created, so it may be set before the sizes are added.
    target->base_index = base;
    return BslTransOk;
}

int BSLTransCreateCommon(void* handle)
{
    if (!handle || !translationOf(handle)->pieces)
        return BslTransBadArgument;
    return bsltrans_create_common(translationOf(handle));
}

int BSLTransCreateStandard(void* handle)
{
    if (!handle || !translationOf(handle)->pieces)
        return BslTransBadArgument;
    return bsltrans_create_standard(translationOf(handle));
}

// Reads the translated list: before any form is created both answers are 0.
int BSLTransGetNumSizes(void* handle, int piece, int* count, int* base)
{
    tag_bsltrans_piece const* target = pieceOf(handle, piece);
    if (!target)
        return BslTransBadArgument;
    *count = int(recordsOf(target->translated_sizes).size());
    *base = target->translated_base_index;
    return BslTransOk;
}

// The name handed out still belongs to the handle. It ends with closing or with a new standard
// form, and is null for a numbered size. On failure the outputs are left untouched.
int BSLTransGetSizeInfo(void* handle, int piece, int size, char** name, int* number, int* named, int* mapped)
{
    tag_bsltrans_piece const* target = pieceOf(handle, piece);
    tag_bsltrans_size const* found = target ? recordAt(target->translated_sizes, size) : nullptr;
    if (!found)
        return BslTransBadArgument;
    *name = found->name;
    *number = found->number;
    *named = found->named;
    *mapped = found->mapped_index;
    return BslTransOk;
}

int BSLTransCloseTrans(void** handle)
{
    // The handle is nulled at the end, so closing the same variable twice answers bad argument.
    if (!handle || !*handle)
        return BslTransBadArgument;
    tag_bsltrans_piece* piece = translationOf(*handle)->pieces;
    while (piece) {
        tag_bsltrans_piece* next = piece->next;
        bsltrans_free_piece(piece);
        piece = next;
    }
    delete translationOf(*handle);
    *handle = nullptr;
    return BslTransOk;
}

} // namespace QorSystem
