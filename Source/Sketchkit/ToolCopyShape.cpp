/*
 * Runs a copy and paste over two clicks, with the held copy as the state: while there is none a
 * press copies, and while there is one a press pastes. Both take their selection from a pick onto
 * a point, so a press that snaps onto no point does nothing. Copying marks the source with the
 * pivot and lets a modal dialog set the options; stop() drops the copy, the marker and the Shift
 * state together.
 */
#include "ToolCopyShape.h"

#include "Dialog/CopyShapeDialog.h"
#include "QorToolFactory.h"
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
    Registration::constructor0<ToolCopyShape>("scopy", QStringLiteral(":/images/tool_copyshape.png"));

int optionsOf(CopyShapeDialog const& dialog)
{
    // Each getter that answers true adds its flag, so the choices combine; with none the result is
    // 0.
    int options = 0;
    if (dialog.pasteShapeChecked())
        options |= CopyPasteShapeCommand::PasteShape;
    if (dialog.pasteMesureChecked())
        options |= CopyPasteShapeCommand::PasteMeasure;
    if (dialog.doNotMoveExtreme())
        options |= CopyPasteShapeCommand::KeepExtremes;
    if (dialog.reportIntermediate())
        options |= CopyPasteShapeCommand::ReportIntermediate;
    return options;
}
} // namespace

ToolCopyShape::ToolCopyShape(QString const& iconPath) : ToolBase(iconPath), m_keepCopy(false) {}

ToolCopyShape::~ToolCopyShape() {}

QString ToolCopyShape::toolTip() const
{
    return QCoreApplication::translate("ToolCopyShape", "Copy/Paste Shape/Measure");
}

void ToolCopyShape::stop()
{
    m_copy.reset();
    // A Shift released while no copy was held must not keep the next copy.
    m_keepCopy = false;
    ToolBase::stop();
}

void ToolCopyShape::activeCursor(QCursor& cursor) const
{
    if (m_copy)
        cursor = m_keepCopy ? QorCursor::crossplus() : QorCursor::cross();
    else
        cursor = QorCursor::ufo();
}

bool ToolCopyShape::onKeyChanged(bool pressed, unsigned key)
{
    // Shift counts only while a copy is held; before that the key is reported as not handled.
    if (!m_copy || key != kShiftKey)
        return false;
    m_keepCopy = pressed;
    return true;
}

void ToolCopyShape::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    snappedPoint(view, event->pos(), kAllSnaps);
}

void ToolCopyShape::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    event->accept();
    GeoPoint2D at;
    SelectionPtr selection = pickOntoPoint(view, event->pos(), &at);
    if (!selection)
        return;
    if (m_copy)
        paste(view, selection);
    else
        copy(view, selection, at);
    // Either branch may have gained or dropped the copy, which decides the cursor.
    view->updateCursor(*this);
}

void ToolCopyShape::copy(DocumentView* view, SelectionPtr const& selection, GeoPoint2D const& at)
{
    DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(view->document());
    m_copy = CopyPasteShapeCommand::copy(document, selection);
    // Without a copy the tool goes on waiting for a source, with no marker and no dialog.
    if (!m_copy)
        return;
    // Placed before the dialog opens, so the source stays marked while the options are chosen;
    // cancelling removes the marker along with the copy.
    createPivot(view->scene(), at);
    CopyShapeDialog dialog(view);
    if (dialog.exec() == QDialog::Accepted)
        m_copy->setOptions(optionsOf(dialog));
    else
        stop();
}

void ToolCopyShape::paste(DocumentView* view, SelectionPtr const& selection)
{
    DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(view->document());
    CopyPasteShapeCommand* command = m_copy->paste(document, selection);
    if (command)
        document->undoStack()->push(command);
    // Without Shift the copy is dropped even when the paste gave no command.
    if (!m_keepCopy)
        stop();
}

} // namespace QorSystem
