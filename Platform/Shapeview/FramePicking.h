#pragma once

#include <QorConjoin/BaseFrame.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/FrameCommand.h>
#include <Shapebase/Selection.h>

#include <QList>
#include <QString>

#include <utility>

namespace QorSystem {

class FrameCenter;
class FrameSet;
class GestFrames;

// What the frame commands read from picks, and how they put a new element into a set.
namespace FramePicking {

struct PickedPoint
{
    FramePoint point;
    bool internal = false; // an internal point of the piece
    bool onOutline = false; // a point of the piece's main contour
};

// The point a pick hit; false when it hit none.
bool pointOf(SelectionPtr const& selection, PickedPoint& picked);
// The two ends of the line or contour edge a pick hit; false when it hit neither.
bool segmentOf(SelectionPtr const& selection, PickedPoint& first, PickedPoint& second);
// The document of a pick, or empty.
DocumentPatPtr documentOf(SelectionPtr const& selection);

// The first centre segment, in set order, built on points of the group; null when none.
FrameCenter* centerOn(GestFrames const& frames, long group, FrameSet** set = nullptr);
// The first set holding a centre segment or a segment on the group; null when none.
FrameSet* setOn(GestFrames const& frames, long group);
// The point of a centre segment's line nearest to a position.
GeoPoint2D footOn(GestFrames const& frames, FrameCenter const& center, GeoPoint2D const& position);

// The first "pattern" (with %1) whose number gives a name that the set does not use yet.
QString freeName(FrameSet const* set, QString const& pattern);
// The set name for an element made without a dialog: the given one, else the first set of
// the document, else "Set 1".
QString setNameFor(GestFrames const& frames, QString const& preferred);

// Redo and undo actions that put an element into the document's set of that name (or of an
// identical name), making the set when there is none (the set then goes again on undo).
std::pair<FrameCommand::Action, FrameCommand::Action> insertion(DocumentPatPtr const& document, QString const& setName,
                                                                BaseFramePtr const& element);

} // namespace FramePicking
} // namespace QorSystem
