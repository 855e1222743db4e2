#pragma once

#include <QorCore/QListEx.h>
#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/PatternSelection.h>
#include <Shapebase/PiecePat.h>
#include <Shapebase/Selection.h>

namespace QorSystem {

class CDbGroupObject;
class CDbPointQOR;
class GabaritObject;
class LineObject;

// A straight segment under a pick, as the segment commands work on it: a contour edge
// between two ring points that no curve runs along, or a straight line. It names its
// objects by position and number, so that it also finds them in a working copy.
struct PickedSegment
{
    PiecePatPtr piece;
    int contourIndex = -1; // the contour among the group's contours; -1 for a line
    int edge = -1;         // ring index of the edge's start
    int lineIndex = -1;    // the line among the group's lines; -1 for an edge
    int startNumber = 0;
    int endNumber = 0;
    bool locked = false;

    // The straight segment the selection's first object lies on; false for anything else.
    static bool fromSelection(SelectionPtr const& selection, PickedSegment& segment);
    // The straight segment one picked object lies on; false for anything else.
    static bool fromObject(PatternSelection::PickedObject const& object, PickedSegment& segment);
    // The straight segments of one picked object: its edge or line, or each straight edge of
    // a contour picked as a whole.
    static QList<PickedSegment> segmentsOf(PatternSelection::PickedObject const& object);
    // The same, refusing a segment of no length; writes its base ends when asked.
    static bool withLength(SelectionPtr const& selection, PickedSegment& segment, GeoPoint2D* start, GeoPoint2D* end);

    CDbPointQOR* start(CDbGroupObject const& group) const;
    CDbPointQOR* end(CDbGroupObject const& group) const;
    GabaritObject* contour(CDbGroupObject const& group) const;
    LineObject* line(CDbGroupObject const& group) const;
    // Puts the points, in order from the start, between the segment's ends in the group (a
    // copy of the picked piece's group): into the contour's ring, or splitting the line.
    void insertBetweenEnds(CDbGroupObject& group, QListEx<CDbPointQOR*> const& points) const;

    // Ends in every size of the nest (base position plus the size's offset), in nest order;
    // one entry, the base positions, for a document without sizes.
    QListEx<GeoPoint2D> startsPerSize(DocumentPat const& document) const;
    QListEx<GeoPoint2D> endsPerSize(DocumentPat const& document) const;
    QListEx<double> lengthsPerSize(DocumentPat const& document) const;
    double baseLength() const;
};

// The position of a point in a 0-based size: its base position plus that size's offset.
GeoPoint2D positionInSize(CDbPointQOR const& point, int sizeIndex);
// Gives the point the base position and, per size, the offset of that size's position from it.
void setPositionsPerSize(CDbPointQOR& point, QListEx<GeoPoint2D> const& positions, int baseIndex);
// The 0-based position of the nest's base size, -1 for a document without sizes.
int baseSizeIndex(DocumentPat const& document);

} // namespace QorSystem
