#pragma once

#include "ToolBase.h"

namespace QorSystem {

// Shapes seam corners: a click on a corner of two seams opens the corner dialog while two
// markers show sides 1 and 2. The tool has no states and never stops itself.
class ToolSeamCorner : public ToolBase
{
public:
    explicit ToolSeamCorner(QString const& iconPath);

    QString toolTip() const override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;
};

} // namespace QorSystem
