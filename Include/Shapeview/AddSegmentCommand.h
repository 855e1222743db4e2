#pragma once

#include <QorCore/QListEx.h>
#include <QorGeo/GeoPoint2D.h>
#include <QorGeo/GeoSegment2D.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/QorUndoCommand.h>

namespace QorSystem {

class ViewFilter;

// Adds a straight line or a curve to the piece under its start, or makes a new piece
// holding it. Ends within the tolerance of an existing point of that piece join it.
class AddSegmentCommand : public QorUndoCommand
{
public:
    // A straight line; null when there is no document or the segment has no length.
    static AddSegmentCommand* create(DocumentPatPtr doc, ViewFilter const& filter, GeoSegment2D const& segment,
                                     double tolerance, bool shiftHeld);
    // A curved line from the first to the last point through the others: with up to three
    // points the quadratic through them, with more the Catmull-Rom curve through all of them.
    // Null without a document, for fewer than two points or when the points have no extent.
    static AddSegmentCommand* create(DocumentPatPtr doc, ViewFilter const& filter,
                                     QListEx<GeoPoint2D> const& points, double tolerance, bool shiftHeld);

private:
    AddSegmentCommand(DocumentPatPtr const& doc, QString const& text);
};

} // namespace QorSystem
