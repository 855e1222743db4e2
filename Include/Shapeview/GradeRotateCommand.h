#pragma once

#include <Shapebase/DocumentPat.h>
#include <Shapebase/QorUndoCommand.h>
#include <Shapeview/GradingManipulator.h>

namespace QorSystem {

// Turns the grading of the subject's points: each per-size offset turns by the angle, taken
// modulo 360 degrees.
class GradeRotateCommand : public QorUndoCommand
{
public:
    // The angle in degrees. Null when the document is not the one of the subject's scene, a
    // piece of the subject has left it, or no offset changes.
    static GradeRotateCommand* create(DocumentPatPtr document, GradingManipulatorPtr manipulator, double angle);

    explicit GradeRotateCommand(DocumentPatPtr const& document);
};

} // namespace QorSystem
