/*
 * Turns pieces about a common pivot until the direction from pivot to point lies along the axis.
 * create works out one angle, applies it to a working copy of each piece and collects the copies
 * in a single command. Input that gives no usable direction, no turn or no pieces ends in null.
 */
#include <Shapeview/CommandRecorder.h>
#include <Shapeview/OrientationCommand.h>
#include <Shapeview/PieceGeometry.h>

#include <QorConjoin/CDbGroupObjectPAT.h>

#include <QCoreApplication>

#include <cmath>

namespace QorSystem {

namespace {
const QString kCreate = QStringLiteral("OrientationCommand::create");
const double kNoTurn = 1e-9;

// The turn in (-90, 90] degrees that lays a direction of angle `from` along a line of angle `to`.
double smallestTurn(double from, double to)
{
    // fmod keeps the sign of its first argument, so the value lies between -180 and 180 and one
    // correction is enough. From 170 to 10 gives -160, then 20: the direction ends at 190,
    // parallel to 10.
    double turn = std::fmod(to - from, 180.0);
    if (turn > 90.0)
        turn -= 180.0;
    else if (turn <= -90.0)
        turn += 180.0;
    return turn;
}
} // namespace

OrientationCommand::OrientationCommand(DocumentPatPtr const& document)
    : QorUndoCommand(document, QCoreApplication::translate("OrientationCommand", "Orient"))
{
}

OrientationCommand* OrientationCommand::create(DocumentPatPtr document, QListEx<PiecePatPtr> const& pieces,
                                               GeoLine2D const& axis, GeoPoint2D const& pivot,
                                               GeoPoint2D const& point)
{
    CommandRecorder::instance()->record(kCreate, QStringLiteral("pieces %1 pivot (%2, %3) point (%4, %5)")
                                                     .arg(pieces.size())
                                                     .arg(pivot.x())
                                                     .arg(pivot.y())
                                                     .arg(point.x())
                                                     .arg(point.y()));
    GeoPoint2D direction = point - pivot;
    // A point on the pivot has no angle, hence the minimum length.
    if (CommandRecorder::instance()->takeRefusal(kCreate) || !document || !axis.hasDirection()
        || !std::isfinite(direction.module()) || direction.module() <= kEpsilonMinus6)
        return nullptr;
    double turn = smallestTurn(direction.angle(), axis.angle());
    QListEx<PiecePatPtr> turned = PieceGeometry::documentPieces(*document, pieces);
    if (std::fabs(turn) <= kNoTurn || turned.isEmpty())
        return nullptr;

    OrientationCommand* command = new OrientationCommand(document);
    for (PiecePatPtr const& piece : turned) {
        PiecePatPtr copy = piece->workingCopy();
        // The shared pivot and angle keep the pieces in place relative to each other.
        copy->group()->rotate(turn, pivot);
        command->addChange(piece, copy);
    }
    return command;
}

} // namespace QorSystem
