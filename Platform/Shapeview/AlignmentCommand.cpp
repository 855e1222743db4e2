/*
 * Moves picked points onto a line by projecting each one to its nearest place there. Points are
 * gathered from the pick, then grouped by piece so that each piece is copied once however many of
 * its points move. When all points are in place, each copy is recomputed and added to a single
 * undo command.
 */
#include <Shapeview/AlignmentCommand.h>
#include <Shapeview/CommandRecorder.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CDbQORDocument.h>
#include <Shapebase/PatternSelection.h>

#include <QCoreApplication>

namespace QorSystem {

namespace {
const QString kCreate = QStringLiteral("AlignmentCommand::create");
const double kNoMove = 1e-9;

QString describe(bool allPicked, GeoLine2D const& line, GeoPoint2D const& reference)
{
    return QStringLiteral("all %1 line %2 %3 %4 ref (%5, %6)")
        .arg(allPicked)
        .arg(line.a())
        .arg(line.b())
        .arg(line.c())
        .arg(reference.x())
        .arg(reference.y());
}

// The picked points to move: the first object's point, or every picked point.
QList<PatternSelection::PickedObject> pickedPoints(PatternSelection const& pick, bool allPicked)
{
    QList<PatternSelection::PickedObject> points;
    for (PatternSelection::PickedObject const& object : pick.objects()) {
        if (object.kind == PatternSelection::PointPicked && object.point && object.piece)
            points.append(object);
        // Without allPicked the loop ends after the first object, even if that isn't a point; the
        // list is then empty and no command results.
        if (!allPicked)
            break;
    }
    return points;
}
} // namespace

AlignmentCommand::AlignmentCommand(DocumentPatPtr const& document)
    : QorUndoCommand(document, QCoreApplication::translate("AlignmentCommand", "Align Points"))
{
}

AlignmentCommand* AlignmentCommand::create(bool allPicked, DocumentPatPtr document, SelectionPtr pick,
                                           GeoLine2D const& line, GeoPoint2D const& reference)
{
    CommandRecorder::instance()->record(kCreate, describe(allPicked, line, reference));
    PatternSelectionPtr picked = boost::dynamic_pointer_cast<PatternSelection>(pick);
    if (CommandRecorder::instance()->takeRefusal(kCreate) || !document || !picked || !line.hasDirection())
        return nullptr;

    // The two lists run in parallel: copies[i] is the working copy of originals[i].
    QListEx<PiecePatPtr> originals;
    QListEx<PiecePatPtr> copies;
    for (PatternSelection::PickedObject const& object : pickedPoints(*picked, allPicked)) {
        GeoPoint2D onLine = line.project(object.point->position());
        // Points already on the line are skipped, so a pick that needs no move makes no copy and
        // ends in null.
        if (onLine.distance(object.point->position()) <= kNoMove || !document->contains(object.piece.get()))
            continue;
        int index = originals.indexOf(object.piece);
        if (index < 0) {
            originals.append(object.piece);
            copies.append(object.piece->workingCopy());
            index = originals.size() - 1;
        }
        CDbGroupObject* group = copies[index]->group();
        // The copy's point is found by its place in the original's list, which relies on both
        // groups keeping the same order. If there is no such place, value gives null and the point
        // is left out.
        CDbPointQOR* point = group->vectors().value(object.piece->group()->vectors().indexOf(object.point));
        // The offset is measured from the copy's point, not the original. A point picked twice
        // therefore has an offset of zero the second time and isn't moved double.
        if (point)
            point->translate(onLine - point->position());
    }
    if (originals.isEmpty())
        return nullptr;
    AlignmentCommand* command = new AlignmentCommand(document);
    for (int i = 0; i < originals.size(); ++i) {
        // Recomputing waits until all of a piece's points have moved, so it runs once per piece
        // and sees their final positions.
        copies[i]->group()->againObjects(false, document->database()->getGradingData(), true);
        command->addChange(originals[i], copies[i]);
    }
    return command;
}

} // namespace QorSystem
