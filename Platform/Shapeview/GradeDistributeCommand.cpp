/*
 * Spreads the grading of two end points evenly by arc length over the points between them. The
 * ends come either from one edge pick, where validForExpressMode takes the surrounding run, or
 * from single point picks gathered by validateClick. create then walks the ring from the first
 * click to the second, blends the end offsets for each inner point and leaves the ends themselves
 * out of the change.
 */
#include <Shapeview/GradeDistributeCommand.h>

#include "GradeRuns.h"

#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>

#include <QCoreApplication>

namespace QorSystem {

GradeDistributeCommand::GradeDistributeCommand(DocumentPatPtr const& document)
    : QorUndoCommand(document, QCoreApplication::translate("GradeDistributeCommand", "Distribute Grading"))
{
}

GradeDistributeCommand::DataPtr GradeDistributeCommand::validForExpressMode(SelectionPtr selection)
{
    GradeRuns::RingPlace place = GradeRuns::edgePlace(selection.get());
    GabaritObject* contour = place.isValid() ? GradeRuns::contourOf(*place.piece, place.contour) : nullptr;
    if (!contour)
        return DataPtr();
    QList<int> run = GradeRuns::turnRun(*contour, place.index);
    DataPtr data(new DistributionData);
    data->piece = place.piece;
    data->contour = place.contour;
    data->clicks << run.first() << run.last();
    return data;
}

// Returns the number of clicks held so far. A pick that is not a ring point leaves the data as it
// was, and a repeated point is not added twice.
int GradeDistributeCommand::validateClick(SelectionPtr selection, DataPtr& data)
{
    GradeRuns::RingPlace place = GradeRuns::pointPlace(selection.get());
    if (!place.isValid())
        return data ? data->clicks.size() : 0;
    // Ring indices mean something only within one contour, so a pick on another piece or contour
    // starts a new collection.
    if (!data || data->piece != place.piece || data->contour != place.contour) {
        data.reset(new DistributionData);
        data->piece = place.piece;
        data->contour = place.contour;
    }
    if (!data->clicks.contains(place.index))
        data->clicks.append(place.index);
    return data->clicks.size();
}

GradeDistributeCommand* GradeDistributeCommand::create(DocumentPatPtr document, DataPtr data, Axis axis, bool keepOther)
{
    if (!document || !data || data->clicks.size() < 2 || !data->piece)
        return nullptr;
    GabaritObject* contour = GradeRuns::contourOf(*data->piece, data->contour);
    if (!contour)
        return nullptr;
    // Click order chooses the side of the ring: on 6 points, clicks 1 and 4 give 1, 2, 3, 4, while
    // 4 and 1 give 4, 5, 0, 1. Clicks after the second are not used.
    QList<int> run = GradeRuns::ringRun(contour->pointCount(), data->clicks[0], data->clicks[1]);
    // Fewer than three points means there is none between the ends.
    if (run.size() < 3)
        return nullptr;
    int sizeCount = document->gradingNest().sizeCount();
    std::vector<double> params = GradeRuns::arcParameters(GradeRuns::positions(*contour, run));
    GradeRuns::Deltas first = GradeRuns::deltasOf(*contour->points()[size_t(run.first())], sizeCount);
    GradeRuns::Deltas last = GradeRuns::deltasOf(*contour->points()[size_t(run.last())], sizeCount);
    QMap<int, GradeRuns::Deltas> change;
    for (int r = 1; r + 1 < run.size(); ++r) {
        CDbPointQOR const* point = contour->points()[size_t(run[r])];
        GradeRuns::Deltas deltas = GradeRuns::deltasOf(*point, sizeCount);
        for (size_t s = 0; s < deltas.size(); ++s) {
            GeoPoint2D blended = GradeRuns::blend(first[s], last[s], params[size_t(r)]);
            double other = keepOther ? 1.0 : 0.0;
            // With axis X, a blended offset (3, 7) and an own offset (1, 5) give (3, 5) when
            // keepOther is set and (3, 0) when it is not.
            if (axis == X)
                blended = GeoPoint2D(blended.x(), deltas[s].y() * other);
            else if (axis == Y)
                blended = GeoPoint2D(deltas[s].x() * other, blended.y());
            deltas[s] = blended;
        }
        change.insert(point->number(), deltas);
    }
    return GradeRuns::deltaCommand<GradeDistributeCommand>(document, data->piece, change);
}

} // namespace QorSystem
