#pragma once

#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/PatternSelection.h>

#include <vector>

namespace QorSystem {

class CDbGroupObject;
class CDbPointQOR;
class GabaritObject;
class Sewing;

// The geometry the seam commands share: runs of a contour and the seam lines offset from them.
namespace SeamGeometry {
// The ring points of the run of edges around the edge that starts at ring index `edge`: from
// the turn point at or before the edge's start to the first turn point after its end. Empty
// when the ring has no turn point.
std::vector<CDbPointQOR*> runAround(GabaritObject const& contour, int edge);
// The ring points from `start` to `end`, wrapping; empty when either is not on the ring.
std::vector<CDbPointQOR*> runBetween(GabaritObject const& contour, CDbPointQOR const* start, CDbPointQOR const* end);
// The unit normal pointing out of the contour at the run's point `index`.
GeoPoint2D outwardNormal(GabaritObject const& contour, std::vector<CDbPointQOR*> const& run, int index);
// The sewing of the contour made on the run from start to end; null when none.
Sewing* sewingOn(GabaritObject const& contour, CDbPointQOR const* start, CDbPointQOR const* end);
// The sewing whose run ends at the point (incoming) or starts there (outgoing).
Sewing* sewingEndingAt(GabaritObject const& contour, CDbPointQOR const* point);
Sewing* sewingStartingAt(GabaritObject const& contour, CDbPointQOR const* point);
// The corner a pick designates: a turn point of a contour where one sewing ends (side 1)
// and another starts (side 2).
struct Corner
{
    PiecePatPtr piece;
    GabaritObject* contour = nullptr;
    CDbPointQOR* point = nullptr;
    Sewing* side1 = nullptr;
    Sewing* side2 = nullptr;
};
bool cornerAt(boost::shared_ptr<Selection> const& selection, Corner* corner);
// The directions of the two seams away from the corner.
std::pair<GeoPoint2D, GeoPoint2D> tangents(Corner const& corner);
// Lays the seam lines of the contour's sewings made on runs out again: each follows its run
// outwards by an allowance running linearly from side 1 to side 2 along the run, in the base
// size and in every size of the grading; where two seams meet at a corner of type 8 both lines
// stop at the cut distance before the intersection of their offsets, at any other type they
// meet at that intersection. A sewing without a line gets one (kind 11) with new points.
void layOut(CDbGroupObject& group, GabaritObject& contour);
} // namespace SeamGeometry

} // namespace QorSystem
