#pragma once

#include <QorCore/QListEx.h>
#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/QorUndoCommand.h>
#include <Shapebase/Selection.h>

namespace QorSystem {

// Scales a piece irregularly: one offset per point of the ring run from the first clicked
// contour point forward to the second. Permanent moves the points' base positions by their
// offsets; a simulation leaves the geometry and writes the offsets to the piece's edit log.
class IrregularScaleCommand : public QorUndoCommand
{
public:
    // A point of a contour.
    static bool isValidClick(SelectionPtr selection);
    // The positions of the run, first click first; empty unless both clicks lie on one contour.
    static QListEx<GeoPoint2D> getSelectedPoints(SelectionPtr first, SelectionPtr second);
    // Null when the run is empty, the offsets do not match it one for one, an offset is not
    // finite or the piece has left the document.
    static IrregularScaleCommand* create(DocumentPatPtr document, SelectionPtr first, SelectionPtr second,
                                         QListEx<GeoPoint2D> const& offsets, bool permanent);

    explicit IrregularScaleCommand(DocumentPatPtr const& document);
};

} // namespace QorSystem
