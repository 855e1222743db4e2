#pragma once

#include <Shapebase/DocumentPat.h>
#include <Shapebase/QorUndoCommand.h>
#include <Shapebase/Selection.h>

namespace QorSystem {

// Copies the per-size offsets of a source point to a target point. Each source offset d is
// first turned by 90 degrees counter-clockwise when perpendicular, has its x negated with
// symmetryX and its y with symmetryY, and is turned by the rotation; then each component
// chosen by copyX and copyY replaces the target's (replace) or is added to it (add); the
// components not chosen keep the target's values. The base size keeps (0, 0).
class GradeCopyCommand : public QorUndoCommand
{
public:
    struct Param
    {
        bool replace = true;
        bool copyX = true;
        bool copyY = true;
        bool perpendicular = false;
        bool symmetryX = false;
        bool symmetryY = false;
        double rotation = 0.0; // degrees
    };

    // A picked point.
    static bool isValidSource(SelectionPtr source);
    // Null when the target is no point of the document, the rotation is not finite or no
    // offset changes.
    static GradeCopyCommand* create(DocumentPatPtr document, SelectionPtr source, SelectionPtr target,
                                    Param const& param);
    // The source offset as it is applied to the target.
    static GeoPoint2D copied(GeoPoint2D const& source, GeoPoint2D const& target, Param const& param);

    explicit GradeCopyCommand(DocumentPatPtr const& document);
};

} // namespace QorSystem
