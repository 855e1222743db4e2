#pragma once

#include <QorCore/QListEx.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/QorUndoCommand.h>
#include <Shapebase/Selection.h>

#include <boost/function.hpp>

namespace QorSystem {

class ViewFilter;

// Adds a point to a straight segment (a contour edge or a line) at a distance from its start.
// The callback gets the segment's length (one, or one per size when graded) and answers the
// distance(s). Ungraded, every size places the point at the same share of its own segment;
// graded, each size at its own distance.
class AddPointToSegmentCommand : public QorUndoCommand
{
public:
    typedef boost::function<QListEx<double>(DocumentPatPtr, QListEx<double> const&)> Callback;

    // Null, without calling back, when the pick is no straight segment, the piece is locked,
    // or a graded click finds no sizes; null after the callback for an empty answer, a count
    // that is not one per length, or a distance not strictly inside its segment.
    static AddPointToSegmentCommand* create(DocumentPatPtr doc, ViewFilter const& filter, SelectionPtr selection,
                                            bool graded, Callback callback);

private:
    explicit AddPointToSegmentCommand(DocumentPatPtr const& doc);
};

} // namespace QorSystem
