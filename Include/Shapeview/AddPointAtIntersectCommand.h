#pragma once

#include <QorGeo/GeoLine2D.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/PiecePat.h>
#include <Shapebase/QorUndoCommand.h>

namespace QorSystem {

// Adds a point wherever a straight line crosses the piece's contours and lines, inserted into
// the edge or line it lies on and graded between its ends. A crossing within the tolerance
// of a point of the piece adds nothing there; an edge or line along the line crosses nowhere.
class AddPointAtIntersectCommand : public QorUndoCommand
{
public:
    // Null without a document, for a piece not in it, for a line without direction, and
    // where the line adds no point.
    static AddPointAtIntersectCommand* create(DocumentPatPtr document, PiecePatPtr piece, GeoLine2D const& line,
                                              double tolerance);

private:
    explicit AddPointAtIntersectCommand(DocumentPatPtr const& document);
};

} // namespace QorSystem
