/*
 * Evens out the grading of the points that lie between the two ends of a run of contour points.
 * The click check and the factory both turn the selection into a run through the same helper, so
 * they agree on what can be smoothed. The factory first reads the per-size offsets of the whole
 * run, then derives new offsets for the inner points by the chosen algorithm, and passes them on
 * as a map from point number to offsets. The two end points stay out of that map and serve as
 * fixed references.
 */
#include <Shapeview/GradeSmoothCommand.h>

#include "GradeRuns.h"

#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>

#include <QCoreApplication>

#include <cmath>

namespace QorSystem {

namespace {
const double kSamePlace = 1e-9;

// The run around the picked edge, empty when it holds fewer than three points.
QList<int> smoothedRun(SelectionPtr const& selection, GabaritObject** contour, PiecePatPtr* piece)
{
    GradeRuns::RingPlace place = GradeRuns::edgePlace(selection.get());
    *contour = place.isValid() ? GradeRuns::contourOf(*place.piece, place.contour) : nullptr;
    *piece = place.piece;
    // An invalid place leaves the contour null and the run empty, so callers need to test only the
    // run before they dereference the contour.
    QList<int> run = *contour ? GradeRuns::turnRun(**contour, place.index) : QList<int>();
    return run.size() >= 3 ? run : QList<int>();
}

// The place of v between a and b, or `fallback` when a and b coincide.
double between(double a, double b, double v, double fallback)
{
    // With a = 2, b = 10 and v = 4 the result is 2 / 8 = 0.25. It is not clamped: v outside a..b
    // gives a value below 0 or above 1.
    return std::fabs(b - a) > kSamePlace ? (v - a) / (b - a) : fallback;
}

// The smoothed offset limited to the axis; the other component from `kept`.
GeoPoint2D onAxis(GeoPoint2D const& smoothed, GeoPoint2D const& kept, GradeSmoothCommand::Axis axis)
{
    if (axis == GradeSmoothCommand::X)
        return GeoPoint2D(smoothed.x(), kept.y());
    if (axis == GradeSmoothCommand::Y)
        return GeoPoint2D(kept.x(), smoothed.y());
    return smoothed;
}
} // namespace

GradeSmoothCommand::GradeSmoothCommand(DocumentPatPtr const& document)
    : QorUndoCommand(document, QCoreApplication::translate("GradeSmoothCommand", "Smooth Path Grading"))
{
}

bool GradeSmoothCommand::isValidClick(SelectionPtr selection, bool& allowPerpendicular)
{
    GabaritObject* contour = nullptr;
    PiecePatPtr piece;
    QList<int> run = smoothedRun(selection, &contour, &piece);
    if (run.isEmpty())
        return false;
    // Set, never cleared: the caller starts it at false.
    if (GradeRuns::isStraight(GradeRuns::positions(*contour, run)))
        allowPerpendicular = true;
    return true;
}

GradeSmoothCommand* GradeSmoothCommand::create(DocumentPatPtr document, SelectionPtr selection, Algorithm algorithm,
                                               Axis axis, bool keepOther, bool perpendicular)
{
    GabaritObject* contour = nullptr;
    PiecePatPtr piece;
    QList<int> run = smoothedRun(selection, &contour, &piece);
    if (!document || run.isEmpty())
        return nullptr;
    int sizeCount = document->gradingNest().sizeCount();
    std::vector<GeoPoint2D> places = GradeRuns::positions(*contour, run);
    std::vector<double> params = GradeRuns::arcParameters(places);
    std::vector<GradeRuns::Deltas> before;
    // All offsets are read up front, so KeepAngles averages the neighbours as they were and the
    // result does not depend on the loop order.
    for (int i : run)
        before.push_back(GradeRuns::deltasOf(*contour->points()[size_t(i)], sizeCount));
    // The perpendicular request is dropped unless the algorithm is Progressive and the run is
    // straight; the axis rules then apply instead.
    perpendicular = perpendicular && algorithm == Progressive && GradeRuns::isStraight(places);
    GeoPoint2D along = places.back() - places.front();
    // A quarter turn scaled to unit length: along = (3, 4) gives (-4, 3) / 5 = (-0.8, 0.6). Only
    // the perpendicular branch reads it.
    GeoPoint2D across = GeoPoint2D(-along.y(), along.x()) * (1.0 / along.module());
    GradeRuns::Deltas const& first = before.front();
    GradeRuns::Deltas const& last = before.back();
    GeoPoint2D const& a = places.front();
    GeoPoint2D const& b = places.back();
    QMap<int, GradeRuns::Deltas> change;
    for (size_t r = 1; r + 1 < before.size(); ++r) {
        GradeRuns::Deltas deltas = before[r];
        for (size_t s = 0; s < deltas.size(); ++s) {
            GeoPoint2D old = before[r][s];
            GeoPoint2D blended = GradeRuns::blend(first[s], last[s], params[r]);
            if (perpendicular) {
                // Replaces just the component across the run. With across = (0, 1), old = (2, 1)
                // and blended = (5, 3), the result is (2, 1) + (0, 1) * (3 - 1) = (2, 3).
                deltas[s] = old + across * (blended.dotProduct(across) - old.dotProduct(across));
            } else if (algorithm == Progressive) {
                // Without keepOther, the component outside the chosen axis becomes zero instead of
                // staying as it was.
                GeoPoint2D kept = keepOther ? old : GeoPoint2D();
                deltas[s] = onAxis(blended, kept, axis);
            } else if (algorithm == KeepAngles) {
                deltas[s] = onAxis((before[r - 1][s] + before[r + 1][s]) * 0.5, old, axis);
            } else {
                // Each axis gets its own parameter from the point's place between the ends; an
                // axis on which the ends coincide falls back to the arc parameter.
                double tx = between(a.x(), b.x(), places[r].x(), params[r]);
                double ty = between(a.y(), b.y(), places[r].y(), params[r]);
                GeoPoint2D fitted(GradeRuns::blend(first[s], last[s], tx).x(), GradeRuns::blend(first[s], last[s], ty).y());
                deltas[s] = onAxis(fitted, old, axis);
            }
        }
        change.insert(contour->points()[size_t(run[int(r)])]->number(), deltas);
    }
    return GradeRuns::deltaCommand<GradeSmoothCommand>(document, piece, change);
}

} // namespace QorSystem
