#pragma once

#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/PiecePat.h>
#include <Shapebase/QorUndoCommand.h>
#include <Shapebase/Selection.h>

#include <boost/shared_ptr.hpp>

namespace QorSystem {

// Joins a moving shape onto a fixed one at a point of each. The stand-in records the join in
// the moving piece's edit log: "join #7 to \"Back\" #2" (with " shift" when Shift was held
// at the fixed shape's click).
class JoinShapesCommand : public QorUndoCommand
{
public:
    // A shape picked at one of its points; a moving shape holds the fixed one it goes with.
    struct ShapeInfo
    {
        PiecePatPtr piece;
        int pointNumber = 0;
        GeoPoint2D position;
        bool shift = false;
        boost::shared_ptr<ShapeInfo> fixed;
    };
    typedef boost::shared_ptr<ShapeInfo> ShapeInfoPtr;

    // The shape at a picked point; empty for any other pick.
    static ShapeInfoPtr getFixedShape(SelectionPtr selection, bool shift);
    // The shape at a picked point of another piece than the fixed shape's; empty otherwise.
    static ShapeInfoPtr getMovingShape(SelectionPtr selection, ShapeInfoPtr fixed);
    // Null when either piece has left the document or is locked.
    static JoinShapesCommand* create(DocumentPatPtr doc, ShapeInfoPtr moving);

private:
    explicit JoinShapesCommand(DocumentPatPtr const& doc);
};

} // namespace QorSystem
