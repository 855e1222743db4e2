#pragma once

#include <QorCore/QListEx.h>
#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/PiecePat.h>

#include <vector>

namespace QorSystem {

class CDbGroupObject;
class CDbPointQOR;
class LineObject;

// Small edits the drawing commands share.
namespace PieceGeometry {
// A new empty piece for the document, not yet in it: named "Piece N" and graded in the
// document's sizes.
PiecePatPtr newPiece(DocumentPat const& document, QString const& name = QString());
// Ends closer than this make no line.
const double kMinimumLineLength = 1e-6;
// The group's point within the tolerance of a position, or a new turn point there (graded
// with zero offsets in the group's sizes).
CDbPointQOR* pointAt(CDbGroupObject& group, GeoPoint2D const& position, double tolerance);
// The end points of a new line from `first` to `last`, each joined as pointAt does. False when
// the joined ends are one point or one place (the end joined the line's own start): no line.
bool lineEnds(CDbGroupObject& group, GeoPoint2D const& first, GeoPoint2D const& last, double tolerance,
              CDbPointQOR*& start, CDbPointQOR*& end);
// A curved internal line from `first` to `last` (ends joined as lineEnds does) whose curve has
// the control point `control`. With no inner positions the curve is generated: its inner
// points follow the quadratic through the control point; otherwise they lie at `inner`.
// Null, and nothing added, when the ends are one place.
LineObject* addCurvedLine(CDbGroupObject& group, GeoPoint2D const& first, GeoPoint2D const& control,
                          GeoPoint2D const& last, std::vector<GeoPoint2D> const& inner, double tolerance);
// A new point of the group at a position (a turn point unless said), graded with zero
// offsets in its sizes.
CDbPointQOR* newPoint(CDbGroupObject& group, GeoPoint2D const& position, int type = 1);
// The pieces of the list that are in the document, each once, in list order; empty entries
// are skipped.
QListEx<PiecePatPtr> documentPieces(DocumentPat const& document, QListEx<PiecePatPtr> const& pieces);
} // namespace PieceGeometry

} // namespace QorSystem
