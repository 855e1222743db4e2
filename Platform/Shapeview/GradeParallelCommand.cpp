/*
 * Grades a run of contour points by a given distance per size, so that the run moves parallel to
 * itself. create finds the run around the picked edge and shifts its points along their outward
 * normals. When calculateExtremities is set, the two end points slide along the neighbouring
 * contour edges instead, as far as the wanted distance requires. Positive distances move outward,
 * because the contour's inward normal is negated.
 */
#include <Shapeview/GradeParallelCommand.h>

#include "GradeRuns.h"

#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>

#include <QCoreApplication>

#include <cmath>

namespace QorSystem {

namespace {
const double kParallel = 1e-6;

// The direction from the end of a run, at ring index `end`, along the contour edge beyond it,
// and the outward normal of the run's edge there; false when the run is the whole ring.
bool endDirections(GabaritObject const& contour, QList<int> const& run, bool atFirst, GeoPoint2D* beyond,
                   GeoPoint2D* normal)
{
    int count = contour.pointCount();
    // A run that covers the whole ring has no edge beyond its ends to slide on.
    if (run.size() >= count)
        return false;
    int end = atFirst ? run.first() : run.last();
    int inside = atFirst ? run[1] : run[run.size() - 2];
    int outside = atFirst ? (end + count - 1) % count : (end + 1) % count;
    CDbPointQOR const* point = contour.points()[size_t(end)];
    GeoPoint2D along = contour.points()[size_t(inside)]->position() - point->position();
    GeoPoint2D away = contour.points()[size_t(outside)]->position() - point->position();
    // Either edge may be too short to give a direction. Both outputs are written only after this
    // test, so on failure the caller keeps the normal it already had.
    if (along.module() < kParallel || away.module() < kParallel)
        return false;
    *beyond = away * (1.0 / away.module());
    // Perpendicular to the run's own edge; its sign is then chosen to agree with the contour's
    // outward normal at the point.
    GeoPoint2D n = GeoPoint2D(along.y(), -along.x()) * (1.0 / along.module());
    GeoPoint2D outward = contour.inwardNormal(point) * -1.0;
    *normal = n.dotProduct(outward) < 0.0 ? n * -1.0 : n;
    return true;
}
} // namespace

GradeParallelCommand::GradeParallelCommand(DocumentPatPtr const& document)
    : QorUndoCommand(document, QCoreApplication::translate("GradeParallelCommand", "Parallel Grading"))
{
}

bool GradeParallelCommand::isValidClick(DocumentPatPtr document, SelectionPtr selection)
{
    if (!document)
        return false;
    GradingNest nest = document->gradingNest();
    // The medium size must be in the nest, because it is the base whose offset stays zero.
    return nest.sizeCount() >= 2 && nest.indexOf(nest.mediumSize()) >= 0 && GradeRuns::edgePlace(selection.get()).isValid();
}

GradeParallelCommand* GradeParallelCommand::create(DocumentPatPtr document, SelectionPtr selection,
                                                   QMap<SizeNumber, double> const& distances, bool calculateExtremities)
{
    if (!isValidClick(document, selection))
        return nullptr;
    GradeRuns::RingPlace place = GradeRuns::edgePlace(selection.get());
    GabaritObject* contour = GradeRuns::contourOf(*place.piece, place.contour);
    if (!contour)
        return nullptr;
    GradingNest nest = document->gradingNest();
    QListEx<SizeNumber> numbers = nest.sizeNumberList();
    QList<int> run = GradeRuns::turnRun(*contour, place.index);
    QMap<int, GradeRuns::Deltas> change;
    for (int r = 0; r < run.size(); ++r) {
        CDbPointQOR const* point = contour->points()[size_t(run[r])];
        GeoPoint2D normal = contour->inwardNormal(point) * -1.0;
        GeoPoint2D beyond;
        bool slides = calculateExtremities && (r == 0 || r == run.size() - 1)
                      && endDirections(*contour, run, r == 0, &beyond, &normal);
        double across = beyond.dotProduct(normal);
        GradeRuns::Deltas deltas = GradeRuns::deltasOf(*point, nest.sizeCount());
        for (int s = 0; s < numbers.size(); ++s) {
            auto found = distances.constFind(numbers[s]);
            // A size without a finite distance keeps the offset it has.
            if (found == distances.constEnd() || !std::isfinite(found.value()))
                continue;
            double d = found.value();
            // Moving by d / across along beyond advances the edge by d along its normal: with
            // across 0.5 and d 10, the point slides 20. When beyond runs nearly parallel to the
            // edge the quotient would grow without bound, so the plain normal is used.
            deltas[size_t(s)] = slides && std::fabs(across) > kParallel ? beyond * (d / across) : normal * d;
        }
        change.insert(point->number(), deltas);
    }
    return GradeRuns::deltaCommand<GradeParallelCommand>(document, place.piece, change);
}

} // namespace QorSystem
