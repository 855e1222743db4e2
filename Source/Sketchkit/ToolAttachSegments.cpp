/*
 * Turns a left press into at most one undoable attach command. The press snaps the pointer, maps
 * the resulting scene point back to view pixels and picks again there, so the selection is taken
 * at that point and not under the raw pointer. Nothing is kept between clicks; moves only refresh
 * the snap hint.
 */
#include "ToolAttachSegments.h"

#include "QorToolFactory.h"
#include "ToolValues.h"

#include <QorCore/QorCursor.h>
#include <Shapeview/AttachSegmentsCommand.h>
#include <Shapeview/DocumentView.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QUndoStack>

namespace QorSystem {

namespace {

[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolAttachSegments>("attach", QStringLiteral(":/images/tool_attachsegments.png"));
} // namespace

ToolAttachSegments::ToolAttachSegments(QString const& iconPath) : ToolBase(iconPath) {}

QString ToolAttachSegments::toolTip() const
{
    return QCoreApplication::translate("ToolAttachSegments", "Attach Segments");
}

void ToolAttachSegments::activeCursor(QCursor& cursor) const
{
    cursor = QorCursor::ufo();
}

void ToolAttachSegments::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    snappedPoint(view, event->pos(), kAllSnaps);
}

void ToolAttachSegments::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    event->accept();
    SnapResult snapped = snappedPoint(view, event->pos(), kAllSnaps);
    // The view works in whole pixels, so this second pick can lie a fraction of a pixel away from
    // the snapped point.
    SelectionPtr selection = view->pick(view->mapFromScene(snapped.first.toQPointF()));
    // An empty pick ends the press without a command, though the event is already accepted.
    if (selection->isEmpty())
        return;
    DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(view->document());
    AttachSegmentsCommand* command = AttachSegmentsCommand::create(document, selection);
    if (command)
        document->undoStack()->push(command);
}

void ToolAttachSegments::mouseReleaseEvent(DocumentView*, QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        event->accept();
}

} // namespace QorSystem
