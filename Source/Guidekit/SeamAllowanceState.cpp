/*
 * Checks the seam allowance of a piece on a private copy. The copy is rebuilt in two sewing
 * states, the outline is taken after each, and the seam outline must lie within the cut outline.
 * The internal lines are then tested against the cut outline by their end points. Both findings go
 * into one report, while a missing contour or a sewing state without work ends the check early.
 */
#include "SeamAllowanceState.h"
#include "ContourRing.h"
#include "StateFactory.h"

#include <QorConjoin/CDbGroupObjectPAT.h>
#include <QorConjoin/GradationData.h>
#include <QorConjoin/LineObject.h>
#include <QorCore/AssertionError.h>
#include <QorGeo/GeoConstants.h>
#include <QorGeo/Polygon2D.h>
#include <Shapemerge/SeamOperations.h>

#include <QCoreApplication>

#include <memory>

QOR_REGISTER_STATE(QorSystem::CSeamAllowanceState, "Seam Allowance")

namespace QorSystem {

QVector<QPointF> fromGeoPointVectorToQPointFVector(std::vector<GeoPoint2D> const& points)
{
    QVector<QPointF> converted;
    converted.reserve(int(points.size()));
    for (GeoPoint2D const& p : points)
        converted.append(QPointF(p.x(), p.y()));
    return converted;
}

QPolygonF getPolygon(CDbGroupObject* piece)
{
    QOR_CHECK(piece != nullptr);
    QPolygonF polygon;
    // Each round replaces the polygon, so of several contours the last one counts.
    for (GabaritObject* contour = piece->getFirstGabarit(); contour != nullptr; contour = contour->nextGabarit()) {
        std::vector<GeoPoint2D> ring;
        walkContourRing(contour, [&](CDbPointQOR* point) { ring.push_back(point->position()); });
        polygon = QPolygonF(fromGeoPointVectorToQPointFVector(ring));
    }
    return polygon;
}

namespace {
// Either test is enough, so an end point accepted only by the one with the tolerance still counts
// as inside.
bool insideOrOnEdge(GeoPolygon2D<GeoPoint2D> const& contour, CDbPointQOR const* end)
{
    GeoPoint2D const p = end->position();
    return contour.containsPoint(p) || contour.contains(p, kEpsilonMinus6);
}

std::vector<GeoPoint2D> geoPoints(QPolygonF const& polygon)
{
    std::vector<GeoPoint2D> points;
    points.reserve(std::size_t(polygon.size()));
    for (QPointF const& p : polygon)
        points.push_back(GeoPoint2D(p.x(), p.y()));
    return points;
}
} // namespace

bool CSeamAllowanceState::isValid(CDbGroupObject* piece) const
{
    // The sewing states are built into this copy, so the caller's piece keeps its own contours;
    // the copy is released on every return.
    std::unique_ptr<CDbGroupObject> copy(new CDbGroupObjectPAT(piece));
    if (copy->getFirstGabarit() == nullptr) {
        setReport(QCoreApplication::translate("CSeamAllowanceState", "Seam allowance at the entire piece %1 does not exist.")
                      .arg(copy->identifier()));
        return false;
    }
    const int sewingState = copy->getSewingState();
    // These two states pass without touching the report.
    if (sewingState == 0 || sewingState == 3)
        return true;
    GradationData const* data = copy->getGradingData();
    GradationData const* grading = data ? data->copyGradationNest() : nullptr;
    sewingGabaritBuildSewingsState(copy.get(), grading, 1);
    // Must be read before the next build, which reworks the contours of the same copy.
    QPolygonF const cut = getPolygon(copy.get());
    sewingGabaritBuildSewingsState(copy.get(), grading, 2);
    QPolygonF const seam = getPolygon(copy.get());

    bool valid = true;
    QString report;
    // Leaves the part of the seam outside the cut. With a cut spanning 0 to 10 and a seam spanning
    // 1 to 9 nothing remains; a seam reaching 11 leaves the strip from 10 to 11 and fails.
    if (!seam.subtracted(cut.intersected(seam)).isEmpty()) {
        report = QStringLiteral("Seam allowance//") + QCoreApplication::translate("CSeamAllowanceState", "Seam Allowance Error")
                 + QStringLiteral("//");
        valid = false;
    }
    GeoPolygon2D<GeoPoint2D> const contour(geoPoints(cut), false);
    QString numbers;
    for (LineObject* line = copy->firstLine(); line != nullptr; line = line->nextLine()) {
        if (insideOrOnEdge(contour, line->getV1()) && insideOrOnEdge(contour, line->getV2()))
            continue;
        if (!numbers.isEmpty())
            numbers += QLatin1Char(',');
        numbers += QCoreApplication::translate("CSeamAllowanceState", "%1,%2")
                       .arg(line->getV1()->number())
                       .arg(line->getV2()->number());
        valid = false;
    }
    // The leading newline ends the seam record, which is written without one.
    if (!numbers.isEmpty())
        report += QStringLiteral("\nSeam allowance//Internal line is outside the contour//") + numbers;
    if (!valid)
        setReport(report);
    return valid;
}

} // namespace QorSystem
