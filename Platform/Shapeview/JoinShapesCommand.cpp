/*
 * Gathers two point picks, one on a fixed and one on a moving piece, and turns them into a logged
 * join. The calls build on each other: getMovingShape links the result of getFixedShape into its
 * own, and create reaches both shapes through that link. The entry is recorded for the moving
 * piece.
 */
#include "EditLogEntry.h"

#include <Shapeview/CommandRecorder.h>
#include <Shapeview/JoinShapesCommand.h>

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>

#include <QCoreApplication>

namespace QorSystem {

namespace {
const QString kFixed = QStringLiteral("JoinShapesCommand::getFixedShape");
const QString kMoving = QStringLiteral("JoinShapesCommand::getMovingShape");
const QString kCreate = QStringLiteral("JoinShapesCommand::create");

JoinShapesCommand::ShapeInfoPtr shapeAtPoint(SelectionPtr const& selection)
{
    PatternSelectionPtr pick = boost::dynamic_pointer_cast<PatternSelection>(selection);
    if (!pick || pick->kind() != PatternSelection::PointPicked || !pick->piece())
        return JoinShapesCommand::ShapeInfoPtr();
    JoinShapesCommand::ShapeInfoPtr shape(new JoinShapesCommand::ShapeInfo);
    shape->piece = pick->piece();
    shape->pointNumber = pick->pickedVector()->number();
    shape->position = pick->pickedVector()->position();
    return shape;
}

bool usable(DocumentPat const& doc, JoinShapesCommand::ShapeInfo const& shape)
{
    // Checked when the command is made, as a piece may have left the document or been locked since
    // it was clicked.
    return shape.piece && doc.contains(shape.piece.get()) && !shape.piece->group()->isLocked();
}
} // namespace

JoinShapesCommand::JoinShapesCommand(DocumentPatPtr const& doc)
    : QorUndoCommand(doc, QCoreApplication::translate("JoinShapesCommand", "Join Shapes"))
{
}

JoinShapesCommand::ShapeInfoPtr JoinShapesCommand::getFixedShape(SelectionPtr selection, bool shift)
{
    CommandRecorder::instance()->record(kFixed, QStringLiteral("shift %1").arg(shift));
    ShapeInfoPtr shape = shapeAtPoint(selection);
    if (shape)
        shape->shift = shift;
    return shape;
}

JoinShapesCommand::ShapeInfoPtr JoinShapesCommand::getMovingShape(SelectionPtr selection, ShapeInfoPtr fixed)
{
    CommandRecorder::instance()->record(kMoving);
    ShapeInfoPtr shape = shapeAtPoint(selection);
    // A piece cannot be joined to itself, so two picks on one piece give null.
    if (!shape || !fixed || shape->piece == fixed->piece)
        return ShapeInfoPtr();
    shape->fixed = fixed;
    return shape;
}

JoinShapesCommand* JoinShapesCommand::create(DocumentPatPtr doc, ShapeInfoPtr moving)
{
    CommandRecorder::instance()->record(kCreate);
    // takeRefusal stands first so that it is called even if the arguments are then rejected; the
    // null checks must precede the dereferences for usable.
    if (CommandRecorder::instance()->takeRefusal(kCreate) || !doc || !moving || !moving->fixed
        || !usable(*doc, *moving) || !usable(*doc, *moving->fixed))
        return nullptr;
    ShapeInfo const& fixed = *moving->fixed;
    // Moving point 3 and point 7 of a fixed piece named Back give: join #3 to "Back" #7.
    QString entry = QStringLiteral("join #%1 to \"%2\" #%3").arg(moving->pointNumber).arg(fixed.piece->name()).arg(fixed.pointNumber);
    if (fixed.shift)
        entry += QStringLiteral(" shift");
    JoinShapesCommand* command = new JoinShapesCommand(doc);
    EditLogEntry::record(*command, moving->piece, entry);
    return command;
}

} // namespace QorSystem
