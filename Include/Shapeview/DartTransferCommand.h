#pragma once

#include <Shapebase/Selection.h>
#include <Shapeview/FeatureCommand.h>

namespace QorSystem {

// Transfers part of a contour or external dart: one click on the dart (one of its points or
// a leg). The amount is value × width by percent, else the value (at most the width); the
// mouth closes by it about its middle and the record keeps the new width. Null for an
// amount not above 0.
class DartTransferCommand : public FeatureCommand
{
public:
    static bool isValidClick(boost::shared_ptr<Selection> selection, double* width);
    static QUndoCommand* create(DocumentPatPtr document, boost::shared_ptr<Selection> selection, bool byPercent,
                                double value);

    explicit DartTransferCommand(DocumentPatPtr const& document);
};

} // namespace QorSystem
