/*
 * Turns a picked segment about its start point by moving its end, in each size of the document,
 * and wraps the result as an undoable command. The click check and the factory each resolve the
 * selection afresh through PickedSegment, so nothing is carried from one to the other. The new
 * positions go into a working copy of the piece, and the command is given the picked piece and
 * that copy as its change.
 */
#include <Shapeview/CommandRecorder.h>
#include <Shapeview/PickedSegment.h>
#include <Shapeview/SegmentAngleCommand.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>

#include <QCoreApplication>

#include <cmath>

namespace QorSystem {

namespace {
const QString kValidClick = QStringLiteral("SegmentAngleCommand::isValidClick");
const QString kCreate = QStringLiteral("SegmentAngleCommand::create");
// Angles closer to no turn than this change nothing, in degrees.
const double kNoTurn = 1e-9;
} // namespace

SegmentAngleCommand::SegmentAngleCommand(DocumentPatPtr const& doc)
    : QorUndoCommand(doc, QCoreApplication::translate("SegmentAngleCommand", "Segment Angle"))
{
}

bool SegmentAngleCommand::isValidClick(SelectionPtr selection, GeoPoint2D* start, GeoPoint2D* end, bool* locked)
{
    CommandRecorder::instance()->record(kValidClick);
    PickedSegment segment;
    bool valid = PickedSegment::withLength(selection, segment, start, end);
    if (!CommandRecorder::instance()->scriptedAnswer(kValidClick, valid) || !valid)
        return false;
    if (locked)
        *locked = segment.locked;
    return true;
}

SegmentAngleCommand* SegmentAngleCommand::create(DocumentPatPtr doc, SelectionPtr selection, double angle)
{
    CommandRecorder::instance()->record(kCreate, QStringLiteral("angle %1").arg(angle));
    PickedSegment segment;
    // std::remainder folds the angle into -180 to 180, so 360 and 720 count as no turn while 370
    // counts as 10. The null test on doc has to stand before doc->contains.
    if (CommandRecorder::instance()->takeRefusal(kCreate) || !doc || !std::isfinite(angle)
        || std::fabs(std::remainder(angle, 360.0)) < kNoTurn || !PickedSegment::withLength(selection, segment, nullptr, nullptr)
        || segment.locked || !doc->contains(segment.piece.get()))
        return nullptr;
    QListEx<GeoPoint2D> starts = segment.startsPerSize(*doc);
    QListEx<GeoPoint2D> ends = segment.endsPerSize(*doc);
    // Each size pivots on its own start, so the segment's length is kept in that size even where
    // grading moves the start.
    for (int i = 0; i < ends.size(); ++i)
        ends[i] = ends[i].rotated(angle, starts[i]);
    PiecePatPtr copy = segment.piece->workingCopy();
    setPositionsPerSize(*segment.end(*copy->group()), ends, baseSizeIndex(*doc));
    SegmentAngleCommand* command = new SegmentAngleCommand(doc);
    command->addChange(segment.piece, copy);
    return command;
}

} // namespace QorSystem
