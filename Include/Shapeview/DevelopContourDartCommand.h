#pragma once

#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/ContourDartInfo.h>
#include <Shapebase/Selection.h>
#include <Shapeview/FeatureCommand.h>

#include <boost/shared_ptr.hpp>

namespace QorSystem {

// Develops a dart in the main contour of a piece.
//
// Clicks: 1 and 2 on one straight edge of the main contour that is no leg of a dart (the
// clicks projected on the edge, apart), 3 inside that piece's main contour: the apex. The
// width is the distance of clicks 1 and 2, the length that of the apex from their middle.
// A click off that road answers 0 and forgets the clicks. Express mode: one click on such
// an edge; width a fifth of the edge, length twice the width, along the inward normal.
//
// Made: the mouth points at the middle ± width / 2 along the edge and the apex at length
// from the middle towards the clicked apex (express: along the normal) go into the ring
// after the edge's start, graded from their neighbours. Punch holes (code 5, graded like the
// apex): the pivot hole the punch hole distance beyond the apex; each row of three at its
// distance from the mouth along the axis (finished length, pleat length), the outer two at
// the dart's half width there plus the distance from the side, the first on the side of the
// first mouth point. Notches (code 2): notch 1 on the first mouth point, 2 on the apex, 3 on
// the second mouth point. The record is a ContourDartInfoEx.
class DevelopContourDartCommand : public FeatureCommand
{
public:
    struct DartData
    {
        PiecePatPtr piece;
        int edge = -1;
        int clicks = 0;
        GeoPoint2D first;
        GeoPoint2D second;
        GeoPoint2D apex;
    };

    // The state after the click: 0 off the road (data released), 1, 2, or 3 complete with
    // the width and length set.
    static int validateClick(boost::shared_ptr<Selection> selection, boost::shared_ptr<DartData>& data,
                             double& width, double& length);
    static bool isValidForExpressMode(boost::shared_ptr<Selection> selection, double* width, double* length);
    // Null when the data is not complete, its piece left the document or the dart does not
    // fit (the mouth leaves the edge, the apex lies outside).
    static QUndoCommand* create(DocumentPatPtr document, boost::shared_ptr<DartData> data,
                                ContourDartInfo const& info);
    static QUndoCommand* create(DocumentPatPtr document, boost::shared_ptr<Selection> selection,
                                ContourDartInfo const& info);

    explicit DevelopContourDartCommand(DocumentPatPtr const& document);
};

} // namespace QorSystem
