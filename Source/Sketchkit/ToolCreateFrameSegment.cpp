/*
 * Turns two picks on a pattern into a frame segment, and lets an existing segment be edited
 * through the same dialog. A press has its pick judged together with m_first: the first valid one
 * is kept there, and the second goes on to makeSegment, which pushes a command straight away or
 * asks the dialog first. stop() empties m_first, so the next press counts as a first click again.
 * Editing has its own way in, a viewer function registered at start-up that works without the tool
 * object.
 */
#include "ToolCreateFrameSegment.h"

#include "Dialog/FrameSegmentDialog.h"
#include "QorToolFactory.h"
#include "ToolValues.h"

#include <QorCore/QorCursor.h>
#include <Shapebase/Frames.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/FramesCreateSegmentCommand.h>
#include <Shapeview/FramesPanel.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QUndoStack>

#include <cmath>

namespace QorSystem {

namespace {
typedef FramesCreateSegmentCommand::FrameSegmentInfo SegmentRecord;

const double kInfluenceTolerance = 1e-12;

// Shows a frame segment (element type 2) and applies a changed constraint, influence and
// name as one command.
bool G_ShowSegmentInfo(DocumentView* view, Frames& frames, QString const& set, QString& element)
{
    Frames::ElementInfo info = frames.frameInfo(set, element);
    // The pointer form of boost::get gives null when the info holds another kind of element.
    // Otherwise segment points into the local info, so writing through it below changes what
    // setFrameInfo receives.
    Frames::SegmentInfo* segment = boost::get<Frames::SegmentInfo>(&info);
    DocumentPatPtr doc = frames.document();
    if (!segment || !doc)
        return false;

    SegmentRecord record;
    record.valid = true;
    record.setName = set;
    record.segmentName = element;
    record.constraint = segment->constraint;
    record.influence = segment->influence;

    FrameSegmentDialog dialog(frames, record, view);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    record = dialog.segmentInfo();

    // The group counts as a change only through the commands the model gives.
    QUndoCommand* group = new QUndoCommand;
    QUndoCommand* valuesChange = nullptr;
    // The old values are compared before they are overwritten. An influence of 0.5 that comes back
    // as 0.5 plus 1e-13 is within the tolerance and makes no command.
    if (record.constraint != segment->constraint
        || std::fabs(record.influence - segment->influence) > kInfluenceTolerance) {
        segment->constraint = record.constraint;
        segment->influence = record.influence;
        valuesChange = frames.setFrameInfo(set, element, info, group);
        if (valuesChange)
            group->setText(valuesChange->text());
    }
    QUndoCommand* rename = nullptr;
    if (record.segmentName != element) {
        // Both changes name the segment by its old name, so element takes the new one only once a
        // rename command exists. It is a reference, which is how the caller learns the name.
        rename = frames.renameElement(set, element, record.segmentName, group);
        if (rename) {
            if (!valuesChange)
                group->setText(rename->text());
            element = record.segmentName;
        }
    }
    if (!valuesChange && !rename) {
        delete group;
        return false;
    }
    // The stack takes ownership of the group and runs its redo as part of the push.
    doc->undoStack()->push(group);
    return true;
}

void runOnceCode_77()
{
    Frames::registerViewer(Frames::FrameSegmentElement, &G_ShowSegmentInfo);
}

[[maybe_unused]] const bool runOnceRegistered = Registration::runOnce(&runOnceCode_77);
[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolCreateFrameSegment>("frameseg", QStringLiteral(":/images/tool_framesegment.png"));
} // namespace

ToolCreateFrameSegment::ToolCreateFrameSegment(QString const& iconPath) : ToolBase(iconPath)
{
}

QString ToolCreateFrameSegment::toolTip() const
{
    return QCoreApplication::translate("ToolCreateFrameSegment", "Make Frame Segment");
}

void ToolCreateFrameSegment::activeCursor(QCursor& cursor) const
{
    cursor = m_first ? QorCursor::cross() : QorCursor::ufo();
}

void ToolCreateFrameSegment::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    snappedPoint(view, event->pos(), kAllSnaps);
}

void ToolCreateFrameSegment::stop()
{
    m_first.reset();
    ToolBase::stop();
}

void ToolCreateFrameSegment::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    SelectionPtr pick = view->pick(event->pos());
    // m_first is empty at the first click. An invalid second click leaves it alone, so the user
    // can try another point.
    SegmentRecord record = FramesCreateSegmentCommand::validClick(pick, m_first);
    if (record.valid) {
        if (!m_first) {
            m_first = pick;
            createPivot(view->scene(), snappedPoint(view, event->pos(), kAllSnaps).first);
        } else {
            makeSegment(view, pick, record);
        }
    }
    view->updateCursor(*this);
    event->accept();
}

void ToolCreateFrameSegment::makeSegment(DocumentView* view, SelectionPtr const& pick, SegmentRecord const& record)
{
    DocumentPatPtr doc = boost::dynamic_pointer_cast<DocumentPat>(view->document());
    bool handled = false;
    // Three outcomes: a command is pushed at once, null with handled set ends the matter, and null
    // with handled still false opens the dialog.
    if (FramesCreateSegmentCommand* command =
            FramesCreateSegmentCommand::applySelected(doc, m_first, pick, record, &handled, nullptr)) {
        doc->undoStack()->push(command);
        if (FramesPanel* panel = FramesPanel::instance())
            panel->frameElementApplied();
    } else if (!handled) {
        FrameSegmentDialog dialog(Frames(doc), record, view);
        if (dialog.exec() == QDialog::Accepted) {
            FramesCreateSegmentCommand* command =
                FramesCreateSegmentCommand::create(doc, m_first, pick, dialog.segmentInfo(), nullptr, false);
            if (command)
                doc->undoStack()->push(command);
        }
    }
    // Comes last because the calls above still need m_first, which stop() clears.
    stop();
}

} // namespace QorSystem
