/*
 * Divides a picked segment into equal parts by inserting points between its ends, as one undoable
 * change. The division is worked out separately for each size, so every size gets equal parts of
 * its own segment. The points go into a working copy, and the command pairs that copy with the
 * original piece.
 */
#include <Shapeview/CommandRecorder.h>
#include <Shapeview/DivideSegmentCommand.h>
#include <Shapeview/PickedSegment.h>
#include <Shapeview/PieceGeometry.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>

#include <QCoreApplication>

namespace QorSystem {

namespace {
const QString kCreate = QStringLiteral("DivideSegmentCommand::create");

// Straight interpolation: from (0,0) to (9,3) at t = 1/3 gives (3,1).
GeoPoint2D share(GeoPoint2D const& from, GeoPoint2D const& to, double t)
{
    return GeoPoint2D(from.x() + (to.x() - from.x()) * t, from.y() + (to.y() - from.y()) * t);
}
} // namespace

DivideSegmentCommand::DivideSegmentCommand(DocumentPatPtr const& doc)
    : QorUndoCommand(doc, QCoreApplication::translate("DivideSegmentCommand", "Divide Segment"))
{
}

DivideSegmentCommand* DivideSegmentCommand::create(DocumentPatPtr doc, SelectionPtr selection,
                                                   boost::function<int()> parts)
{
    CommandRecorder::instance()->record(kCreate);
    PickedSegment segment;
    // These tests come before parts() is called, so the callback does not run for a segment that
    // cannot be divided.
    if (CommandRecorder::instance()->takeRefusal(kCreate) || !doc || !parts
        || !PickedSegment::fromSelection(selection, segment) || segment.locked)
        return nullptr;
    int count = parts();
    // One part would add no points, so two is the least.
    if (count < 2 || count > kMaximumParts)
        return nullptr;

    // Both lists are read with the same size index, so they must be equally long, and
    // positions.first() below needs at least one size.
    QListEx<GeoPoint2D> starts = segment.startsPerSize(*doc);
    QListEx<GeoPoint2D> ends = segment.endsPerSize(*doc);
    int base = baseSizeIndex(*doc);
    PiecePatPtr copy = segment.piece->workingCopy();
    CDbGroupObject& group = *copy->group();
    QListEx<CDbPointQOR*> points;
    for (int k = 1; k < count; ++k) {
        // Four parts give three points, at 0.25, 0.5 and 0.75; the ends already exist. The cast
        // avoids integer division, which would make each t 0.
        double t = double(k) / count;
        QListEx<GeoPoint2D> positions;
        for (int i = 0; i < starts.size(); ++i)
            positions.append(share(starts[i], ends[i], t));
        CDbPointQOR* point = PieceGeometry::newPoint(group, positions.first());
        setPositionsPerSize(*point, positions, base);
        points.append(point);
    }
    segment.insertBetweenEnds(group, points);

    DivideSegmentCommand* command = new DivideSegmentCommand(doc);
    command->addChange(segment.piece, copy);
    return command;
}

} // namespace QorSystem
