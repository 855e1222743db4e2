#pragma once

#include <QorGeo/GeoPoint2D.h>
#include <Shapebase/DocumentPat.h>
#include <Shapebase/QorUndoCommand.h>
#include <Shapebase/Selection.h>

#include <boost/shared_ptr.hpp>

#include <vector>

namespace QorSystem {

// Copies the grading of a source path onto a target path. Both are the runs of contour points
// between the turn points around a picked contour edge, in ring order. Each target point takes,
// size by size, the source offset at its own relative arc length along the source run, the
// linear blend of the two source points around it.
class GradeCopyPathCommand : public QorUndoCommand
{
public:
    // The source run as it was picked: relative arc lengths and each point's offsets.
    struct SourceInfo
    {
        std::vector<double> parameters;
        std::vector<std::vector<GeoPoint2D>> deltas;
    };

    // Null unless the selection is a contour edge of a graded document.
    static boost::shared_ptr<SourceInfo> isValidSource(SelectionPtr source);
    // Null when the target is no contour edge of the document, or no offset changes.
    static GradeCopyPathCommand* create(DocumentPatPtr document, boost::shared_ptr<SourceInfo> source,
                                        SelectionPtr target);

    explicit GradeCopyPathCommand(DocumentPatPtr const& document);
};

} // namespace QorSystem
