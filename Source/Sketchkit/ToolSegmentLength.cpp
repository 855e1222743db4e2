/*
 * Changes the length of a clicked segment, either through a single value or, with Alt held,
 * through a table of lengths for the grading nest. The press picks a point, the command's check
 * supplies the present length and whether the segment is locked, and the Alt flag selects the
 * route. A locked segment still gets its dialog, but neither route creates a command for it.
 */
#include "ToolSegmentLength.h"

#include "Dialog/SegmentLengthDialog.h"
#include "Dialog/SegmentLengthGradedDialog.h"
#include "QorToolFactory.h"
#include "ToolValues.h"

#include <QorCore/QorCursor.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/SegmentLengthCommand.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QUndoStack>

#include <boost/assign/list_of.hpp>

namespace QorSystem {

namespace {
// Only the snap kind of bit 0: onto a point of the pattern.

[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolSegmentLength>("slength", QStringLiteral(":/images/tool_segmentlength.png"));
} // namespace

ToolSegmentLength::ToolSegmentLength(QString const& iconPath) : ToolBase(iconPath), m_optionMode(false) {}

QString ToolSegmentLength::toolTip() const
{
    return QCoreApplication::translate("ToolSegmentLength", "Segment Length");
}

std::vector<Qt::Key> ToolSegmentLength::shortcut() const
{
    return boost::assign::list_of(Qt::Key_E);
}

void ToolSegmentLength::stop()
{
    // Without this a stop during Alt would leave the next press on the size by size route.
    m_optionMode = false;
    ToolBase::stop();
}

void ToolSegmentLength::activeCursor(QCursor& cursor) const
{
    cursor = m_optionMode ? QorCursor::option() : QorCursor::ufo();
}

bool ToolSegmentLength::onKeyChanged(bool pressed, unsigned key)
{
    // Other keys are answered with false and leave the mode alone; Alt sets it on the press and
    // clears it on the release.
    if (key != unsigned(Qt::Key_Alt))
        return false;
    m_optionMode = pressed;
    return true;
}

void ToolSegmentLength::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    snappedPoint(view, event->pos(), kAllSnaps);
}

void ToolSegmentLength::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    event->accept();
    SelectionPtr selection = pickOntoPoint(view, event->pos());
    if (!selection)
        return;
    DocumentPatPtr document = boost::dynamic_pointer_cast<DocumentPat>(view->document());
    double length = 0.0;
    bool locked = false;
    // length and locked are filled by this check, so nothing may read them before it has passed.
    if (!SegmentLengthCommand::isValidClick(selection, &length, &locked))
        return;
    if (m_optionMode)
        changeSizes(view, document, selection, locked);
    else
        changeOneSize(view, document, selection, length, locked);
}

void ToolSegmentLength::changeOneSize(DocumentView* view, DocumentPatPtr const& document, SelectionPtr const& selection,
                                      double length, bool locked)
{
    SegmentLengthDialog dialog(locked, length, view);
    // locked is tested after the dialog, not before, so that the length can still be looked at.
    if (dialog.exec() != QDialog::Accepted || locked)
        return;
    SegmentLengthCommand* command = SegmentLengthCommand::create(document, selection, dialog.param(), false);
    if (command)
        document->undoStack()->push(command);
}

void ToolSegmentLength::changeSizes(DocumentView* view, DocumentPatPtr const& document, SelectionPtr const& selection,
                                    bool locked)
{
    QListEx<double> lengths;
    SegmentLengthCommand::ModifyFunction modify;
    // For a locked segment no modify function is requested, so modify stays empty and the dialog
    // receives an empty function along with the lengths.
    boost::shared_ptr<SegmentLengthCommand::SegmentData> data =
        SegmentLengthCommand::prepareForGradingMode(document, selection, lengths, locked ? nullptr : &modify);
    if (!data)
        return;
    SegmentLengthGradedDialog dialog(document->gradingNest(), lengths, modify, view);
    if (dialog.exec() != QDialog::Accepted || locked || !modify)
        return;
    // No length is read from the dialog here: what was edited has to reach the command through
    // modify and data.
    SegmentLengthCommand* command = SegmentLengthCommand::create(data, false);
    if (command)
        document->undoStack()->push(command);
}

} // namespace QorSystem
