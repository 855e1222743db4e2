#pragma once

#include <Shapebase/DocumentPat.h>
#include <Shapebase/QorUndoCommand.h>
#include <Shapebase/Selection.h>

namespace QorSystem {

// Smooths the grading of the run of contour points between the turn points around a picked
// edge; the ends keep their offsets, size by size.
// - Progressive (0): the inner offsets on the axis become the linear blend by arc length of
//   the ends' offsets; an axis not chosen is kept with keepOther, else set to 0. Perpendicular
//   (a straight run only) blends the part across the run and keeps the part along it.
// - Keep angles (1): each inner offset on the axis becomes the mean of its two neighbours'
//   former offsets; the other axis is kept.
// - Rectangle (2): on the axis, x blends the ends' x by the point's place between the ends'
//   x positions, y likewise (by arc length when the ends share that position); the other
//   axis is kept.
class GradeSmoothCommand : public QorUndoCommand
{
public:
    enum Algorithm { Progressive = 0, KeepAngles = 1, Rectangle = 2 };
    enum Axis { XY = 0, X = 1, Y = 2 };

    // A contour edge whose run holds three points or more; `allowPerpendicular` is set to true
    // when the run is straight and left as it is otherwise.
    static bool isValidClick(SelectionPtr selection, bool& allowPerpendicular);
    static GradeSmoothCommand* create(DocumentPatPtr document, SelectionPtr selection, Algorithm algorithm, Axis axis,
                                      bool keepOther, bool perpendicular);

    explicit GradeSmoothCommand(DocumentPatPtr const& document);
};

} // namespace QorSystem
