#pragma once

#include <Shapebase/DocumentPat.h>
#include <Shapebase/FrameCommand.h>
#include <Shapebase/Selection.h>

#include <QString>

namespace QorSystem {

// Makes a frame segment between two points of one piece: the first valid pick is a point,
// the second another point of the same piece.
class FramesCreateSegmentCommand : public FrameCommand
{
public:
    struct FrameSegmentInfo
    {
        bool valid = false;
        QString setName;
        QString segmentName;
        int constraint = 0; // 1 X axis, 2 Y axis, 3 segment orientation, 4 contour line
        double influence = 1.0;
    };

    // Whether the pick can be used after the stored one (either may be empty); the second
    // point gives the values the dialog starts from: the set of the piece's frame elements,
    // the contour line between two outline points, else the segment's orientation.
    static FrameSegmentInfo validClick(SelectionPtr const& pick, SelectionPtr const& stored);
    // As FramesCreateFrameCommand::applySelected.
    static FramesCreateSegmentCommand* applySelected(DocumentPatPtr doc, SelectionPtr const& stored,
                                                     SelectionPtr const& pick, FrameSegmentInfo info, bool* handled,
                                                     QUndoCommand* parent);
    // The command that makes the segment, or null when the picks or the record do not make one.
    static FramesCreateSegmentCommand* create(DocumentPatPtr doc, SelectionPtr const& stored, SelectionPtr const& pick,
                                              FrameSegmentInfo const& info, QUndoCommand* parent, bool const& quiet);

private:
    FramesCreateSegmentCommand(DocumentPatPtr const& doc, QString const& text, QUndoCommand* parent);
};

} // namespace QorSystem
