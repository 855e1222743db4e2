#include <Shapeview/GradeRotateCommand.h>

#include "GradeDeltaEdits.h"

#include <QCoreApplication>

#include <cmath>

namespace QorSystem {

GradeRotateCommand::GradeRotateCommand(DocumentPatPtr const& document)
    : QorUndoCommand(document, QCoreApplication::translate("GradeRotateCommand", "Rotate Grading"))
{
}

GradeRotateCommand* GradeRotateCommand::create(DocumentPatPtr document, GradingManipulatorPtr manipulator, double angle)
{
    // A difference of two angles may be a whole turn off the turn meant.
    double turn = std::remainder(angle, 360.0);
    return GradeDeltaEdits::create<GradeRotateCommand>(
        QStringLiteral("GradeRotateCommand::create"), document, manipulator, angle,
        [turn](GeoPoint2D const& delta, int) { return delta.rotated(turn, GeoPoint2D::origin()); });
}

} // namespace QorSystem
