/*
 * Decides from the current pick and an earlier, stored one whether they make a centre segment or a
 * frame, and builds the command that inserts it. The entry points share one analysis:
 * validateClick reports its result, applySelected chooses free names and goes on to create, and
 * create repeats the analysis before it builds anything. The insertion itself sits in the redo
 * action of the command. A null command means that nothing was built.
 */
#include "FramePicking.h"

#include <Shapeview/CommandRecorder.h>
#include <Shapeview/FramesCreateFrameCommand.h>
#include <Shapeview/FramesPanel.h>

#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/FrameFrame.h>
#include <QorConjoin/FrameSet.h>
#include <QorConjoin/GestFrames.h>
#include <Shapebase/Frames.h>

#include <QCoreApplication>

#include <boost/pointer_cast.hpp>

#include <cmath>

namespace QorSystem {

namespace {
using FramePicking::PickedPoint;
typedef FramesCreateFrameCommand::FrameElementInfo Info;

const QString kValidate = QStringLiteral("FramesCreateFrameCommand::validateClick");
const QString kApply = QStringLiteral("FramesCreateFrameCommand::applySelected");
const QString kCreate = QStringLiteral("FramesCreateFrameCommand::create");

// What two picks make, with the points and the centre segment (of a frame) they concern.
struct Analysis
{
    int kind = FramesCreateFrameCommand::NoElement;
    PickedPoint first;
    PickedPoint second; // of a frame on a folded centre segment: its foot on the centre line
    // These three pointers are borrowed from the document's frames. The set stays null for a
    // centre segment on a piece that no set concerns yet.
    FrameSet* set = nullptr;
    FrameCenter* center = nullptr;
    BaseFrame* existing = nullptr; // the element the picks designate already

