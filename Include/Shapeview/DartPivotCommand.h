#pragma once

#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/Selection.h>
#include <Shapeview/FeatureCommand.h>

#include <boost/shared_ptr.hpp>

namespace QorSystem {

// Pivots part of a contour or external dart to another place of the main contour.
//
// Clicks: 1 on a dart (one of its points, or a leg); 2 on a straight edge of the same main
// contour that is no leg of a dart. Any other click answers 0 and forgets the pivot.
//
// Made: the amount is value × width by percent, else the value (at most the width); the
// dart's mouth narrows by it about its middle and its record's width follows; a new contour
// dart of that width opens at click 2 with its apex at the same place (the mouth graded from
// its neighbours, the apex like the old apex with keepGrading, else from its neighbours),
// recorded as a copy of the dart's record with the new width. Null for an amount not above 0.
class DartPivotCommand : public FeatureCommand
{
public:
    struct PivotData
    {
        PiecePatPtr piece;
        long dart = 0;
        double width = 0.0;
        int edge = -1;
        GeoPoint2D at;
    };

    // 0 (data released), 1 the dart chosen, 2 complete.
    static int validateClick(boost::shared_ptr<Selection> selection, boost::shared_ptr<PivotData>& data);
    // The width of the chosen dart's record, centimetres.
    static double getDartWidth(PivotData const& data);
    static QUndoCommand* create(DocumentPatPtr document, boost::shared_ptr<PivotData> data, bool byPercent,
                                double value, bool keepGrading);

    explicit DartPivotCommand(DocumentPatPtr const& document);
};

} // namespace QorSystem
