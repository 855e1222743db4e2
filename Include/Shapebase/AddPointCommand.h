#pragma once

#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/PiecePat.h>
#include <Shapebase/QorUndoCommand.h>
#include <Shapebase/Selection.h>

#include <QStringList>

#include <utility>
#include <vector>

namespace QorSystem {

class CDbGroupObject;
class CDbPointQOR;
class GabaritObject;
class LineObject;

// Adds one point at the pick's position.
// Where it goes:
//  - with a target piece, into that piece: inserted into its contour edge or line that the
//    pick hit, else as an internal point;
//  - else into what the pick hit: an edge or a line gets the point inserted at its nearest
//    point to the pick position, the inside of a piece an internal point;
//  - on nothing: an internal point of the one piece of the current selection, or, with none
//    or several selected, a new piece holding the point.
// A pick on a point of the receiving piece adds nothing (the point is there already). An inserted point is
// graded between the ends of its segment; an internal point keeps its place in every size.
class AddPointCommand : public QorUndoCommand
{
public:
    // Null without a document or pick, on a point of the receiving piece, and for a target
    // piece that is not in the document.
    static AddPointCommand* create(DocumentPatPtr d, SelectionPtr pick, SelectionPtr current, PiecePatPtr piece);

    // One point to insert into a straight step of the group: ring edge `step` (to the next
    // ring point) of a contour, or step `step` of a line's points.
    struct Insertion
    {
        GabaritObject* contour;
        LineObject* line;
        int step;
        GeoPoint2D position;
    };
    // Inserts the points in one pass over the group, each at the foot of its perpendicular on
    // its step, at most one a step; a point within the tolerance of a point of the group (or
    // of one inserted before it) is left out. Answers the new points.
    static std::vector<CDbPointQOR*> insertPoints(CDbGroupObject& group, std::vector<Insertion> const& insertions,
                                                  double tolerance);
    // One point into a given edge (from ring index `edge` to the next) or into the step of a
    // line nearest the position; null for an edge that is not there.
    static CDbPointQOR* insertPoint(CDbGroupObject& group, GabaritObject* contour, int edge, GeoPoint2D const& position);
    static CDbPointQOR* insertPoint(CDbGroupObject& group, LineObject* line, GeoPoint2D const& position);
    // The piece's point at a position: its nearest point within the tolerance, else a point
    // newly inserted at the foot on the nearest contour edge or line step within the
    // tolerance; second tells whether it was inserted. (null, false) when nothing of the
    // piece lies that near. The flags, the other piece and the report are kept as given.
    static std::pair<CDbPointQOR*, bool> insertPoint(DocumentPatPtr d, PiecePatPtr piece, GeoPoint2D const& position,
                                                     double tolerance, bool, bool, PiecePatPtr other,
                                                     QStringList* report);
    // A new internal point with zero offsets in the group's sizes.
    static CDbPointQOR* addInternalPoint(CDbGroupObject& group, GeoPoint2D const& position);
    // A new point of the group (a turn point unless said), graded with zero offsets.
    static CDbPointQOR* newPoint(CDbGroupObject& group, GeoPoint2D const& position, int type);
    // A new empty piece for the document, not yet in it: named "Piece N" unless named, in
    // the document's sizes.
    static PiecePatPtr newPiece(DocumentPat const& document, QString const& name = QString());

private:
    explicit AddPointCommand(DocumentPatPtr const& d);
};

} // namespace QorSystem
