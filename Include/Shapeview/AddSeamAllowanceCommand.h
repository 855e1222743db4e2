#pragma once

#include <QorCore/QListEx.h>
#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/SeamAllowanceInfo.h>
#include <Shapebase/Selection.h>
#include <Shapeview/FeatureCommand.h>

#include <boost/tuple/tuple.hpp>

namespace QorSystem {

// Gives a seam its allowance. A click on a contour edge picks the seam: the run of edges
// between the turn points around the edge (a straight edge, or a curve span with its
// inner points). The numbering lists (1, the run's start, outward normal) and (2, its end,
// outward normal): side 1 is the start, side 2 the end.
//
// Create gives the run one Sewing (taking the place of one made there before, whose record
// and corners stay): a kind-11 line offset outwards by an allowance running linearly from
// side 1 to side 2 along the run, graded with the points it follows. The first sewing of a
// run adds a SewingInfo record whose object is the sewing's identifier. Create answers null
// for a click the check refuses and for an allowance that is not above 0.
class AddSeamAllowanceCommand : public FeatureCommand
{
public:
    typedef QListEx<boost::tuple<int, GeoPoint2D, GeoPoint2D>> Numbering;

    static bool isValidClick(DocumentPatPtr document, boost::shared_ptr<Selection> selection, Numbering& numbering);
    static QUndoCommand* create(DocumentPatPtr document, boost::shared_ptr<Selection> selection,
                                SeamAllowanceInfo const& info);

    explicit AddSeamAllowanceCommand(DocumentPatPtr const& document);
};

} // namespace QorSystem
