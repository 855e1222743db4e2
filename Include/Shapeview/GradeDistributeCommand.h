#pragma once

#include <Shapebase/DocumentPat.h>
#include <Shapebase/PiecePat.h>
#include <Shapebase/QorUndoCommand.h>
#include <Shapebase/Selection.h>

#include <QList>

#include <boost/shared_ptr.hpp>

namespace QorSystem {

// Distributes the grading of a run of contour points: each inner point's offset on the chosen
// axis becomes, size by size, the linear blend by arc length of the two end points' offsets.
// On an axis not chosen the offset is kept with keepOther, else set to 0.
class GradeDistributeCommand : public QorUndoCommand
{
public:
    enum Axis { XY = 0, X = 1, Y = 2 };

    // The clicks: points of one contour of one piece, as ring indices.
    struct DistributionData
    {
        PiecePatPtr piece;
        int contour = -1;
        QList<int> clicks;
    };
    typedef boost::shared_ptr<DistributionData> DataPtr;

    // A click on a contour edge: the run between the turn points around it; else null.
    static DataPtr validForExpressMode(SelectionPtr selection);
    // Counts a click on a point of a contour: the first starts the data, a click on another
    // point of the same contour completes it, one on another contour starts over. Anything
    // else keeps the data. Answers the number of clicks held.
    static int validateClick(SelectionPtr selection, DataPtr& data);
    // Null when the data holds fewer than two clicks, its piece has left the document, the
    // run has no inner point or nothing changes.
    static GradeDistributeCommand* create(DocumentPatPtr document, DataPtr data, Axis axis, bool keepOther);

    explicit GradeDistributeCommand(DocumentPatPtr const& document);
};

} // namespace QorSystem
