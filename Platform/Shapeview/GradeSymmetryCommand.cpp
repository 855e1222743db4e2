/*
 * Mirrors grading offsets in an axis through the origin at the given angle, by handing a
 * per-offset formula to a shared edit helper.
 */
#include <Shapeview/GradeSymmetryCommand.h>

#include "GradeDeltaEdits.h"

#include <QCoreApplication>

namespace QorSystem {

GradeSymmetryCommand::GradeSymmetryCommand(DocumentPatPtr const& document)
    : QorUndoCommand(document, QCoreApplication::translate("GradeSymmetryCommand", "Symmetry Grading"))
{
}

GradeSymmetryCommand* GradeSymmetryCommand::create(DocumentPatPtr document, GradingManipulatorPtr manipulator,
                                                   double angle)
{
    // The formula needs a unit direction, which a rotated x axis is. With direction (1, 0), the
    // offset (3, 2) becomes (6, 0) - (3, 2) = (3, -2).
    GeoPoint2D direction = GeoPoint2D::xAxis().rotated(angle, GeoPoint2D::origin());
    // The reflection keeps the part along the direction and negates the part across it.
    return GradeDeltaEdits::create<GradeSymmetryCommand>(
        QStringLiteral("GradeSymmetryCommand::create"), document, manipulator, angle,
        [direction](GeoPoint2D const& delta, int) { return direction * (2.0 * delta.dotProduct(direction)) - delta; });
}

} // namespace QorSystem
