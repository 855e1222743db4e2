#pragma once

#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/FrameCommand.h>
#include <Shapebase/Selection.h>

#include <QString>

namespace QorSystem {

// Makes a centre segment or a frame from one or two picks.
// - A line or contour edge makes a centre segment of its two ends; so do two points of a
//   piece that has no centre segment yet.
// - On a piece with a centre segment, a point makes a frame: at once on a folded centre
//   segment (measured from the centre line), else with a second point, one on each side (the
//   same point twice makes a frame without sides). A frame on an internal point is internal.
class FramesCreateFrameCommand : public FrameCommand
{
public:
    enum Kind { NoElement = 0, FirstPicked = 1, CenterSegment = 2, Frame = 3 };

    // What a click makes and the values the dialogs start from.
    struct FrameElementInfo
    {
        int kind = NoElement;
        int characteristic = 1; // 1 folded, 2 opened, 3 half (of a frame: its centre's)
        bool withoutSides = false;
        QString setName;
        QString centerName;
        QString frameName;
        double proportion = -1.0; // share of side 1; negative: proportionately
        int spareValue = 1;
        bool onPerimeter = false;
        bool internalFrame = false;
        GeoPoint2D firstPoint;
        GeoPoint2D secondPoint;
    };

    // The record of the new pick with the stored one (either may be empty). A click on an
    // existing element gives its record with its names.
    static FrameElementInfo validateClick(SelectionPtr const& pick, SelectionPtr const& stored);
    // The element at once when the frames panel is in its quick mode (names of its own), else
    // null; an element that exists already sets `handled` and gives null.
    static FramesCreateFrameCommand* applySelected(DocumentPatPtr doc, SelectionPtr const& stored,
                                                   SelectionPtr const& pick, FrameElementInfo info, bool* handled,
                                                   QUndoCommand* parent);
    // The command that makes the element the record describes (names trimmed in the record),
    // or null when the picks or the record do not make one. A quiet command does not tell the
    // document that its frames changed.
    static FramesCreateFrameCommand* create(DocumentPatPtr doc, SelectionPtr const& stored, SelectionPtr const& pick,
                                            FrameElementInfo& info, QUndoCommand* parent, bool quiet);

private:
    FramesCreateFrameCommand(DocumentPatPtr const& doc, QString const& text, QUndoCommand* parent);
};

} // namespace QorSystem
