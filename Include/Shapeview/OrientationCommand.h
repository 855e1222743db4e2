#pragma once

#include <QorCore/QListEx.h>
#include <QorGeo/GeoLine2D.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/PiecePat.h>
#include <Shapebase/QorUndoCommand.h>

namespace QorSystem {

// Turns pieces about a pivot so that the direction from the pivot to a point lies along an
// axis, by the smaller of the two turns that do it (at most 90 degrees either way).
class OrientationCommand : public QorUndoCommand
{
public:
    // Null without a document, for a point at the pivot (no direction) or an axis without
    // direction, when the direction lies along the axis already, and when no piece of the
    // list is in the document; empty entries are skipped.
    static OrientationCommand* create(DocumentPatPtr document, QListEx<PiecePatPtr> const& pieces,
                                      GeoLine2D const& axis, GeoPoint2D const& pivot, GeoPoint2D const& point);

private:
    explicit OrientationCommand(DocumentPatPtr const& document);
};

} // namespace QorSystem
