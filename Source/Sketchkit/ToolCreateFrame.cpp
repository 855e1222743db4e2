/*
 * Creates centre segments and frames from picks in the view, and registers the dialogs that show
 * and edit existing ones. The tool keeps the first pick in m_first; validateClick() judges each
 * left press against it and decides whether the press starts a pair, completes a centre segment or
 * completes a frame. Completion first tries applySelected() and falls back to a dialog, then
 * stop() clears the first pick. The two viewer functions work apart from the tool's state: they
 * copy an element into a record, let a dialog edit it and push a command only if the model returns
 * one.
 */
#include "ToolCreateFrame.h"

#include "Dialog/FrameCenterSegmentDialog.h"
#include "Dialog/FrameFoldedDialog.h"
#include "Dialog/FrameOpenedDialog.h"
#include "QorToolFactory.h"
#include "ToolValues.h"

#include <QorCore/QorCursor.h>
#include <Shapebase/Frames.h>
#include <Shapeview/DocumentScene.h>
#include <Shapeview/DocumentView.h>
#include <Shapeview/FramesCreateFrameCommand.h>
#include <Shapeview/FramesPanel.h>

#include <QCoreApplication>
#include <QMouseEvent>
#include <QUndoStack>

#include <cmath>

namespace QorSystem {

namespace {
typedef FramesCreateFrameCommand::FrameElementInfo ElementInfo;

const double kProportionTolerance = 1e-12;
// Joins a centre segment's name and a frame's name into the frame's element name: "A" and "B" give
// "A:B".
const QChar kFrameSeparator = QLatin1Char(':');

// The result is null when the view's document is not a DocumentPat; push() copes with that.
DocumentPatPtr documentOf(DocumentView* view)
{
    return boost::dynamic_pointer_cast<DocumentPat>(view->document());
}

// Takes over the command in every case: the undo stack owns it after a push, and without a
// document it is deleted here. Deleting a null command is harmless.
void push(DocumentPatPtr const& doc, QUndoCommand* command)
{
    if (doc && command)
        doc->undoStack()->push(command);
    else
        delete command;
}

QListEx<GeoPoint2D> pointsOf(GeoPoint2D const& first, GeoPoint2D const& second)
{
    QListEx<GeoPoint2D> points;
    points << first << second;
    return points;
}

// Shows a frame (element type 4) and applies a changed name, proportion or perimeter flag.
bool G_GetFrameFrameInfo(DocumentView* view, Frames& frames, QString const& set, QString& element)
{
    Frames::ElementInfo info = frames.frameInfo(set, element);
    // The pointer form of boost::get gives null when the variant holds another kind of element.
    // Otherwise it points into info, so writing through frame edits info itself.
    Frames::FrameInfo* frame = boost::get<Frames::FrameInfo>(&info);
    DocumentPatPtr doc = frames.document();
    if (!frame || !doc)
        return false;

    ElementInfo record;
    record.kind = FramesCreateFrameCommand::CenterSegment;
    record.characteristic = frame->characteristic;
    record.withoutSides = frame->withoutSides;
    record.setName = set;
    record.centerName = frame->centerName;
    record.frameName = frame->frameName;
    record.proportion = frame->proportion;
    record.onPerimeter = frame->onPerimeter;

    // The opened dialog is for frames with sides only: characteristic 1, a frame without sides or
    // an internal frame gets the folded one.
    bool withSides = frame->characteristic != 1 && !frame->withoutSides && !frames.isInternalFrame(set, element);
    if (withSides) {
        FrameOpenedDialog dialog(frames, record, view);
        if (ToolBase::numberAndExec(view, pointsOf(frame->firstPoint, frame->secondPoint), false, dialog)
            == QDialog::Accepted)
            record = dialog.frameInfo();
    } else {
        FrameFoldedDialog dialog(frames, record, view);
        if (dialog.exec() == QDialog::Accepted)
            record = dialog.frameInfo();
    }

    // After a cancelled dialog the record still holds the frame's own values, so nothing differs
    // and the function returns false without a separate check.
    bool changed = record.onPerimeter != frame->onPerimeter
        || std::fabs(record.proportion - frame->proportion) > kProportionTolerance
        || record.frameName != frame->frameName;
    if (!changed)
        return false;
    // These writes go into info, which setFrameInfo() receives below.
    frame->onPerimeter = record.onPerimeter;
    frame->proportion = record.proportion;
    frame->frameName = record.frameName;
    // Only a change the model turned into a command counts.
    QUndoCommand* command = frames.setFrameInfo(set, element, info, nullptr);
    if (!command)
        return false;
    doc->undoStack()->push(command);
    // The caller's element name has to follow a rename, or it would still refer to the old frame
    // name. It is updated only once the command is pushed.
    element = frame->centerName + kFrameSeparator + frame->frameName;
    return true;
}

// Whether a frame of the centre segment forbids changing its characteristic.
bool characteristicLocked(Frames const& frames, QString const& set, QString const& center)
{
    // One locking frame is enough, and a centre segment without frames is not locked.
    for (QString const& name : frames.frames(set, center)) {
        Frames::ElementInfo info = frames.frameInfo(set, center + kFrameSeparator + name);
        if (Frames::FrameInfo const* frame = boost::get<Frames::FrameInfo>(&info))
            if (frame->lockCharacteristic)
                return true;
    }
    return false;
}

// Shows a centre segment (element type 1) and applies a changed characteristic and name as
// one command.
bool G_GetFrameCenterInfo(DocumentView* view, Frames& frames, QString const& set, QString& element)
{
    Frames::ElementInfo info = frames.frameInfo(set, element);
    Frames::CenterInfo* center = boost::get<Frames::CenterInfo>(&info);
    DocumentPatPtr doc = frames.document();
    if (!center || !doc)
        return false;

    ElementInfo record;
    record.kind = FramesCreateFrameCommand::CenterSegment;
    record.characteristic = center->characteristic;
    record.setName = set;
    record.centerName = element;
    record.firstPoint = center->firstPoint;
    record.secondPoint = center->secondPoint;
    // The lock is handed to the dialog and tested again below, so a characteristic changed in
    // spite of it is not applied.
    bool locked = characteristicLocked(frames, set, element);

    FrameCenterSegmentDialog dialog(frames, record, locked, view);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    record = dialog.frameInfo();

    // The group counts as a change only through the commands the model gives.
    QUndoCommand* group = new QUndoCommand;
    QUndoCommand* characteristicChange = nullptr;
    // The characteristic goes first because it is addressed by the old name. QUndoCommand redoes
    // its children in order and undoes them in reverse, so the rename has to come second.
    if (!locked && record.characteristic != center->characteristic) {
        center->characteristic = record.characteristic;
        characteristicChange = frames.setFrameInfo(set, element, info, group);
        if (characteristicChange)
            group->setText(characteristicChange->text());
    }
    QUndoCommand* rename = nullptr;
    if (record.centerName != element) {
        rename = frames.renameElement(set, element, record.centerName, group);
        if (rename) {
            // When both values change, the group keeps the characteristic's text; the rename's
            // text is used only when it stands alone.
            if (!characteristicChange)
                group->setText(rename->text());
            // Changed only when the model gave a rename command, so a refused rename leaves the
            // caller with the name that still holds.
            element = record.centerName;
        }
    }
    if (!characteristicChange && !rename) {
        // A group without changes is not pushed, as it would add an undo step that does nothing.
        delete group;
        return false;
    }
    doc->undoStack()->push(group);
    return true;
}

void runOnceCode_143()
{
    Frames::registerViewer(Frames::CenterSegmentElement, &G_GetFrameCenterInfo);
    Frames::registerViewer(Frames::FrameElement, &G_GetFrameFrameInfo);
}

// Both constants exist for their initialisers, which hook up the viewers and the tool during
// static initialisation.
[[maybe_unused]] const bool runOnceRegistered = Registration::runOnce(&runOnceCode_143);
[[maybe_unused]] const bool registered =
    Registration::constructor0<ToolCreateFrame>("frame", QStringLiteral(":/images/tool_frame.png"));
} // namespace

ToolCreateFrame::ToolCreateFrame(QString const& iconPath) : ToolBase(iconPath)
{
}

QString ToolCreateFrame::toolTip() const
{
    return QCoreApplication::translate("ToolCreateFrame", "Create Frame");
}

void ToolCreateFrame::activeCursor(QCursor& cursor) const
{
    // The cross shows that a first pick is waiting for its second.
    cursor = m_first ? QorCursor::cross() : QorCursor::ufo();
}

void ToolCreateFrame::mouseMoveEvent(DocumentView* view, QMouseEvent* event)
{
    snappedPoint(view, event->pos(), kAllSnaps);
}

void ToolCreateFrame::stop()
{
    m_first.reset();
    ToolBase::stop();
}

void ToolCreateFrame::mousePressEvent(DocumentView* view, QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        // Other buttons are left unaccepted and do not disturb a waiting first pick.
        event->ignore();
        return;
    }
    SelectionPtr pick = view->pick(event->pos());
    // m_first is empty on the first press, so the same pick can be judged differently once a first
    // one is held.
    ElementInfo info = FramesCreateFrameCommand::validateClick(pick, m_first);
    switch (info.kind) {
    case FramesCreateFrameCommand::FirstPicked:
        createPivot(view->scene(), snappedPoint(view, event->pos(), kAllSnaps).first);
        m_first = pick;
        break;
    case FramesCreateFrameCommand::CenterSegment:
        makeCenterSegment(view, pick, info);
        break;
    case FramesCreateFrameCommand::Frame:
        makeFrame(view, pick, info);
        break;
    // A press that fits nothing keeps m_first, so the user can simply try another second pick.
    default:
        break;
    }
    view->updateCursor(*this);
    event->accept();
}

