#pragma once

#include <Shapebase/DocumentPat.h>
#include <Shapebase/QorUndoCommand.h>
#include <Shapeview/GradingManipulator.h>

namespace QorSystem {

// Aligns the grading of the subject's points to an axis: each per-size offset becomes its
// projection on the axis direction.
class GradeAlignCommand : public QorUndoCommand
{
public:
    // The angle in degrees. Null when the document is not the one of the subject's scene, a
    // piece of the subject has left it, or no offset changes.
    static GradeAlignCommand* create(DocumentPatPtr document, GradingManipulatorPtr manipulator, double angle);

    explicit GradeAlignCommand(DocumentPatPtr const& document);
};

} // namespace QorSystem
