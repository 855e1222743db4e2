/*
 * Starts a piece as no image and defines its destructor.
 */
#include <Shapebase/AbstractPiece.h>

namespace QorSystem {

AbstractPiece::AbstractPiece() : m_isImage(false) {}

AbstractPiece::~AbstractPiece() {}

} // namespace QorSystem
