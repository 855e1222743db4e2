#pragma once

#include <Shapebase/ContourDartInfo.h>
#include <Shapebase/Selection.h>
#include <Shapeview/FeatureCommand.h>

namespace QorSystem {

// Develops an external dart on a straight internal line with exactly one end on a straight
// edge of the main contour (strictly between the edge's ends) and the other inside; its
// length is the line's. Made as a contour dart (DevelopContourDartCommand) whose mouth
// middle is that end and whose apex lies at the length along the line (an apex on the line's
// inner end grades like it); the side-B row of punch holes lies at finished length B. The line stays. The record is an
// ExternalDartInfoEx.
class DevelopExternalDartCommand : public FeatureCommand
{
public:
    static bool isValidClick(boost::shared_ptr<Selection> selection, double& length);
    static QUndoCommand* create(DocumentPatPtr document, boost::shared_ptr<Selection> selection,
                                ContourDartInfo const& info);

    explicit DevelopExternalDartCommand(DocumentPatPtr const& document);
};

} // namespace QorSystem
