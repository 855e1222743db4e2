#pragma once

#include "VetData.h"

// Operations on a loaded VET variant that the conversion road does not call: a deep copy, and
// the matching of the used articles' size lists through a size-list translation.
namespace QorSystem {

// A copy of the variant with copies of its articles' models; its second texts are null.
int VETDataCreateCopy(void** copy, void* handle);
// Brings the size lists of the used articles (match flag set, model loaded) to common lists,
// dimension by dimension: the standard form when `standard` is set, else the common form;
// with `only_when_different` a dimension whose lists are already equal is left. 2 for a null
// handle or a translation that fails (a model without sizes in a dimension among them).
int VETDataMatchBSL(void* handle, int standard, int only_when_different);

vetdata_variant* vetdata_create_copy(vetdata_variant const* variant);
tag_vetdata_piece* vetdata_create_copy_piece(tag_vetdata_piece const* piece);

} // namespace QorSystem
