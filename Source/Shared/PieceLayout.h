#pragma once

#include <Shapebase/AbstractPiece.h>
#include <Shapebase/PiecePat.h>

#include <vector>

namespace QorSystem {

class DocumentPat;

namespace Import {

// Sets new pieces out in rows by rising height, shifted to the document's import offset
// with the lowest edge on y = 0, and hands each to the document. Compiled into each
// plug-in that lays out the pieces it builds (hidden, so that each keeps its own copy).
__attribute__((visibility("hidden"))) void layoutNewPieces(DocumentPat& document,
                                                           std::vector<AbstractPiecePtr> const& pieces);

// Takes pieces built in a scratch document out of it, in order, so that the document that
// receives them numbers them anew.
__attribute__((visibility("hidden"))) std::vector<AbstractPiecePtr>
takeBuiltPieces(DocumentPat& scratch, std::vector<PiecePatPtr> const& built);

} // namespace Import
} // namespace QorSystem
