/*
 * Gathers two picks over separate presses and turns the run between them into one undoable
 * command. m_first is the whole state: while it is empty a valid press starts a run, and once it
 * is set the next valid press ends it. The second press gets the points from the command class,
 * asks for the offsets in a modal dialog and pushes the result. stop() then brings the tool back
 * to its start.
 */
#include "ToolIrregularScale.h"

#include "Dialog/IrregularScaleDialog.h"
#include "QorToolFactory.h"
#include "ToolValues.h"

#include <QorCore/QorCursor.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/IrregularScaleCommand.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QUndoStack>

namespace QorSystem {

namespace {

[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolIrregularScale>("iscale", QStringLiteral(":/images/tool_irregscale.png"));
} // namespace

ToolIrregularScale::ToolIrregularScale(QString const& iconPath) : ToolBase(iconPath) {}

ToolIrregularScale::~ToolIrregularScale()
{
    m_first.reset();
}

QString ToolIrregularScale::toolTip() const
{
    return QCoreApplication::translate("ToolIrregularScale", "Irregular Scale");
}

void ToolIrregularScale::stop()
{
    m_first.reset();
    ToolBase::stop();
}

void ToolIrregularScale::activeCursor(QCursor& cursor) const
{
    cursor = m_first ? QorCursor::cross() : QorCursor::ufo();
}

void ToolIrregularScale::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    snappedPoint(view, event->pos(), kAllSnaps);
}

void ToolIrregularScale::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    event->accept();
    SelectionPtr picked = view->pick(event->pos());
    // An unusable pick leaves m_first alone, so a missed second click can be repeated without
    // choosing the first point again.
    if (!picked || picked->isEmpty() || !IrregularScaleCommand::isValidClick(picked))
        return;
    if (!m_first) {
        m_first = picked;
        view->updateCursor(*this);
        return;
    }
    QListEx<GeoPoint2D> points = IrregularScaleCommand::getSelectedPoints(m_first, picked);
    if (!points.isEmpty()) {
        // The dialog is sized by the same list that numberAndExec receives, so its offsets match
        // the points of this run.
        IrregularScaleDialog dialog(points.size(), view);
        if (numberAndExec(view, points, false, dialog) == QDialog::Accepted) {
            DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(view->document());
            // create may yield no command, and then nothing is pushed. A pushed command belongs to
            // the undo stack.
            if (QUndoCommand* command =
                    IrregularScaleCommand::create(document, m_first, picked, dialog.offsets(), dialog.permanent()))
                document->undoStack()->push(command);
        }
    }
    // Reached after success, cancel and an empty run alike. The cursor is updated afterwards
    // because activeCursor looks at m_first.
    stop();
    view->updateCursor(*this);
}

} // namespace QorSystem
