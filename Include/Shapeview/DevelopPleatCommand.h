#pragma once

#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/PleatInfo.h>
#include <Shapebase/Selection.h>
#include <Shapeview/FeatureCommand.h>

#include <boost/shared_ptr.hpp>

namespace QorSystem {

// Develops a pleat in the main contour of a piece.
//
// Clicks: 1 and 2 on one straight edge of the main contour that is no leg of a dart and lies
// in no pleat (the clicks projected on the edge, apart): the outer ends of sides A and B; 3
// inside that piece's main contour: the depth, its distance from the edge. A click off that
// road answers 0 and forgets the clicks. Express mode: one click on such an edge; both widths
// an eighth of the edge, the outer ends the sum of the widths either side of the click, side
// A towards the edge's start, the depth the sum of the widths.
//
// Made: side A's fold point widthA from its outer end towards B, side B's widthB from its
// outer end towards A (a width B of 0 folds at the outer end); the outer ends and fold points
// go into the ring after the edge's start, graded from the edge's ends, and the fold lines
// run the depth along the inward normal. Null when the folds meet or cross or a fold line
// leaves the piece. Notches (code 2): bits 0x1-0x4 on outer end A, 0x20 on fold A, 0x2000 on
// fold B, 0x100-0x400 on outer end B. Punch holes (code 5, graded like their fold point) the
// distance from the side off the fold line towards its outer end: 0x10 and 0x1000 the
// side's punch hole distance below the fold point, 0x40 and 0x4000 at the depth. The record
// is a PleatInfoEx; its type, direction and jug cut are kept in it only.
class DevelopPleatCommand : public FeatureCommand
{
public:
    struct PleatData
    {
        PiecePatPtr piece;
        int edge = -1;
        int clicks = 0;
        GeoPoint2D first;
        GeoPoint2D second;
        double depth = 0.0;
    };

    // The state after the click: 0 off the road (the clicks forgotten, the data kept for the
    // next click), 1, 2, or 3 complete.
    static int validateClick(boost::shared_ptr<Selection> selection, boost::shared_ptr<PleatData>& data);
    static bool isValidForExpressMode(boost::shared_ptr<Selection> selection, double* widthA, double* widthB);
    // Null when the data is not complete, its piece left the document or the pleat does not fit.
    static QUndoCommand* create(DocumentPatPtr document, boost::shared_ptr<PleatData> data, PleatInfo const& info);
    static QUndoCommand* create(DocumentPatPtr document, boost::shared_ptr<Selection> selection,
                                PleatInfo const& info);

    explicit DevelopPleatCommand(DocumentPatPtr const& document);
};

} // namespace QorSystem
