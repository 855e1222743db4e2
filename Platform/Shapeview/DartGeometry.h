#pragma once

#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/PatternSelection.h>
#include <Shapebase/PiecePat.h>

#include <vector>

namespace QorSystem {

class CDbGroupObject;
class CDbInternalDart;
class CDbPointQOR;
class ContourDartInfo;
class DartContour;
class GabaritObject;
class InternalDartInfo;

// The geometry the dart commands share.
namespace DartGeometry {
// The first picked object of a pattern pick whose piece is in the document; null otherwise.
PatternSelection::PickedObject const* pickedInDocument(boost::shared_ptr<Selection> const& pick);
// Whether the pick lies on a straight edge of its piece's main contour that is no leg of a
// dart (neither end an apex) nor inside a pleat (both ends of one fold); `at` receives the
// pick projected on the edge.
bool onOpenableEdge(PatternSelection::PickedObject const& object, GeoPoint2D const& position, GeoPoint2D* at);
// The first two clicks on one openable edge: after none, the click sets the piece, the edge
// and the first point; after one, a click on that edge apart from the first sets the second.
// Answers the new number of clicks, or 0 for a click off that road.
int edgeClick(PatternSelection::PickedObject const* object, GeoPoint2D const& position, int clicks,
              PiecePatPtr& piece, int& edge, GeoPoint2D& first, GeoPoint2D& second);
// The ends of a contour's ring edge.
CDbPointQOR* edgeStart(GabaritObject const& contour, int edge);
CDbPointQOR* edgeEnd(GabaritObject const& contour, int edge);
// The unit vector of a direction; (0, 0) for a null one.
GeoPoint2D unit(GeoPoint2D const& v);
// The dart of the main contour that the pick holds: one of its points, or an edge of which
// one end is its apex; null when none.
DartContour* pickedDart(PatternSelection::PickedObject const& object);
// A punch hole (code 5) at the position with the grading.
void addPunchHole(CDbGroupObject& group, GeoPoint2D const& at, std::vector<GeoPoint2D> const& grading);
// Makes the point a single notch (code 2) pointing in the direction.
void setNotch(CDbPointQOR* point, GeoPoint2D const& direction);
// The grading of a point at fraction t from a to b.
std::vector<GeoPoint2D> interpolatedGrading(CDbPointQOR const& a, CDbPointQOR const& b, double t);
// Opens a dart in the edge of the group's main contour: mouth points at middle ± width / 2
// along the edge, the apex at middle + direction × length, inserted into the ring after the
// edge's start; mouth points and apex are graded from their neighbours. Null, with the
// group unchanged, when the mouth leaves the edge or the apex does not lie inside (a pivot's
// apex sits on another dart's apex: `apexOnContour` allows the boundary).
DartContour* openDart(CDbGroupObject& group, int edge, GeoPoint2D const& middle, GeoPoint2D const& direction,
                      double width, double length, bool apexOnContour = false);
// Moves the mouth points towards their middle (or away) so that the mouth is `width` wide.
void setMouthWidth(DartContour& dart, double width);
// The punch holes and notches the info's bits ask for; `external` adds the side-B row.
void markContourDart(CDbGroupObject& group, DartContour& dart, ContourDartInfo const& info, bool external);
void markInternalDart(CDbGroupObject& group, CDbInternalDart const& dart, InternalDartInfo const& info);
// The width in the record of a contour or external dart of the piece; -1 without one.
double recordWidth(PiecePat const& piece, long dart);
// A copy of the dart's record (contour or external) with another width; null without one.
boost::shared_ptr<ShapeInfo const> recordWithWidth(PiecePat const& piece, long dart, double width);
// Narrows the dart of the piece's main contour by the amount and keeps the width in its
// record; false when the piece has no such dart.
bool narrowDart(PiecePat& piece, long dart, double amount);
// The amount of a pivot or transfer: value × width by percent, else the value, at most the
// width.
double amountOf(bool byPercent, double value, double width);
} // namespace DartGeometry

} // namespace QorSystem
