/*
 * Turns two picked points into an undoable command that adds a frame segment between them. A
 * stored pick and a new pick go through analyse, which decides whether they form a segment and
 * whether that segment already exists. validClick reports the result with a suggested constraint,
 * applySelected settles the names with the panel's help and hands over to create, and create
 * checks the pair and the caller's values again before it builds the segment. Each of the three
 * also records its call with CommandRecorder.
 */
#include "FramePicking.h"

#include <Shapeview/CommandRecorder.h>
#include <Shapeview/FramesCreateSegmentCommand.h>
#include <Shapeview/FramesPanel.h>

#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/FrameSet.h>
#include <QorConjoin/GestFrames.h>
#include <Shapebase/Frames.h>

#include <QCoreApplication>

#include <cmath>

namespace QorSystem {

namespace {
using FramePicking::PickedPoint;
typedef FramesCreateSegmentCommand::FrameSegmentInfo Info;

const QString kValid = QStringLiteral("FramesCreateSegmentCommand::validClick");
const QString kApply = QStringLiteral("FramesCreateSegmentCommand::applySelected");
const QString kCreate = QStringLiteral("FramesCreateSegmentCommand::create");

// The two points of a segment: the stored pick's and the new pick's, on one piece.
struct Analysis
{
    bool usable = false; // the new pick may be taken
    bool complete = false; // and it makes a segment with the stored one
    PickedPoint first;
    PickedPoint second;
    FrameSet* set = nullptr;
    FrameSegment* existing = nullptr;
};

// Both flags stay false when the new pick gives no document or no point, when the stored pick
// gives no point, when the two points lie on different groups, or when they are the same point.
Analysis analyse(SelectionPtr const& pick, SelectionPtr const& stored)
{
    Analysis a;
    DocumentPatPtr doc = FramePicking::documentOf(pick);
    if (!doc || !FramePicking::pointOf(pick, a.second))
        return a;
    // With nothing stored yet the new pick can only start a segment, so it is usable but not
    // complete.
    if (!stored) {
        a.usable = true;
        return a;
    }
    if (!FramePicking::pointOf(stored, a.first) || a.first.point.group != a.second.point.group
        || a.first.point.samePoint(a.second.point))
        return a;
    a.usable = a.complete = true;
    GestFrames const& frames = *doc->database()->gestFrames();
    // Default set for the group; a match found below replaces it with the set that holds the
    // matching segment.
    a.set = FramePicking::setOn(frames, a.first.point.group);
    for (FrameSet* set : frames.sets()) {
        for (FrameSegment* segment : set->segments()) {
            // Direction does not count: a segment from A to B also matches picks made in the order
            // B, A.
            bool same =
                (segment->firstPoint().samePoint(a.first.point) && segment->secondPoint().samePoint(a.second.point))
                || (segment->firstPoint().samePoint(a.second.point) && segment->secondPoint().samePoint(a.first.point));
            if (same) {
                a.existing = segment;
                a.set = set;
            }
        }
    }
    return a;
}

QString describe(Info const& info)
{
    return QStringLiteral("valid %1 set \"%2\" segment \"%3\" constraint %4 influence %5")
        .arg(info.valid)
        .arg(info.setName, info.segmentName)
        .arg(info.constraint)
        .arg(info.influence);
}
} // namespace

FramesCreateSegmentCommand::FramesCreateSegmentCommand(DocumentPatPtr const& doc, QString const& text,
                                                       QUndoCommand* parent)
    : FrameCommand(doc, text, parent)
{
}

FramesCreateSegmentCommand::FrameSegmentInfo FramesCreateSegmentCommand::validClick(SelectionPtr const& pick,
                                                                                    SelectionPtr const& stored)
{
    Analysis a = analyse(pick, stored);
    Info info;
    info.valid = a.usable;
    if (a.complete) {
        info.setName = a.set ? a.set->name() : QString();
        // Both points have to lie on the outline to suggest the contour constraint. An existing
        // segment's own values then replace the suggestion.
        bool alongOutline = a.first.onOutline && a.second.onOutline;
        info.constraint = alongOutline ? FrameSegment::ContourLine : FrameSegment::SegmentOrientation;
        if (a.existing) {
            info.segmentName = a.existing->name();
            info.constraint = a.existing->constraint();
            info.influence = a.existing->influence();
        }
    }
    CommandRecorder::instance()->record(kValid, describe(info));
    return info;
}

// Null is returned both for a segment that already exists and when nothing can be created, for
// instance with the panel's quick create off. handled is written only in the first case, so the
// caller has to set it to false beforehand.
FramesCreateSegmentCommand* FramesCreateSegmentCommand::applySelected(DocumentPatPtr doc, SelectionPtr const& stored,
                                                                      SelectionPtr const& pick, FrameSegmentInfo info,
                                                                      bool* handled, QUndoCommand* parent)
{
    CommandRecorder::instance()->record(kApply, describe(info));
    Analysis a = analyse(pick, stored);
    if (!doc || !a.complete)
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
    // The set name is settled first, because the free segment name is looked up in that set.
    info.setName = FramePicking::setNameFor(frames, info.setName.isEmpty() ? panel->currentSet() : info.setName);
    info.segmentName = FramePicking::freeName(frames.findSet(info.setName),
                                              QCoreApplication::translate("FramesCreateSegmentCommand", "Segment %1"));
    return create(doc, stored, pick, info, parent, false);
}

FramesCreateSegmentCommand* FramesCreateSegmentCommand::create(DocumentPatPtr doc, SelectionPtr const& stored,
                                                               SelectionPtr const& pick, FrameSegmentInfo const& info,
                                                               QUndoCommand* parent, bool const& quiet)
{
    CommandRecorder::instance()->record(kCreate, describe(info));
    // The refusal comes first in the condition, so takeRefusal runs even when doc is null.
    if (CommandRecorder::instance()->takeRefusal(kCreate) || !doc || FramePicking::documentOf(pick) != doc)
        return nullptr;
    Analysis a = analyse(pick, stored);
    QString setName = info.setName.trimmed();
    QString name = info.segmentName.trimmed();
    Frames model(doc);
    bool validConstraint = info.constraint >= FrameSegment::XAxis && info.constraint <= FrameSegment::ContourLine;
    // The small margin lets through a value such as 1.0000000000001, just past 1 through rounding;
    // it is cut back to 1 below. NaN and infinity fail the first test.
    bool validInfluence = std::isfinite(info.influence) && info.influence >= 0.0 && info.influence <= 1.0 + 1e-12;
    // validateNewName answers with a text, and only an empty one lets the command be built. A
    // segment that already joins the points is refused here too, so create does not depend on
    // applySelected having checked.
    if (!a.complete || a.existing || !validConstraint || !validInfluence
        || !model.validateNewName(setName, setName, false, false).isEmpty()
        || !model.validateNewName(setName, name, false, true).isEmpty())
        return nullptr;

    boost::shared_ptr<FrameSegment> segment(new FrameSegment(name, a.first.point, a.second.point));
    segment->setConstraint(info.constraint);
    segment->setInfluence(std::min(info.influence, 1.0));
    doc->database()->gestFrames()->measure(*segment);
    auto actions = FramePicking::insertion(doc, setName, segment);
    FramesCreateSegmentCommand* command = new FramesCreateSegmentCommand(
        doc, QCoreApplication::translate("FramesCreateSegmentCommand", "Create Frame Segment"), parent);
    command->setActions(actions.first, actions.second);
    command->setQuiet(quiet);
    return command;
}

} // namespace QorSystem
