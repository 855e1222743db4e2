#pragma once

#include "ToolBase.h"

namespace QorSystem {

// Splits the clicked shape.
class ToolSplitShapes : public ToolBase
{
public:
    explicit ToolSplitShapes(QString const& iconPath);

    QString toolTip() const override;
    void mousePressEvent(DocumentView* view, QMouseEvent* event) override;
    using ToolBase::mousePressEvent;
    void mouseMoveEvent(DocumentView* view, QMouseEvent* event) override;
    void activeCursor(QCursor& cursor) const override;

    // Splits the shape under the view position and pushes the command.
    static void split(DocumentView* view, QPoint const& pos);
};

} // namespace QorSystem
