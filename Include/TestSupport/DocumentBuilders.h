#pragma once

#include <Shapebase/DocumentPat.h>
#include <Shapebase/PiecePat.h>

#include <vector>

namespace QorSystem {
class CDbGroupObject;
namespace Testing {

// A document graded in S (36), M (38, base) and L (40) holding "Front": a 10 × 5 cm
// rectangle whose top edge is a curve through (5, 6), a single notch at (5, 0), an
// internal line (2, 2)-(8, 2), a punch hole at (5, 2.5) and one text. Each point grades
// by ±(x / 10, y / 5) in S and L.
QorSystem::DocumentPatPtr gradedDocument();
// gradedDocument() with "Front" and two frame sets (no tool makes links or specs):
// - "Body": centre "CF" (folded) with the frames "Waist" (measures 10 12 14, levels 0 0 0,
//   measure formula), "Hip" (20.5 21 21.5, levels 5 6 7, level formula) and "Hidden" (not
//   selected); centre "Side" (opened) with "Chest" (its associated spec "Chest Spec" is
//   selected, so it is not written) and "Neck" (8 9 10, levels 1 2 3; its associated chart
//   "Old" is not selected); centre "Sleeve" (half) with "Cuff" (8.25 8.5 8.75, levels 0 0 0).
//   Links "Waist Neck" (Waist and Neck; 30 33 36, levels 2 3 4), "Cuff Link" (Cuff; 8 8 8, levels
//   0 0 0, both formulas) and "Loose" (no frames; 1 1 1, levels 0 0 0). Specs "Chest Spec"
//   (42 44 46), "Unused" (not selected), "Across" (30.25 31 31.75). Charts "Bust" (80 84 88),
//   "Old" (not selected), "Waist" (60.5 64 67.5).
// - "Skirt": centre "SK" (folded) with "Length" (60 61 62, levels 0 0 0); no links, specs or
//   charts.
QorSystem::DocumentPatPtr framedDocument();
// An ungraded piece of one plain-point contour through the points in order, given to the
// document.
QorSystem::PiecePatPtr addRing(QorSystem::DocumentPat& document, QString const& name,
                               std::vector<QorSystem::GeoPoint2D> const& points);
// An ungraded square piece with corners (x, y) and (x + side, y + side), given to the document.
QorSystem::PiecePatPtr addSquare(QorSystem::DocumentPat& document, double x, double y, double side);
QorSystem::PiecePatPtr addFront(QorSystem::DocumentPat& document);
// The document's first piece mirrored about x = 0, a square its clone, and a third square the
// clone's clone (a master that is itself a clone); the groups in that order.
std::vector<QorSystem::CDbGroupObject*> addMirroredCloneChain(QorSystem::DocumentPat& document);
// The offset of a base position in a 0-based size.
QorSystem::GeoPoint2D deltaOf(double x, double y, int sizeIndex);

} // namespace Testing
} // namespace QorSystem
