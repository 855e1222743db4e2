#pragma once

#include <QorImpExp/Block.h>

namespace QorSystem {
namespace Import {

// The vertices of a block's polylines packed into a few bytes each, for a reader that holds
// a whole drawing before it builds it: a vertex writes only the fields that differ from the
// vertex before it. The polylines keep all else; their vertex lists are empty while packed.
void packVertices(Block& block);
// Gives the polylines back the vertices packed, exactly as they were; nothing when none are.
void unpackVertices(Block& block);

} // namespace Import
} // namespace QorSystem
