#pragma once

#include <QorCore/QListEx.h>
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
// A new turn point of the group at a position, graded with zero offsets in its sizes.
CDbPointQOR* newPoint(CDbGroupObject& group, GeoPoint2D const& position);
// The pieces of the list that are in the document, each once, in list order; empty entries
// are skipped.
QListEx<PiecePatPtr> documentPieces(DocumentPat const& document, QListEx<PiecePatPtr> const& pieces);
} // namespace PieceGeometry

} // namespace QorSystem
