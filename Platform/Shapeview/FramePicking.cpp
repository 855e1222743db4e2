/*
 * Reads from picks the points they hit, finds the set and centre segment that concern a piece, and
 * builds the actions that put an element into a set. Points are passed on as group identifier,
 * number and position, not as pointers. The searches follow the order of the document's sets and
 * stop at the first match.
 */
#include "FramePicking.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/CDbQORDocument.h>
#include <QorConjoin/FrameSet.h>
#include <QorConjoin/GabaritObject.h>
#include <QorConjoin/GestFrames.h>
#include <QorConjoin/LineObject.h>
#include <Shapebase/Frames.h>
#include <Shapebase/PatternSelection.h>

#include <QCoreApplication>

#include <algorithm>

namespace QorSystem {
namespace FramePicking {

namespace {
// Membership is tested by address, so the point must be the group's own object and not a copy.
// Only the contour from getFirstGabarit counts as the outline; a point on another contour leaves
// onOutline false.
PickedPoint pickedPoint(CDbGroupObject const& group, CDbPointQOR const& point)
{
    PickedPoint picked;
    picked.point.group = group.identifier();
    picked.point.number = point.number();
    picked.point.position = point.basePosition();
    QList<CDbPointQOR*> internal = group.internalPoints();
    picked.internal = std::find(internal.begin(), internal.end(), &point) != internal.end();
    if (GabaritObject const* outline = group.getFirstGabarit()) {
        std::vector<CDbPointQOR*> const& ring = outline->points();
        picked.onOutline = std::find(ring.begin(), ring.end(), &point) != ring.end();
    }
    return picked;
}

// A non-null result has at least one object and a piece, so callers use both without testing
// again. The pointer is borrowed and is good only while the selection lives.
PatternSelection const* patternSelection(SelectionPtr const& selection)
{
    PatternSelection const* pattern = dynamic_cast<PatternSelection const*>(selection.get());
    return pattern && !pattern->isEmpty() && pattern->piece() ? pattern : nullptr;
}

bool usesGroup(FramePoint const& a, FramePoint const& b, long group)
{
    return a.group == group || b.group == group;
}
} // namespace

bool pointOf(SelectionPtr const& selection, PickedPoint& picked)
{
    PatternSelection const* pattern = patternSelection(selection);
    if (!pattern || pattern->kind() != PatternSelection::PointPicked || !pattern->pickedVector())
        return false;
    picked = pickedPoint(*pattern->piece()->group(), *pattern->pickedVector());
    return true;
}

// Both results stay untouched when this returns false.
bool segmentOf(SelectionPtr const& selection, PickedPoint& first, PickedPoint& second)
{
    PatternSelection const* pattern = patternSelection(selection);
    if (!pattern)
        return false;
    CDbGroupObject const& group = *pattern->piece()->group();
    PatternSelection::PickedObject const& object = pattern->objects().first();
    CDbPointQOR const* a = nullptr;
    CDbPointQOR const* b = nullptr;
    if (object.kind == PatternSelection::LinePicked && object.line) {
        a = object.line->getV1();
        b = object.line->getV2();
    } else if (object.kind == PatternSelection::ContourPicked && object.contour && object.edge >= 0) {
        std::vector<CDbPointQOR*> const& ring = object.contour->points();
        // Edge n joins points n and n + 1, and the last one wraps: with 5 points, edge 4 joins
        // points 4 and 0. A ring of one point has no edge.
        if (ring.size() >= 2 && size_t(object.edge) < ring.size()) {
            a = ring[size_t(object.edge)];
            b = ring[(size_t(object.edge) + 1) % ring.size()];
        }
    }
    if (!a || !b || a == b)
        return false;
    first = pickedPoint(group, *a);
    second = pickedPoint(group, *b);
    return true;
}

// Does without the emptiness test of patternSelection, so a pick that hit nothing still tells its
// document.
DocumentPatPtr documentOf(SelectionPtr const& selection)
{
    PatternSelection const* pattern = dynamic_cast<PatternSelection const*>(selection.get());
    return pattern ? pattern->document() : DocumentPatPtr();
}

// One end on the group is enough. The set is written only on a match, so the caller must give it a
// starting value.
FrameCenter* centerOn(GestFrames const& frames, long group, FrameSet** set)
{
    for (FrameSet* candidate : frames.sets()) {
        for (FrameCenter* center : candidate->centers()) {
            if (usesGroup(center->firstPoint(), center->secondPoint(), group)) {
                if (set)
                    *set = candidate;
                return center;
            }
        }
    }
    return nullptr;
}

// Centre segments of all sets come before plain segments: if the first set has only a segment on
// the group and the second has a centre, the second set is returned.
FrameSet* setOn(GestFrames const& frames, long group)
{
    FrameSet* set = nullptr;
    if (centerOn(frames, group, &set))
        return set;
    for (FrameSet* candidate : frames.sets())
        for (FrameSegment const* segment : candidate->segments())
            if (usesGroup(segment->firstPoint(), segment->secondPoint(), group))
                return candidate;
    return nullptr;
}

GeoPoint2D footOn(GestFrames const& frames, FrameCenter const& center, GeoPoint2D const& position)
{
    GeoPoint2D a = frames.position(center.firstPoint());
    GeoPoint2D b = frames.position(center.secondPoint());
    GeoPoint2D direction = b - a;
    double squared = direction.dotProduct(direction);
    // Ends at the same place give no line to project on, and the division below would be by zero.
    if (squared <= 0.0)
        return a;
    // For a = (0,0), b = (4,0) and position (1,3) the factor is 4 / 16 = 0.25 and the foot is
    // (1,0). The factor is not limited to 0..1, so the foot may lie beyond either end.
    return a + direction * ((position - a).dotProduct(direction) / squared);
}

// Numbers are tried from 1 and the first gap is used: with numbers 1 and 3 taken, the result has
// 2. A null set has no names, so it gives 1. The pattern needs its %1, because the loop ends only
// when a number makes a new name.
QString freeName(FrameSet const* set, QString const& pattern)
{
    QStringList taken = set ? set->elementNames() : QStringList();
    for (int number = 1;; ++number) {
        QString name = pattern.arg(number);
        bool used = std::any_of(taken.begin(), taken.end(),
                                [&name](QString const& other) { return FrameSet::sameName(other, name); });
        if (!used)
            return name;
    }
}

QString setNameFor(GestFrames const& frames, QString const& preferred)
{
    if (!preferred.trimmed().isEmpty())
        return preferred.trimmed();
    QStringList names = frames.setNames();
    return names.isEmpty() ? QCoreApplication::translate("QorSystem::Frames", "Set %1").arg(1) : names.first();
}

std::pair<FrameCommand::Action, FrameCommand::Action> insertion(DocumentPatPtr const& document, QString const& setName,
                                                                BaseFramePtr const& element)
{
    // A name that differs from a set's only in letter case or blanks means that set.
    FrameSet* existing = Frames(document).findSet(setName);
    // Decided once and captured by both actions, so undo removes the set exactly when redo inserts
    // it.
    bool newSet = !existing;
    boost::shared_ptr<FrameSet> set = newSet ? boost::shared_ptr<FrameSet>(new FrameSet(setName))
                                             : boost::static_pointer_cast<FrameSet>(existing->shared_from_this());
    // The actions own the set and the element, which therefore outlive an undo and return as the
    // same objects on redo. The document is held weakly, so that stored actions do not keep it
    // alive; once it is gone they do nothing.
    boost::weak_ptr<DocumentPat> weak = document;
    FrameCommand::Action redo = [weak, set, element, newSet]() {
        DocumentPatPtr doc = weak.lock();
        if (!doc)
            return;
        if (newSet)
            doc->database()->gestFrames()->insertSet(set);
        set->insertElement(element);
    };
    FrameCommand::Action undo = [weak, set, element, newSet]() {
        DocumentPatPtr doc = weak.lock();
        if (!doc)
            return;
        // Reverse order of redo: the element leaves the set before a set made here leaves the
        // document.
        set->takeElement(element.get());
        if (newSet)
            doc->database()->gestFrames()->takeSet(set.get());
    };
    return std::make_pair(redo, undo);
}

} // namespace FramePicking
} // namespace QorSystem
