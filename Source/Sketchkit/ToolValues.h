#pragma once

namespace QorSystem {

// Every snap kind, as the tools ask snappedPoint for it.
const unsigned kAllSnaps = 0xFFFFFFFFu;
// The live value panel's fields of a vector being drawn: dx, dy and length.
const unsigned kFieldDx = 4;
const unsigned kFieldDy = 8;
const unsigned kFieldLength = 16;

} // namespace QorSystem
