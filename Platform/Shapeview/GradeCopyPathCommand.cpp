/*
 * Copies the grading of one contour run onto another, matching points by relative arc length, so
 * the runs may differ in length and point count. isValidSource takes a snapshot of the source
 * run's parameters and offsets; create later computes the target run's own parameters and samples
 * the snapshot at each of them. The result goes to GradeRuns as one change for the target piece.
 */
#include <Shapeview/GradeCopyPathCommand.h>

#include "GradeRuns.h"

#include <QorConjoin/CDbPointQOR.h>
#include <QorConjoin/GabaritObject.h>

#include <QCoreApplication>

#include <algorithm>

namespace QorSystem {

namespace {
// The source offset of one size at relative arc length t.
GeoPoint2D sourceAt(GradeCopyPathCommand::SourceInfo const& source, size_t size, double t)
{
    std::vector<double> const& params = source.parameters;
    // Finds the first parameter not below t. With parameters 0, 0.25 and 1 and t = 0.4, upper is 2
    // and local is 0.15 / 0.75 = 0.2, so the result is a fifth of the way from the second offset
    // to the third.
    size_t upper = size_t(std::lower_bound(params.begin(), params.end(), t) - params.begin());
    if (upper == 0)
        return source.deltas.front()[size];
    if (upper >= params.size())
        return source.deltas.back()[size];
    double span = params[upper] - params[upper - 1];
    double local = span > 0.0 ? (t - params[upper - 1]) / span : 0.0;
    return GradeRuns::blend(source.deltas[upper - 1][size], source.deltas[upper][size], local);
}
} // namespace

GradeCopyPathCommand::GradeCopyPathCommand(DocumentPatPtr const& document)
    : QorUndoCommand(document, QCoreApplication::translate("GradeCopyPathCommand", "Copy Path Grading"))
{
}

boost::shared_ptr<GradeCopyPathCommand::SourceInfo> GradeCopyPathCommand::isValidSource(SelectionPtr source)
{
    boost::shared_ptr<SourceInfo> info;
    GradeRuns::RingPlace place = GradeRuns::edgePlace(source.get());
    GabaritObject* contour = place.isValid() ? GradeRuns::contourOf(*place.piece, place.contour) : nullptr;
    DocumentPatPtr document = GradeRuns::documentOf(source.get());
    // A nest with a single size has no offsets besides the base, so there is nothing to copy.
    if (!contour || !document || document->gradingNest().sizeCount() < 2)
        return info;
    QList<int> run = GradeRuns::turnRun(*contour, place.index);
    info.reset(new SourceInfo);
    info->parameters = GradeRuns::arcParameters(GradeRuns::positions(*contour, run));
    // Filled in run order, so deltas[k] belongs to parameters[k]; sourceAt relies on the two lists
    // matching.
    for (int i : run)
        info->deltas.push_back(GradeRuns::deltasOf(*contour->points()[size_t(i)], document->gradingNest().sizeCount()));
    return info;
}

GradeCopyPathCommand* GradeCopyPathCommand::create(DocumentPatPtr document, boost::shared_ptr<SourceInfo> source,
                                                   SelectionPtr target)
{
    GradeRuns::RingPlace place = GradeRuns::edgePlace(target.get());
    GabaritObject* contour = place.isValid() ? GradeRuns::contourOf(*place.piece, place.contour) : nullptr;
    if (!document || !source || source->deltas.empty() || !contour)
        return nullptr;
    size_t sizeCount = size_t(document->gradingNest().sizeCount());
    // The snapshot may come from a nest with another number of sizes, and its offsets are indexed
    // by size, so the counts must agree.
    if (source->deltas.front().size() != sizeCount)
        return nullptr;
    QList<int> run = GradeRuns::turnRun(*contour, place.index);
    std::vector<double> params = GradeRuns::arcParameters(GradeRuns::positions(*contour, run));
    QMap<int, GradeRuns::Deltas> change;
    for (int r = 0; r < run.size(); ++r) {
        GradeRuns::Deltas deltas(sizeCount);
        for (size_t s = 0; s < sizeCount; ++s)
            deltas[s] = sourceAt(*source, s, params[size_t(r)]);
        change.insert(contour->points()[size_t(run[r])]->number(), deltas);
    }
    return GradeRuns::deltaCommand<GradeCopyPathCommand>(document, place.piece, change);
}

} // namespace QorSystem
