#pragma once

#include <QorGeo/GeoLine2D.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/QorUndoCommand.h>
#include <Shapebase/Selection.h>

namespace QorSystem {

// Moves points onto a straight line, each to the foot of its perpendicular (its offsets in
// the sizes move with it): the picked point, or with `allPicked` every point of the pick.
class AlignmentCommand : public QorUndoCommand
{
public:
    // Null without a document, for a line of (near) zero direction, when the pick holds no
    // point, and when every point lies on the line already. `reference` (the pivot or the
    // line's end) is only recorded.
    static AlignmentCommand* create(bool allPicked, DocumentPatPtr document, SelectionPtr pick, GeoLine2D const& line,
                                    GeoPoint2D const& reference);

private:
    explicit AlignmentCommand(DocumentPatPtr const& document);
};

} // namespace QorSystem
