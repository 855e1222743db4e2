#pragma once

#include <Shapebase/DocumentPat.h>
#include <Shapebase/QorUndoCommand.h>
#include <Shapebase/Selection.h>

namespace QorSystem {

// Splits the shape under the pick. The stand-in records the split in the piece's edit log:
// "split shape at edge #1-#2".
class SplitShapeCommand : public QorUndoCommand
{
public:
    // Null for an empty pick or a locked piece.
    static SplitShapeCommand* create(DocumentPatPtr doc, SelectionPtr selection);

private:
    explicit SplitShapeCommand(DocumentPatPtr const& doc);
};

} // namespace QorSystem
