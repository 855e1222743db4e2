#pragma once

#include <Shapebase/Selection.h>
#include <Shapeview/FeatureCommand.h>

namespace QorSystem {

// Makes a straight contour edge or straight internal line of a piece the piece's mirror
// line. The record is a MirrorInfo with the cut distance and the same-value flag; a piece
// keeps one mirror line, so a new one replaces the line and the record of an earlier one.
class AddMirrorCommand : public FeatureCommand
{
public:
    static bool isValidClick(boost::shared_ptr<Selection> selection);
    // The plain click: cut distance 0, not the same value for all sizes.
    static QUndoCommand* create(DocumentPatPtr document, boost::shared_ptr<Selection> selection);
    // Null when the click is not valid or the piece left the document.
    static QUndoCommand* create(DocumentPatPtr document, boost::shared_ptr<Selection> selection, double cutDistance,
                                bool sameValue);

    explicit AddMirrorCommand(DocumentPatPtr const& document);
};

} // namespace QorSystem
