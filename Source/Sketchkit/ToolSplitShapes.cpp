/*
 * Splits the shape under a left click by building a SplitShapeCommand from the picked selection
 * and pushing it on the document's undo stack; mouse moves only run the snapping.
 */
#include "ToolSplitShapes.h"

#include "QorToolFactory.h"
#include "ToolValues.h"

#include <QorCore/QorCursor.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/SplitShapeCommand.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QUndoStack>

namespace QorSystem {

namespace {

[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolSplitShapes>("split", QStringLiteral(":/images/tool_splitshapes.png"));
} // namespace

ToolSplitShapes::ToolSplitShapes(QString const& iconPath) : ToolBase(iconPath) {}

QString ToolSplitShapes::toolTip() const
{
    return QCoreApplication::translate("ToolSplitShapes", "Split Shapes");
}

void ToolSplitShapes::activeCursor(QCursor& cursor) const
{
    cursor = QorCursor::ufo();
}

void ToolSplitShapes::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    snappedPoint(view, event->pos(), kAllSnaps);
}

void ToolSplitShapes::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Any button but the left has returned above without accepting the event. split is static and
    // uses no tool state, so other code can call it with just a view and a position.
    split(view, event->pos());
    event->accept();
}

void ToolSplitShapes::split(DocumentView* view, QPoint const& pos)
{
    DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(view->document());
    SplitShapeCommand* command = SplitShapeCommand::create(document, view->pick(pos));
    // A null command means there is nothing to push. Otherwise the undo stack takes ownership, and
    // push itself runs the command's redo.
    if (command)
        document->undoStack()->push(command);
}

} // namespace QorSystem
