/*
 * Creates the undoable command for splitting a shape at a picked object. The pick is checked
 * against the document first, and the command then receives an edit log entry that describes where
 * the split falls.
 */
#include "EditLogEntry.h"

#include <Shapeview/CommandRecorder.h>
#include <Shapeview/SplitShapeCommand.h>

#include <QCoreApplication>

namespace QorSystem {

namespace {
const QString kCreate = QStringLiteral("SplitShapeCommand::create");
}

SplitShapeCommand::SplitShapeCommand(DocumentPatPtr const& doc)
    : QorUndoCommand(doc, QCoreApplication::translate("SplitShapeCommand", "Split Shape"))
{
}

SplitShapeCommand* SplitShapeCommand::create(DocumentPatPtr doc, SelectionPtr selection)
{
    CommandRecorder::instance()->record(kCreate);
    PatternSelection::PickedObject object;
    // pickedInDocument both tests the pick and fills in the object, so object may be used only
    // after this condition has let the call through.
    if (CommandRecorder::instance()->takeRefusal(kCreate) || !EditLogEntry::pickedInDocument(doc, selection, &object))
        return nullptr;
    SplitShapeCommand* command = new SplitShapeCommand(doc);
    EditLogEntry::record(*command, object.piece, QStringLiteral("split shape at ") + EditLogEntry::describe(object));
    return command;
}

} // namespace QorSystem
