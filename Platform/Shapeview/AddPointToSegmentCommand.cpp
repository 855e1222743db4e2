/*
 * Puts a new point on a picked segment, at distances that a callback supplies. The segment's ends
 * and lengths are read per size, the callback turns lengths into distances, and each distance
 * becomes one size's position. The checks and the callback come before the working copy, so a
 * rejected call makes no copy. The edited copy then goes into the command together with the piece
 * it was made from.
 */
#include <Shapeview/AddPointToSegmentCommand.h>
#include <Shapeview/CommandRecorder.h>
#include <Shapeview/PickedSegment.h>
#include <Shapeview/PieceGeometry.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>

#include <QCoreApplication>

#include <cmath>

namespace QorSystem {

namespace {
const QString kCreate = QStringLiteral("AddPointToSegmentCommand::create");

bool inside(double distance, double length)
{
    // Both parts of the split segment must stay longer than the minimum line length, so a distance
    // at or near either end fails.
    return std::isfinite(distance) && distance > PieceGeometry::kMinimumLineLength
        && distance < length - PieceGeometry::kMinimumLineLength;
}

GeoPoint2D along(GeoPoint2D const& from, GeoPoint2D const& to, double distance)
{
    double length = from.distance(to);
    // A segment without length gives t = 0, and so its start, instead of a division by zero.
    double t = length > 0.0 ? distance / length : 0.0;
    return GeoPoint2D(from.x() + (to.x() - from.x()) * t, from.y() + (to.y() - from.y()) * t);
}

} // namespace

AddPointToSegmentCommand::AddPointToSegmentCommand(DocumentPatPtr const& doc)
    : QorUndoCommand(doc, QCoreApplication::translate("AddPointToSegmentCommand", "Add Point to Segment"))
{
}

AddPointToSegmentCommand* AddPointToSegmentCommand::create(DocumentPatPtr doc, ViewFilter const&, SelectionPtr selection,
                                                           bool graded, Callback callback)
{
    CommandRecorder::instance()->record(kCreate, QStringLiteral("graded %1").arg(graded));
    PickedSegment segment;
    if (CommandRecorder::instance()->takeRefusal(kCreate) || !doc || !callback
        || !PickedSegment::fromSelection(selection, segment) || segment.locked)
        return nullptr;
    int base = baseSizeIndex(*doc);
    if (graded && base < 0)
        return nullptr;

    QListEx<GeoPoint2D> starts = segment.startsPerSize(*doc);
    QListEx<GeoPoint2D> ends = segment.endsPerSize(*doc);
    QListEx<double> lengths = segment.lengthsPerSize(*doc);
    double baseLength = segment.baseLength();
    // Graded asks for one distance per size, ungraded for a single one on the base length; an
    // answer of another size ends the call.
    QListEx<double> asked = graded ? lengths : QListEx<double>{baseLength};
    QListEx<double> distances = callback(doc, asked);
    if (distances.size() != asked.size())
        return nullptr;
    QListEx<GeoPoint2D> positions;
    // Ungraded example: a base length of 200 and an answer of 50 give 50 / 200 * 240 = 60 on a
    // size whose segment is 240 long.
    for (int i = 0; i < starts.size(); ++i) {
        // Ungraded: the same share of each size's segment as of the base one.
        double distance = graded ? distances[i] : distances.first() / baseLength * lengths[i];
        // The raw answer is tested against the length it was asked for. A zero base length fails
        // here, before the quotient above is used.
        if (!inside(graded ? distances[i] : distances.first(), graded ? lengths[i] : baseLength))
            return nullptr;
        positions.append(along(starts[i], ends[i], distance));
    }

    PiecePatPtr copy = segment.piece->workingCopy();
    CDbGroupObject& group = *copy->group();
    CDbPointQOR* point = PieceGeometry::newPoint(group, positions.first());
    setPositionsPerSize(*point, positions, base);
    segment.insertBetweenEnds(group, QListEx<CDbPointQOR*>{point});

    AddPointToSegmentCommand* command = new AddPointToSegmentCommand(doc);
    command->addChange(segment.piece, copy);
    return command;
}

} // namespace QorSystem
