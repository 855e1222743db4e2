#pragma once

#include <Shapebase/DocumentPat.h>
#include <Shapebase/PiecePat.h>

namespace QorSystem {
namespace Testing {

// A document graded in S (36), M (38, base) and L (40) holding "Front": a 10 × 5 cm
// rectangle whose top edge is a curve through (5, 6), a single notch at (5, 0), an
// internal line (2, 2)-(8, 2), a punch hole at (5, 2.5) and one text. Each point grades
// by ±(x / 10, y / 5) in S and L.
QorSystem::DocumentPatPtr gradedDocument();
// An ungraded square piece with corners (x, y) and (x + side, y + side), given to the document.
QorSystem::PiecePatPtr addSquare(QorSystem::DocumentPat& document, double x, double y, double side);
QorSystem::PiecePatPtr addFront(QorSystem::DocumentPat& document);
// The offset of a base position in a 0-based size.
QorSystem::GeoPoint2D deltaOf(double x, double y, int sizeIndex);

} // namespace Testing
} // namespace QorSystem