void ToolCreateFrame::makeCenterSegment(DocumentView* view, SelectionPtr const& pick, ElementInfo const& info)
{
    DocumentPatPtr doc = documentOf(view);
    bool handled = false;
    // There are three outcomes: a command is pushed and the panel told; no command but handled set
    // means nothing is left to do; neither means the user is asked in the dialog.
    if (FramesCreateFrameCommand* command =
            FramesCreateFrameCommand::applySelected(doc, m_first, pick, info, &handled, nullptr)) {
        push(doc, command);
        if (FramesPanel* panel = FramesPanel::instance())
            panel->centerSegmentApplied();
    } else if (!handled) {
        // The false stands where the viewer passes its lock: the characteristic of a new centre
        // segment is free to choose.
        FrameCenterSegmentDialog dialog(Frames(doc), info, false, view);
        if (dialog.exec() == QDialog::Accepted) {
            ElementInfo chosen = dialog.frameInfo();
            push(doc, FramesCreateFrameCommand::create(doc, m_first, pick, chosen, nullptr, false));
        }
    }
    // Has to come last, since the calls above read m_first. It also runs after a cancelled dialog,
    // so the next press starts over.
    stop();
}

void ToolCreateFrame::makeFrame(DocumentView* view, SelectionPtr const& pick, ElementInfo const& info)
{
    // A frame can be completed by a single press, with no first pick held; that pick then serves
    // as both first and second.
    if (!m_first)
        m_first = pick;
    DocumentPatPtr doc = documentOf(view);
    bool handled = false;
    if (FramesCreateFrameCommand* command =
            FramesCreateFrameCommand::applySelected(doc, m_first, pick, info, &handled, nullptr)) {
        push(doc, command);
        if (FramesPanel* panel = FramesPanel::instance())
            panel->frameElementApplied();
    } else if (!handled) {
        // The same choice as in the viewer, but taken from the click's info, as the frame does not
        // exist in the model yet. Characteristic 2 with sides and not internal, for example, opens
        // the dialog with sides.
        bool withSides = info.characteristic != 1 && !info.withoutSides && !info.internalFrame;
        ElementInfo chosen;
        bool accepted = false;
        if (withSides) {
            FrameOpenedDialog dialog(Frames(doc), info, view);
            accepted =
                numberAndExec(view, pointsOf(info.firstPoint, info.secondPoint), false, dialog) == QDialog::Accepted;
            // Copied out here because the dialog is destroyed at the end of this block; the copy
            // is used only if the dialog was accepted.
            chosen = dialog.frameInfo();
        } else {
            FrameFoldedDialog dialog(Frames(doc), info, view);
            accepted = dialog.exec() == QDialog::Accepted;
            chosen = dialog.frameInfo();
        }
        if (accepted)
            push(doc, FramesCreateFrameCommand::create(doc, m_first, pick, chosen, nullptr, false));
    }
    stop();
}

} // namespace QorSystem
