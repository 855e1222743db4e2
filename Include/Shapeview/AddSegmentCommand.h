#pragma once

#include <QorCore/QListEx.h>
#include <QorGeo/GeoPoint2D.h>
#include <QorGeo/GeoSegment2D.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/QorUndoCommand.h>

namespace QorSystem {

class ViewFilter;

// Adds a straight line to the piece under its start, or makes a new piece holding it.
// Ends within the tolerance of an existing point of that piece join it.
class AddSegmentCommand : public QorUndoCommand
{
public:
    // Null when there is no document or the segment has no length.
    static AddSegmentCommand* create(DocumentPatPtr doc, ViewFilter const& filter, GeoSegment2D const& segment,
                                     double tolerance, bool shiftHeld);
    // A polyline through the points, one line per pair of neighbours; null for fewer than two.
    static AddSegmentCommand* create(DocumentPatPtr doc, ViewFilter const& filter,
                                     QListEx<GeoPoint2D> const& points, double tolerance, bool shiftHeld);

private:
    explicit AddSegmentCommand(DocumentPatPtr const& doc);
};

} // namespace QorSystem
