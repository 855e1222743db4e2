/*
 * Turns a single left click on a contour run into one smoothing command, with the choices made in
 * a dialog between the check and the command. Nothing is stored in the tool, so each click starts
 * afresh and a cancelled dialog leaves the document untouched.
 */
#include "ToolGradeSmooth.h"

#include "Dialog/SmoothGradingDialog.h"
#include "QorToolFactory.h"
#include "ToolValues.h"

#include <QorCore/QorCursor.h>
#include <Shapeview/DocumentView.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QUndoStack>

namespace QorSystem {

namespace {

[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolGradeSmooth>("grsmooth", QStringLiteral(":/images/tool_grsmooth.png"));
} // namespace

ToolGradeSmooth::ToolGradeSmooth(QString const& iconPath) : ToolBase(iconPath) {}

QString ToolGradeSmooth::toolTip() const
{
    return QCoreApplication::translate("ToolGradeSmooth", "Smooth Path Grading");
}

void ToolGradeSmooth::activeCursor(QCursor& cursor) const
{
    cursor = QorCursor::ufo();
}

void ToolGradeSmooth::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    snappedPoint(view, event->pos(), kAllSnaps);
}

void ToolGradeSmooth::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    SelectionPtr picked = view->pick(event->pos());
    // Goes through isValidClick() before the dialog is built, so the dialog's perpendicular option
    // depends on the picked run. It starts as false, the restrictive case.
    bool allowPerpendicular = false;
    if (GradeSmoothCommand::isValidClick(picked, allowPerpendicular)) {
        SmoothGradingDialog dialog(allowPerpendicular, view);
        if (dialog.exec() == QDialog::Accepted) {
            bool perpendicular = dialog.perpendicular();
            bool keepOther = dialog.keepOther();
            GradeSmoothCommand::Axis axis = dialog.axis();
            GradeSmoothCommand::Algorithm algorithm = dialog.algorithm();
            DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(view->document());
            // The command is built only from accepted choices; a null result pushes nothing, so no
            // empty step appears in the undo history.
            if (QUndoCommand* command =
                    GradeSmoothCommand::create(document, picked, algorithm, axis, keepOther, perpendicular))
                document->undoStack()->push(command);
        }
    }
    event->accept();
}

} // namespace QorSystem