    bool singlePoint() const { return !second.point.isSet() || second.point.samePoint(first.point); }
};

// Direction does not matter: picking points 7 and 3 finds a centre stored as 3 to 7.
bool sameCenter(FrameCenter const& center, FramePoint const& a, FramePoint const& b)
{
    return (center.firstPoint().samePoint(a) && center.secondPoint().samePoint(b))
        || (center.firstPoint().samePoint(b) && center.secondPoint().samePoint(a));
}

// Searches all sets, because the same centre may be in another set than the one setOn returns.
BaseFrame* existingCenter(GestFrames const& frames, Analysis const& a)
{
    for (FrameSet* set : frames.sets())
        for (FrameCenter* center : set->centers())
            if (sameCenter(*center, a.first.point, a.second.point))
                return center;
    return nullptr;
}

// Needs a.center. Unlike sameCenter it respects the order of the points: a frame stored as 2 to 5
// is not found by picking 5 and then 2.
BaseFrame* existingFrame(Analysis const& a)
{
    for (FrameFrame* frame : a.center->frames()) {
        bool sameFirst = frame->firstPoint().samePoint(a.first.point);
        // Two unset second points also count as equal, so a frame built from one point can be
        // found again.
        bool sameSecond = frame->secondPoint().samePoint(a.second.point)
            || (!frame->secondPoint().isSet() && !a.second.point.isSet());
        if (sameFirst && sameSecond)
            return frame;
    }
    return nullptr;
}

// Both points must be filled in first, since the search compares them and the set is looked up by
// the first point's group.
void analyseCenter(GestFrames const& frames, Analysis& a)
{
    a.kind = FramesCreateFrameCommand::CenterSegment;
    a.existing = existingCenter(frames, a);
    a.set = FramePicking::setOn(frames, a.first.point.group);
}

// A line or edge makes a centre segment at once. A single point is judged by the centre already on
// its piece: with none, two different points make a centre; with a folded one, a single point
// makes a frame; with another type, the stored point is needed too.
Analysis analyse(SelectionPtr const& pick, SelectionPtr const& stored)
{
    Analysis a;
    DocumentPatPtr doc = FramePicking::documentOf(pick);
    if (!doc)
        return a;
    GestFrames const& frames = *doc->database()->gestFrames();
    // This pick brings both ends, so the stored pick is not consulted, even when the piece has a
    // centre already.
    if (FramePicking::segmentOf(pick, a.first, a.second)) {
        analyseCenter(frames, a);
        return a;
    }
    PickedPoint picked;
    if (!FramePicking::pointOf(pick, picked))
        return a;
    PickedPoint first;
    // A stored point on another piece is ignored, and the current pick then counts as the first
    // one.
    bool storedOnPiece = FramePicking::pointOf(stored, first) && first.point.group == picked.point.group;
    a.center = FramePicking::centerOn(frames, picked.point.group, &a.set);
    if (!a.center) {
        // The same point picked twice cannot span a centre segment, so it stays a first pick.
        if (storedOnPiece && !first.point.samePoint(picked.point)) {
            a.first = first;
            a.second = picked;
            analyseCenter(frames, a);
        } else {
            a.kind = FramesCreateFrameCommand::FirstPicked;
        }
        return a;
    }
    if (a.center->type() == FrameCenter::Folded) {
        a.first = picked;
        // Only the position is filled in: the foot is a computed place on the centre line and not
        // a numbered point of the piece.
        a.second.point.position = FramePicking::footOn(frames, *a.center, picked.point.position);
    } else if (storedOnPiece) {
        // The two points may be the same here; singlePoint then holds and the frame is made
        // without sides.
        a.first = first;
        a.second = picked;
    } else {
        a.kind = FramesCreateFrameCommand::FirstPicked;
        return a;
    }
    a.kind = FramesCreateFrameCommand::Frame;
    a.existing = existingFrame(a);
    return a;
}

QString describe(Info const& info)
{
    return QStringLiteral("kind %1 set \"%2\" center \"%3\" frame \"%4\"")
        .arg(info.kind)
        .arg(info.setName, info.centerName, info.frameName);
}

// Negative values pass because create stores them all as -1. The small margin admits rounding just
// above 1, which create cuts back to 1; NaN and infinity fail.
bool validProportion(double proportion)
{
    return std::isfinite(proportion) && proportion <= 1.0 + 1e-12;
}
} // namespace

FramesCreateFrameCommand::FramesCreateFrameCommand(DocumentPatPtr const& doc, QString const& text, QUndoCommand* parent)
    : FrameCommand(doc, text, parent)
{
}

FramesCreateFrameCommand::FrameElementInfo FramesCreateFrameCommand::validateClick(SelectionPtr const& pick,
                                                                                   SelectionPtr const& stored)
{
    Analysis a = analyse(pick, stored);
    Info info;
    info.kind = a.kind;
    if (a.kind == CenterSegment || a.kind == Frame) {
        info.firstPoint = a.first.point.position;
        info.secondPoint = a.second.point.position;
        info.setName = a.set ? a.set->name() : QString();
    }
    if (a.kind == CenterSegment) {
        // For this kind the existing element comes from existingCenter, so the cast to a centre
        // holds. The frame branch relies on existingFrame in the same way.
        if (FrameCenter const* center = static_cast<FrameCenter*>(a.existing)) {
            info.characteristic = center->type();
            info.centerName = center->name();
        }
    } else if (a.kind == Frame) {
        info.characteristic = a.center->type();
        info.centerName = a.center->name();
        // On a folded centre the second point is the computed foot, so a single pick does not mean
        // a frame without sides there.
        info.withoutSides = a.center->type() != FrameCenter::Folded && a.singlePoint();
        info.internalFrame = a.first.internal || a.second.internal;
        // The values of a frame that is already there replace those derived from the picks.
        if (FrameFrame const* frame = static_cast<FrameFrame*>(a.existing)) {
            info.frameName = frame->name();
            info.withoutSides = frame->withoutSides();
            info.proportion = frame->proportion();
            info.onPerimeter = frame->onPerimeter();
            info.internalFrame = frame->isInternal();
        }
    }
    CommandRecorder::instance()->record(kValidate, describe(info));
    return info;
}

// Null has two meanings, told apart by handled: it becomes true when the picks designate an
// existing element. It is not written otherwise, so the caller must set it to false first. The
// info is a copy, so the names chosen here do not reach the caller.
FramesCreateFrameCommand* FramesCreateFrameCommand::applySelected(DocumentPatPtr doc, SelectionPtr const& stored,
                                                                  SelectionPtr const& pick, FrameElementInfo info,
                                                                  bool* handled, QUndoCommand* parent)
{
    CommandRecorder::instance()->record(kApply, describe(info));
    Analysis a = analyse(pick, stored);
    if (!doc || (a.kind != CenterSegment && a.kind != Frame))
        return nullptr;
    if (a.existing) {
        if (handled)
            *handled = true;
        return nullptr;
    }
    FramesPanel* panel = FramesPanel::instance();
    if (!panel || !panel->quickCreate())
        return nullptr;
    GestFrames const& frames = *doc->database()->gestFrames();
    if (a.kind == CenterSegment) {
        // The set name comes from the info, then from the panel, then from the fallback in
        // setNameFor.
        QString preferred = info.setName.isEmpty() ? panel->currentSet() : info.setName;
        info.setName = FramePicking::setNameFor(frames, preferred);
        info.centerName = FramePicking::freeName(frames.findSet(info.setName),
                                                 QCoreApplication::translate("FramesCreateFrameCommand", "Center %1"));
    } else {
        // Only the frame's own name is chosen here. Set and centre names must arrive in the info,
        // because create compares them with the centre that the picks concern.
        info.frameName =
            FramePicking::freeName(a.set, QCoreApplication::translate("FramesCreateFrameCommand", "Frame %1"));
    }
    return create(doc, stored, pick, info, parent, false);
}

FramesCreateFrameCommand* FramesCreateFrameCommand::create(DocumentPatPtr doc, SelectionPtr const& stored,
                                                           SelectionPtr const& pick, FrameElementInfo& info,
                                                           QUndoCommand* parent, bool quiet)
{
    // Trimmed in place, so the caller's info ends up with the names as used.
    info.setName = info.setName.trimmed();
    info.centerName = info.centerName.trimmed();
    info.frameName = info.frameName.trimmed();
    CommandRecorder::instance()->record(kCreate, describe(info));
    if (CommandRecorder::instance()->takeRefusal(kCreate) || !doc || FramePicking::documentOf(pick) != doc)
        return nullptr;
    // The info may have been filled in earlier, so the picks are judged against the document as it
    // is now. Another kind, or an element that exists by now, ends the call.
    Analysis a = analyse(pick, stored);
    if (a.kind != info.kind || a.existing)
        return nullptr;

    Frames model(doc);
    // A non-empty answer counts as a refusal of the name, here and below.
    if (!model.validateNewName(info.setName, info.setName, false, false).isEmpty())
        return nullptr;
    if (a.kind == CenterSegment) {
        // The range test relies on Folded being the lowest and Half the highest type value.
        bool validCharacteristic =
            info.characteristic >= FrameCenter::Folded && info.characteristic <= FrameCenter::Half;
        if (!validCharacteristic || !model.validateNewName(info.setName, info.centerName, false, true).isEmpty())
            return nullptr;
        BaseFramePtr center(new FrameCenter(info.centerName, info.characteristic, a.first.point, a.second.point));
        auto actions = FramePicking::insertion(doc, info.setName, center);
        FramesCreateFrameCommand* command = new FramesCreateFrameCommand(
            doc, QCoreApplication::translate("FramesCreateFrameCommand", "Create Center Segment"), parent);
        command->setActions(actions.first, actions.second);
        command->setQuiet(quiet);
        return command;
    }

    // A frame goes on the centre segment the picks concern, in that centre's set.
    FrameSet* set = model.findSet(info.setName);
    // The sets are compared by address: the name must lead to the very set that holds the centre,
    // not just to some existing set.
    if (set != a.set || !a.center || a.center->name() != info.centerName || !validProportion(info.proportion)
        || !model.validateNewName(info.setName, info.frameName, false, true).isEmpty())
        return nullptr;
    // Shared ownership keeps the centre alive for the actions, even if it leaves its set in the
    // meantime.
    boost::shared_ptr<FrameCenter> center = boost::static_pointer_cast<FrameCenter>(a.center->shared_from_this());
    boost::shared_ptr<FrameFrame> frame(new FrameFrame(info.frameName, a.first.point, a.second.point));
    // One point on a centre that is not folded forces a frame without sides, whatever the info
    // says.
    frame->setWithoutSides(info.withoutSides || (center->type() != FrameCenter::Folded && a.singlePoint()));
    // For example -0.3 becomes -1, 0.4 stays, and 1 + 1e-13 becomes 1.
    frame->setProportion(info.proportion < 0.0 ? -1.0 : std::min(info.proportion, 1.0));
    frame->setOnPerimeter(info.onPerimeter);
    frame->setInternal(info.internalFrame);
    // The centre is linked just for the measuring and taken off again, since the frame belongs to
    // no centre until the redo action inserts it.
    frame->setCenter(center.get());
    doc->database()->gestFrames()->measure(*frame);
    frame->setCenter(nullptr);
    FramesCreateFrameCommand* command = new FramesCreateFrameCommand(
        doc, QCoreApplication::translate("FramesCreateFrameCommand", "Create Frame"), parent);
    // Both actions work on the centre directly, with no document lookup. They share the frame, so
    // redo after undo brings back the same object with its measured values.
    command->setActions([center, frame]() { center->insertFrame(frame); },
                        [center, frame]() { center->takeFrame(frame.get()); });
    command->setQuiet(quiet);
    return command;
}

} // namespace QorSystem
