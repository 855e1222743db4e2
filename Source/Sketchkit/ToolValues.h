#pragma once

namespace QorSystem {

// Every snap kind, as the tools ask snappedPoint for it.
const unsigned kAllSnaps = 0xFFFFFFFFu;
// Snapping onto a point only (a point, or the point of a segment under the pick).
const unsigned kOntoPoint = 0x1u;
// Qt::Key_Shift as onKeyChanged receives it.
const unsigned kShiftKey = 0x01000020u;
// The live value panel's fields of a vector being drawn: dx, dy and length.
const unsigned kFieldDx = 4;
const unsigned kFieldDy = 8;
const unsigned kFieldLength = 16;

} // namespace QorSystem
