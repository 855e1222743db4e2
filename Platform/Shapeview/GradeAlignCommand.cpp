/*
 * Builds an undoable edit that projects grading offsets onto the axis at the given angle, dropping
 * the part across it: at angle 0, (3, 4) becomes (3, 0).
 */
#include <Shapeview/GradeAlignCommand.h>

#include "GradeDeltaEdits.h"

#include <QCoreApplication>

namespace QorSystem {

GradeAlignCommand::GradeAlignCommand(DocumentPatPtr const& document)
    : QorUndoCommand(document, QCoreApplication::translate("GradeAlignCommand", "Align Grading"))
{
}

GradeAlignCommand* GradeAlignCommand::create(DocumentPatPtr document, GradingManipulatorPtr manipulator, double angle)
{
    // A non-finite angle passes through here; the shared create refuses it before the edit runs.
    GeoPoint2D direction = GeoPoint2D::xAxis().rotated(angle, GeoPoint2D::origin());
    return GradeDeltaEdits::create<GradeAlignCommand>(
        QStringLiteral("GradeAlignCommand::create"), document, manipulator, angle,
        [direction](GeoPoint2D const& delta, int) { return direction * delta.dotProduct(direction); });
}

} // namespace QorSystem
