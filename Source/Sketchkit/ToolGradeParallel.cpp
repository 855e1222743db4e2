/*
 * Handles a whole parallel grading within one left click: pick, check, dialog, command. The tool
 * has no fields of its own, so nothing carries over from one click to the next and there is no
 * stop() override. Accepted dialog values go straight into GradeParallelCommand::create, and its
 * result goes on the document's undo stack.
 */
#include "ToolGradeParallel.h"

#include "Dialog/ParallelGradingDialog.h"
#include "QorToolFactory.h"
#include "ToolValues.h"

#include <QorCore/QorCursor.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/GradeParallelCommand.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QUndoStack>

namespace QorSystem {

namespace {

[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolGradeParallel>("grparallel", QStringLiteral(":/images/tool_grparallel.png"));
} // namespace

ToolGradeParallel::ToolGradeParallel(QString const& iconPath) : ToolBase(iconPath) {}

QString ToolGradeParallel::toolTip() const
{
    return QCoreApplication::translate("ToolGradeParallel", "Parallel Grading");
}

void ToolGradeParallel::activeCursor(QCursor& cursor) const
{
    cursor = QorCursor::ufo();
}

void ToolGradeParallel::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    snappedPoint(view, event->pos(), kAllSnaps);
}

void ToolGradeParallel::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    SelectionPtr picked = view->pick(event->pos());
    // Fetched before the check because validity depends on the document as well as on the picked
    // run.
    DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(view->document());
    // The command refuses documents of fewer than two sizes or without their base size, so
    // the dialog always has a base row.
    if (GradeParallelCommand::isValidClick(document, picked)) {
        ParallelGradingDialog dialog(document->gradingNest(), view);
        if (dialog.exec() == QDialog::Accepted) {
            bool extremities = dialog.calculateExtremities();
            // A null command means that there is nothing to push, and the undo history stays as it
            // was. Otherwise the stack takes ownership and applies the command on push.
            if (QUndoCommand* command = GradeParallelCommand::create(document, picked, dialog.distances(), extremities))
                document->undoStack()->push(command);
        }
    }
    event->accept();
}

} // namespace QorSystem
