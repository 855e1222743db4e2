#pragma once

#include <Shapebase/DocumentPat.h>
#include <Shapebase/QorUndoCommand.h>
#include <Shapebase/Selection.h>

namespace QorSystem {

// Attaches the segments that meet at the picked point, contour edge or line. The stand-in
// records the attachment in the piece's edit log: "attach segments at point #3".
class AttachSegmentsCommand : public QorUndoCommand
{
public:
    // Null for an empty pick, a pick of a piece alone, or a locked piece.
    static AttachSegmentsCommand* create(DocumentPatPtr doc, SelectionPtr selection);

private:
    explicit AttachSegmentsCommand(DocumentPatPtr const& doc);
};

} // namespace QorSystem
