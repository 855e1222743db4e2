#pragma once

#include <Shapebase/DocumentPat.h>
#include <Shapebase/PatternSelection.h>
#include <Shapebase/PiecePat.h>
#include <Shapebase/QorUndoCommand.h>

#include <QString>

namespace QorSystem {

// The commands that only record an edit in the piece's edit log.
namespace EditLogEntry {
// The first picked object in words: "point #3", "edge #1-#2", "line #5-#6" or "piece".
QString describe(PatternSelection::PickedObject const& object);
// The first picked object of a selection, when it lies on an unlocked piece of the document.
bool pickedInDocument(DocumentPatPtr const& doc, SelectionPtr const& selection, PatternSelection::PickedObject* object);
// Records the entry in a working copy of the piece and makes the command exchange the two.
void record(QorUndoCommand& command, PiecePatPtr const& piece, QString const& entry);
} // namespace EditLogEntry

} // namespace QorSystem
