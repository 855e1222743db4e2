#pragma once

#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/PiecePat.h>
#include <Shapebase/QorUndoCommand.h>

namespace QorSystem {

// Adds one vertex to a polygon piece, whose closed contour runs through its vertices in the
// order they were added.
class AddPolygonVertexCommand : public QorUndoCommand
{
public:
    // With an empty piece, a new polygon piece whose first vertex is the point; with a piece,
    // the point as its next vertex (in a working copy that takes the piece's place). Either
    // way `piece` then names the piece that holds the polygon once the command is pushed.
    // Null (and `piece` unchanged) without a document, for a point that is not finite or
    // repeats the last vertex, or for a piece that is not in the document.
    static AddPolygonVertexCommand* create(DocumentPatPtr doc, GeoPoint2D const& point, PiecePatPtr& piece);

private:
    explicit AddPolygonVertexCommand(DocumentPatPtr const& doc);
};

} // namespace QorSystem
