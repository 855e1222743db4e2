/*
 * Deep-copies a loaded variant and brings the size lists of its flagged articles to common ones.
 * Both jobs begin by turning the article chain into a vector that keeps pointers to the same
 * records. The matching narrows that vector to the articles it can use, levels their dimension
 * counts, then builds one translation per dimension from all of them and applies it back to each.
 * An article's position in the narrowed vector doubles as its piece number in the translation, so
 * the vector must stay unchanged throughout.
 */
#include "VetDataUtilities.h"

#include "../CRecords.h"
#include "../BSltrans.h"
#include "IbaDataUtilities.h"

#include <algorithm>
#include <vector>

namespace QorSystem {

namespace {

std::vector<tag_vetdata_piece*> articlesOf(vetdata_variant const* variant) { return recordsOf(variant->pieces); }

// Both conditions count: the matching dereferences model, which is null for an article whose IBA
// file did not load.
std::vector<tag_vetdata_piece*> usedArticlesOf(vetdata_variant const* variant)
{
    std::vector<tag_vetdata_piece*> out;
    for (tag_vetdata_piece* piece : articlesOf(variant)) {
        if (piece->match_flag && piece->model)
            out.push_back(piece);
    }
    return out;
}

// The first article with its match flag set has the size list of every later one in dim.
bool flaggedListsEqualInDim(vetdata_variant const* variant, unsigned dim)
{
    tag_vetdata_piece const* first = nullptr;
    for (tag_vetdata_piece const* piece : articlesOf(variant)) {
        if (!piece->match_flag)
            continue;
        if (!first)
            first = piece;
        else if (!VETDataAreBSLsEqualInDim(first->model, piece->model, dim))
            return false;
    }
    // Also reached with fewer than two flagged articles, when nothing was compared.
    return true;
}

// Builds the translation of dimension dim over the used articles and applies it to each.
int matchDimension(std::vector<tag_vetdata_piece*> const& used, unsigned dim, bool standard)
{
    void* translation = nullptr;
    BSLTransOpenTrans(&translation);
    for (tag_vetdata_piece const* article : used) {
        int piece = 0;
        BSLTransAddPiece(translation, &piece);
        unsigned sizes = 0;
        IBADataGetNumSizes(article->model, dim, &sizes);
        for (unsigned s = 0; s < sizes; ++s) {
            int value = 0;
            int numeric = 0;
            char* name = nullptr;
            IBADataGetSizeInfo(article->model, dim, s, &value, &numeric, &name);
            // The last argument turns numeric round: a numeric size is passed as 0, a named one as
            // 1.
            BSLTransAddSize(translation, piece, name, value, numeric ? 0 : 1);
        }
        unsigned base = 0;
        IBADataGetBaseSizeIndex(article->model, dim, &base);
        BSLTransSetBaseIndex(translation, piece, int(base));
    }
    int result = standard ? BSLTransCreateStandard(translation) : BSLTransCreateCommon(translation);
    // Passes the position in used as the piece number, which relies on BSLTransAddPiece numbering
    // from 0 in the order of the calls above. The first failure ends the loop, and articles before
    // it keep what was already applied.
    for (std::size_t i = 0; result == BslTransOk && i < used.size(); ++i)
        result = IBADataApplyBSLTransform(used[i]->model, dim, translation, int(i));
    // No path returns earlier, so the translation is closed after a failure as well.
    BSLTransCloseTrans(&translation);
    return result == BslTransOk ? VetOk : VetNoHandle;
}

} // namespace

tag_vetdata_piece* vetdata_create_copy_piece(tag_vetdata_piece const* piece)
{
    // Value-initialised, so next is null and the copy ends its chain until vetdata_create_copy
    // links another behind it.
    tag_vetdata_piece* copy = new tag_vetdata_piece();
    copy->name = copyText(piece->name);
    copy->fabric = copyText(piece->fabric);
    copy->second_text = nullptr;
    copy->quantity1 = piece->quantity1;
    copy->quantity2 = piece->quantity2;
    copy->same_size_count = piece->same_size_count;
    copy->reference_match = piece->reference_match;
    copy->match_flag = piece->match_flag;
    copy->model = piece->model ? ibadata_create_copy(piece->model) : nullptr;
    return copy;
}

vetdata_variant* vetdata_create_copy(vetdata_variant const* variant)
{
    vetdata_variant* copy = new vetdata_variant();
    copy->dir = variant->dir;
    copy->factor1 = variant->factor1;
    copy->factor2 = variant->factor2;
    copy->cut_short_at = variant->cut_short_at;
    copy->articles_dropped = variant->articles_dropped;
    copy->failure = variant->failure;
    // tail is the address of the link to fill next: first pieces, then the next of the latest
    // copy. This keeps the order of the articles, and an empty chain leaves pieces null.
    tag_vetdata_piece** tail = &copy->pieces;
    for (tag_vetdata_piece const* piece : articlesOf(variant)) {
        *tail = vetdata_create_copy_piece(piece);
        tail = &(*tail)->next;
    }
    return copy;
}

int VETDataCreateCopy(void** copy, void* handle)
{
    *copy = handle ? vetdata_create_copy(static_cast<vetdata_variant const*>(handle)) : nullptr;
    return VetOk;
}

int VETDataMatchBSL(void* handle, int standard, int only_when_different)
{
    if (!handle)
        return VetNoHandle;
    vetdata_variant* variant = static_cast<vetdata_variant*>(handle);
    if (!variant->pieces)
        return VetOk;
    std::vector<tag_vetdata_piece*> const used = usedArticlesOf(variant);
    unsigned dimensions = 0;
    for (tag_vetdata_piece const* article : used)
        dimensions = std::max(dimensions, article->model->num_dimensions);
    // Every model must have each dimension the loop below visits. With models of 1 and 3
    // dimensions, the first gets two more here.
    for (tag_vetdata_piece* article : used) {
        while (article->model->num_dimensions < dimensions)
            IBADataAddDimension(article->model);
    }
    for (unsigned d = 0; d < dimensions && !used.empty(); ++d) {
        if (only_when_different && flaggedListsEqualInDim(variant, d))
            continue;
        // A failure returns at once: dimensions matched before d stay changed, and reference_match
        // is not touched.
        if (matchDimension(used, d, standard != 0) != VetOk)
            return VetNoHandle;
    }
    for (tag_vetdata_piece* article : articlesOf(variant))
        article->reference_match = 1;
    return VetOk;
}

} // namespace QorSystem
