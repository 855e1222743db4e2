#pragma once

#include <Shapebase/InternalDartInfo.h>
#include <Shapebase/Selection.h>
#include <Shapeview/FeatureCommand.h>

namespace QorSystem {

// Develops an internal dart on a straight internal line with no end on a contour (nor on
// the main contour's boundary), no link of another dart. Lengths A and B run from the click,
// projected on the line, to its first and second end.
//
// Made: the line becomes the dart's axis, its ends moved to lengths A and B from the centre;
// a new width line across the centre, width wide, its ends graded like the centre (from the
// tips); both lines are links of the dart (written as the dart, not as internal lines).
// Punch holes (code 5): pivot A and B the punch distance beyond their tip; rows of three
// across the axis at the finished and pleat lengths from the centre towards each tip, and
// at the centre, the outer two at the half width there plus the distance from the side.
// The record is an InternalDartInfoEx. Null when both lengths are null or the width is not
// above 0.
class DevelopInternalDartCommand : public FeatureCommand
{
public:
    static bool isValidClick(boost::shared_ptr<Selection> selection, double* lengthA, double* lengthB);
    static QUndoCommand* create(DocumentPatPtr document, boost::shared_ptr<Selection> selection,
                                InternalDartInfo const& info);

    explicit DevelopInternalDartCommand(DocumentPatPtr const& document);
};

} // namespace QorSystem
