#pragma once

#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/SeamCornerInfo.h>
#include <Shapebase/Selection.h>
#include <Shapeview/FeatureCommand.h>

#include <utility>

namespace QorSystem {

// Shapes the corner of two seams. A click on a turn point of a contour where one sewing's
// run ends (side 1) and another's starts (side 2) designates the corner; the check gives
// its type and cut (left as passed, 1 and 0, while unset). getSewingTangents gives the two
// seams' directions away from the corner, side 1 first ((0, 0) twice for another pick).
//
// Create stores the type and cut at both seams' ends and lays their lines out again: for
// Standard (1) they meet at the intersection of the two offsets, for type 8 both stop at the
// cut distance before it. The other types (2 to 7, 9 to 11) are kept and drawn as Standard.
// Null for a refused click and for a type outside 1 to 11.
class SeamCornerCommand : public FeatureCommand
{
public:
    static bool isValidClick(boost::shared_ptr<Selection> selection, SeamCornerInfo::CornerType::Type& type,
                             double& cut);
    static std::pair<GeoPoint2D, GeoPoint2D> getSewingTangents(boost::shared_ptr<Selection> selection);
    static QUndoCommand* create(DocumentPatPtr document, boost::shared_ptr<Selection> selection,
                                SeamCornerInfo::CornerType::Type type, double cut);

    explicit SeamCornerCommand(DocumentPatPtr const& document);
};

} // namespace QorSystem
