/*
 * Decides on each left press between joining and splitting, by whether the press snaps onto a
 * point. Joining takes two presses: the first stores m_fixedShape and sets a pivot, the second
 * looks for a moving shape that fits it and pushes the command. Splitting is passed on to
 * ToolSplitShapes and keeps no state here. stop() drops the fixed shape, which makes the next
 * joining press a first one again.
 */
#include "ToolJoinShapes.h"

#include "QorToolFactory.h"
#include "ToolSplitShapes.h"
#include "ToolValues.h"

#include <QorCore/QorCursor.h>
#include <Shapeview/DocumentView.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QUndoStack>

namespace QorSystem {

namespace {
// Only the snap kind of bit 0: onto a point of the pattern.

[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolJoinShapes>("join", QStringLiteral(":/images/tool_joinshapes.png"));
} // namespace

ToolJoinShapes::ToolJoinShapes(QString const& iconPath) : ToolBase(iconPath), m_shiftHeld(false) {}

ToolJoinShapes::~ToolJoinShapes() {}

QString ToolJoinShapes::toolTip() const
{
    return QCoreApplication::translate("ToolJoinShapes", "Join/Split Shapes");
}

void ToolJoinShapes::stop()
{
    m_fixedShape.reset();
    m_shiftHeld = false;
    ToolBase::stop();
}

void ToolJoinShapes::activeCursor(QCursor& cursor) const
{
    if (m_fixedShape)
        cursor = QorCursor::cross();
    else
        cursor = m_shiftHeld ? QorCursor::ufoplus() : QorCursor::ufo();
}

bool ToolJoinShapes::onKeyChanged(bool pressed, unsigned key)
{
    // Shift matters for the first shape alone, so it is ignored once one is held. m_shiftHeld
    // serves the cursor; the press itself reads Shift from the event's modifiers.
    if (m_fixedShape || key != kShiftKey)
        return false;
    m_shiftHeld = pressed;
    return true;
}

void ToolJoinShapes::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    snappedPoint(view, event->pos(), kAllSnaps);
}

void ToolJoinShapes::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    event->accept();
    SnapResult snapped = snappedPoint(view, event->pos(), kOntoPoint);
    if (snapped.second != 1) {
        // m_fixedShape is not touched, so a split between the two joining presses leaves the
        // started join waiting.
        ToolSplitShapes::split(view, event->pos());
        return;
    }
    SelectionPtr selection = view->pick(event->pos());
    if (selection->isEmpty())
        return;
    if (!m_fixedShape) {
        m_fixedShape = JoinShapesCommand::getFixedShape(selection, event->modifiers() & Qt::ShiftModifier);
        // When no fixed shape comes back there is no pivot either, and the next press on a point
        // tries again as the first.
        if (m_fixedShape)
            createPivot(view->scene(), snapped.first);
        view->updateCursor(*this);
        return;
    }
    JoinShapesCommand::ShapeInfoPtr moving = JoinShapesCommand::getMovingShape(selection, m_fixedShape);
    if (moving) {
        DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(view->document());
        JoinShapesCommand* command = JoinShapesCommand::create(document, moving);
        if (command)
            document->undoStack()->push(command);
        // Ends the join even if create gave no command. Without a moving shape this is skipped, so
        // the user can click another candidate for the same fixed shape.
        stop();
    }
    view->updateCursor(*this);
}

} // namespace QorSystem
