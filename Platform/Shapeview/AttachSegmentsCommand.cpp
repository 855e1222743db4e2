/*
 * Turns a pick inside a piece into an undo command that carries a written entry. The pick is
 * checked against the document, and EditLogEntry then records a line describing it for the picked
 * piece. No geometry is handled here.
 */
#include "EditLogEntry.h"

#include <Shapeview/AttachSegmentsCommand.h>
#include <Shapeview/CommandRecorder.h>

#include <QCoreApplication>

namespace QorSystem {

namespace {
const QString kCreate = QStringLiteral("AttachSegmentsCommand::create");
}

AttachSegmentsCommand::AttachSegmentsCommand(DocumentPatPtr const& doc)
    : QorUndoCommand(doc, QCoreApplication::translate("AttachSegmentsCommand", "Attach Segments"))
{
}

AttachSegmentsCommand* AttachSegmentsCommand::create(DocumentPatPtr doc, SelectionPtr selection)
{
    CommandRecorder::instance()->record(kCreate);
    PatternSelection::PickedObject object;
    // A pick of a whole piece is turned down, since the entry has to name a spot within one.
    if (CommandRecorder::instance()->takeRefusal(kCreate) || !EditLogEntry::pickedInDocument(doc, selection, &object)
        || object.kind == PatternSelection::PiecePicked)
        return nullptr;
    AttachSegmentsCommand* command = new AttachSegmentsCommand(doc);
    EditLogEntry::record(*command, object.piece, QStringLiteral("attach segments at ") + EditLogEntry::describe(object));
    return command;
}

} // namespace QorSystem
