#pragma once

#include <Shapebase/DocumentPat.h>
#include <Shapebase/QorUndoCommand.h>
#include <Shapebase/Selection.h>

#include <boost/function.hpp>

namespace QorSystem {

// Divides a straight segment (a contour edge or a line) into equal parts: the callback gives
// the number of parts, and the points between them are added in every size at the same share
// of that size's segment.
class DivideSegmentCommand : public QorUndoCommand
{
public:
    // The largest number of parts asked.
    static const int kMaximumParts = 1000;

    // Null, without calling back, for a pick that is no straight segment or a locked piece;
    // null after the callback for fewer than two parts (0 is a cancelled question) or more
    // than the maximum.
    static DivideSegmentCommand* create(DocumentPatPtr doc, SelectionPtr selection, boost::function<int()> parts);

private:
    explicit DivideSegmentCommand(DocumentPatPtr const& doc);
};

} // namespace QorSystem
