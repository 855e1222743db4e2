#pragma once

#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/QorUndoCommand.h>

namespace QorSystem {

// Draws an ellipse as four curves that meet at the ends of its axes: the closed contour of a
// new piece, or closed internal lines in existing pieces.
class CreateEllipseCommand : public QorUndoCommand
{
public:
    // Curve points per quarter of the ellipse, its two ends excluded.
    static const int kInnerPointsPerQuarter = 7;

    // An ellipse around the centre with the half extents rx in x and ry in y, turned by the
    // angle (degrees) about the centre. As a new piece: a pattern piece when drawn in the
    // Pieces view, else a plan piece. As internal segments: in every piece that holds some of
    // the document's selection, else in the piece under the centre. Null without a document, for a zero or
    // non-finite extent, or when no piece is there for internal segments.
    static CreateEllipseCommand* create(DocumentPatPtr doc, GeoPoint2D const& centre, double rx, double ry,
                                        double angle, bool inPiecesView, bool asInternalSegments);

private:
    explicit CreateEllipseCommand(DocumentPatPtr const& doc);
};

} // namespace QorSystem
