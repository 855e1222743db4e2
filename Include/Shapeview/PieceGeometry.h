#pragma once

#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/PiecePat.h>

namespace QorSystem {

class CDbGroupObject;
class CDbPointQOR;

// Small edits the drawing commands share.
namespace PieceGeometry {
// A new empty piece for the document, not yet in it: named "Piece N" and graded in the
// document's sizes.
PiecePatPtr newPiece(DocumentPat const& document, QString const& name = QString());
// The group's point within the tolerance of a position, or a new turn point there (graded
// with zero offsets in the group's sizes).
CDbPointQOR* pointAt(CDbGroupObject& group, GeoPoint2D const& position, double tolerance);
} // namespace PieceGeometry

} // namespace QorSystem
