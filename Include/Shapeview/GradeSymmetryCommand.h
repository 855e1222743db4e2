#pragma once

#include <Shapebase/DocumentPat.h>
#include <Shapebase/QorUndoCommand.h>
#include <Shapeview/GradingManipulator.h>

namespace QorSystem {

// Mirrors the grading of the subject's points about an axis direction: each per-size offset
// is reflected about it.
class GradeSymmetryCommand : public QorUndoCommand
{
public:
    // The angle in degrees. Null when the document is not the one of the subject's scene, a
    // piece of the subject has left it, or no offset changes.
    static GradeSymmetryCommand* create(DocumentPatPtr document, GradingManipulatorPtr manipulator, double angle);

    explicit GradeSymmetryCommand(DocumentPatPtr const& document);
};

} // namespace QorSystem
