/*
 * Copies the per-size offsets of one picked point to another as an undoable command. create reads
 * both points' offsets, passes each size's pair through copied, and hands the result to GradeRuns,
 * which applies it to a working copy of the target's piece.
 */
#include <Shapeview/GradeCopyCommand.h>

#include "GradeRuns.h"

#include <QorConjoin/CDbPointQOR.h>
#include <Shapebase/PatternSelection.h>

#include <QCoreApplication>

#include <cmath>

namespace QorSystem {

namespace {
// Null unless the selection is a point pick with both a vector and a piece, so callers can use the
// two without further checks.
PatternSelection const* pickedPoint(SelectionPtr const& selection)
{
    PatternSelection const* picked = dynamic_cast<PatternSelection const*>(selection.get());
    if (!picked || picked->kind() != PatternSelection::PointPicked || !picked->pickedVector() || !picked->piece())
        return nullptr;
    return picked;
}
} // namespace

GradeCopyCommand::GradeCopyCommand(DocumentPatPtr const& document)
    : QorUndoCommand(document, QCoreApplication::translate("GradeCopyCommand", "Copy Grading"))
{
}

bool GradeCopyCommand::isValidSource(SelectionPtr source)
{
    return pickedPoint(source) != nullptr;
}

// The order of the steps matters: quarter turn, mirrors, rotation, then the choice per axis. With
// perpendicular, symmetryX and copyX alone set and rotation 0, source (3, 4) becomes (-4, 3), then
// (4, 3); added to target (1, 1) this gives (5, 1), as y keeps the target's value.
GeoPoint2D GradeCopyCommand::copied(GeoPoint2D const& source, GeoPoint2D const& target, Param const& param)
{
    GeoPoint2D d = source;
    if (param.perpendicular)
        d = GeoPoint2D(-d.y(), d.x());
    if (param.symmetryX)
        d = GeoPoint2D(-d.x(), d.y());
    if (param.symmetryY)
        d = GeoPoint2D(d.x(), -d.y());
    d = d.rotated(param.rotation, GeoPoint2D::origin());
    double x = param.copyX ? (param.replace ? d.x() : target.x() + d.x()) : target.x();
    double y = param.copyY ? (param.replace ? d.y() : target.y() + d.y()) : target.y();
    return GeoPoint2D(x, y);
}

GradeCopyCommand* GradeCopyCommand::create(DocumentPatPtr document, SelectionPtr source, SelectionPtr target,
                                           Param const& param)
{
    PatternSelection const* from = pickedPoint(source);
    PatternSelection const* to = pickedPoint(target);
    if (!document || !from || !to || !std::isfinite(param.rotation))
        return nullptr;
    int sizeCount = document->gradingNest().sizeCount();
    // Both lists are read with the same size count, so one index means the same size in each.
    GradeRuns::Deltas sourceDeltas = GradeRuns::deltasOf(*from->pickedVector(), sizeCount);
    GradeRuns::Deltas deltas = GradeRuns::deltasOf(*to->pickedVector(), sizeCount);
    for (size_t i = 0; i < deltas.size(); ++i)
        deltas[i] = copied(sourceDeltas[i], deltas[i], param);
    QMap<int, GradeRuns::Deltas> change;
    change.insert(to->pickedVector()->number(), deltas);
    return GradeRuns::deltaCommand<GradeCopyCommand>(document, to->piece(), change);
}

} // namespace QorSystem
