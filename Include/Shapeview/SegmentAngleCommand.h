#pragma once

#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/QorUndoCommand.h>
#include <Shapebase/Selection.h>

namespace QorSystem {

// Turns a straight segment (a contour edge or a line) about its start: in every size the end
// turns about that size's start by the angle, counter-clockwise for a positive angle.
class SegmentAngleCommand : public QorUndoCommand
{
public:
    // True for a straight segment of some length; writes its base ends and whether its piece
    // is locked (then the angle can only be shown).
    static bool isValidClick(SelectionPtr selection, GeoPoint2D* start, GeoPoint2D* end, bool* locked);
    // Null for no such segment, a locked piece, or an angle that is not finite or turns nothing.
    static SegmentAngleCommand* create(DocumentPatPtr doc, SelectionPtr selection, double angle);

private:
    explicit SegmentAngleCommand(DocumentPatPtr const& doc);
};

} // namespace QorSystem
