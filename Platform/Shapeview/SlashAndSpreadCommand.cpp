/*
 * Checks that a picked segment has length and can be slashed and spread, and creates the undoable
 * command for it. The factory resolves the selection again rather than relying on an earlier click
 * check, then attaches an edit log entry naming the segment and the measure.
 */
#include "EditLogEntry.h"

#include <Shapeview/CommandRecorder.h>
#include <Shapeview/PickedSegment.h>
#include <Shapeview/SlashAndSpreadCommand.h>

#include <QCoreApplication>

#include <cmath>

namespace QorSystem {

namespace {
const QString kValidClick = QStringLiteral("SlashAndSpreadCommand::isValidClick");
const QString kCreate = QStringLiteral("SlashAndSpreadCommand::create");
} // namespace

SlashAndSpreadCommand::SlashAndSpreadCommand(DocumentPatPtr const& doc)
    : QorUndoCommand(doc, QCoreApplication::translate("SlashAndSpreadCommand", "Slash and Spread"))
{
}

bool SlashAndSpreadCommand::isValidClick(SelectionPtr selection, GeoPoint2D* start, GeoPoint2D* end)
{
    CommandRecorder::instance()->record(kValidClick);
    PickedSegment segment;
    bool valid = PickedSegment::withLength(selection, segment, start, end);
    return CommandRecorder::instance()->scriptedAnswer(kValidClick, valid) && valid;
}

SlashAndSpreadCommand* SlashAndSpreadCommand::create(DocumentPatPtr doc, SelectionPtr selection, double measure)
{
    CommandRecorder::instance()->record(kCreate, QStringLiteral("measure %1").arg(measure));
    PickedSegment segment;
    // The null out-pointers say that only the segment is wanted, not its end positions. The
    // segment is filled by withLength, so the tests on its lock and piece have to follow it.
    if (CommandRecorder::instance()->takeRefusal(kCreate) || !doc || !std::isfinite(measure)
        || !PickedSegment::withLength(selection, segment, nullptr, nullptr) || segment.locked
        || !doc->contains(segment.piece.get()))
        return nullptr;
    // Allocated after the last refusal, so no early return has a command to free.
    SlashAndSpreadCommand* command = new SlashAndSpreadCommand(doc);
    // For points 3 and 4 and a measure of 2.5 the entry reads "slash and spread #3-#4 2.5".
    EditLogEntry::record(*command, segment.piece,
                         QStringLiteral("slash and spread #%1-#%2 %3").arg(segment.startNumber).arg(segment.endNumber).arg(measure));
    return command;
}

} // namespace QorSystem
