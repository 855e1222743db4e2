#pragma once

#include <QorCore/QListEx.h>
#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/QorUndoCommand.h>
#include <Shapebase/Selection.h>
#include <Shapeview/PickedSegment.h>

#include <QPainterPath>
#include <QPointF>

#include <boost/shared_ptr.hpp>

namespace QorSystem {

class CDbPointQOR;

// Draws internal lines parallel to a straight line or contour edge of a piece.
//
// The line a click works on: the first straight line of the scene's selection; else the
// straight line or contour edge under the click (the click point snapped onto it).
// The click flags:
// - line flag: the line is a contour edge; its parallels lie inside the piece, so the nearest
//   distance counts only on the inner side;
// - flag 2: the line's piece has a main contour (to attach to);
// - flag 3: the line is an internal line (it can carry permanent parallels);
// - flag 4: the parallels are dragged: the line comes from the selection (so that it stays
//   chosen at the second click) and Alt is not held; otherwise a dialog asks for them.
// The parallels lie at the distance, the distance times two, ... on the side the nearest
// distance last found (the left of start to end, the inner side of an edge, when none was
// found); each is trimmed by offset 1 at the start's side and offset 2 at the end's side (a
// negative offset lengthens it). Attached to the contour, each first runs to the nearest
// crossings of the main contour before and after its middle ("keep exterior segments"
// changes nothing here: no parallel is cut at the contour). "Permanent" and the side ends are
// recorded in the piece's edit log with the lines. The new points are not graded.
class ParallelLinesCommand : public QorUndoCommand
{
public:
    struct Param
    {
        double distance = 0.0;
        int lineCount = 1;
        double offset1 = 0.0;
        double offset2 = 0.0;
        bool attachToContour = true;
        bool keepExterior = false;
        bool permanent = false;
        bool perpendicular1 = true;
        bool perpendicular2 = true;
    };

    struct LineData
    {
        PickedSegment segment;
        GeoPoint2D start;
        GeoPoint2D end;
        bool contourEdge = false;
        // +1: the parallels lie left of start to end; -1: right.
        int side = 1;
    };
    typedef boost::shared_ptr<LineData> LineDataPtr;

    // The largest number of lines in one go.
    static const int kMaximumLines = 1000;

    // The line of the click and its flags; empty when there is none. `points` receives the
    // line's two end points.
    static LineDataPtr validateClick(DocumentPatPtr doc, SelectionPtr selection, GeoPoint2D const& point, bool option,
                                     bool& lineFlag, bool& flag2, bool& flag3, bool& flag4,
                                     QListEx<CDbPointQOR*>& points);
    // The line's start and end as the dialog's numbered side 1 and side 2.
    static bool getMarkPoints(LineDataPtr data, double scale, GeoPoint2D& side1, GeoPoint2D& side2);
    // Whether the line can be dragged from: it has a length and its piece is not locked.
    static bool validCheck(LineDataPtr data);
    // The distance of the point from the line (0 on the line, or outside a contour edge);
    // the side of the point becomes the line's side.
    static double calculateNearestDistance(LineDataPtr data, GeoPoint2D const& point, Param const& param,
                                           bool lineFlag);
    // The parallels `create` would draw, without attaching them to the contour.
    static QPainterPath createShadow(DocumentPatPtr doc, LineDataPtr data, Param const& param, QPointF const& mouse,
                                     QListEx<CDbPointQOR*> const& points);
    // Null for a distance of 0 or less (or not finite), a line count out of 1 to the maximum,
    // a locked piece or one no longer in the document, or parallels trimmed to nothing.
    static ParallelLinesCommand* create(DocumentPatPtr doc, LineDataPtr data, Param const& param);

private:
    explicit ParallelLinesCommand(DocumentPatPtr const& doc);
};

} // namespace QorSystem
