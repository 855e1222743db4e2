#pragma once

#include <Shapeview/CommandRecorder.h>
#include <Shapeview/GradingManipulator.h>

#include <QString>

#include <cmath>

namespace QorSystem {

// What the grading commands share: each turns every offset of the subject's points by one
// rule of the axis or turn angle it is given.
namespace GradeDeltaEdits {
// Records the create call and answers the command of class C for the edit, or null when a
// refusal is queued, the angle is not finite or the edit changes nothing.
template <typename C>
C* create(QString const& operation, DocumentPatPtr const& document, GradingManipulatorPtr const& manipulator,
          double angle, GradingManipulator::DeltaEdit const& edit)
{
    CommandRecorder::instance()->record(operation, QString::number(angle));
    if (CommandRecorder::instance()->takeRefusal(operation) || !manipulator || !std::isfinite(angle))
        return nullptr;
    C* command = new C(document);
    if (manipulator->editDeltas(document, edit, *command))
        return command;
    delete command;
    return nullptr;
}
} // namespace GradeDeltaEdits

} // namespace QorSystem
